/*
 * Takes one scripted answer per dialog from the front of the queue and expects it to finish the
 * dialog.
 */
#include <gtest/gtest.h>

#include "support/ScriptedModalHost.h"

namespace zel::test {

int ScriptedModalHost::RunModal(CDialogBase& dialog) {
    dialog.InitDialog();
    dialogs << dialog.objectName();
    if (answers_.empty()) {
        ADD_FAILURE() << "no answer scripted for dialog " << dialog.objectName().toStdString();
        dialog.PressCancel();
        return dialog.result();
    }
    // Taken off the queue before it runs, so a dialog opened from within the answer gets the next
    // one.
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    answer(dialog);
    EXPECT_TRUE(dialog.Finished())
        << "the answer left " << dialog.objectName().toStdString() << " open";
    return dialog.result();
}

}  // namespace zel::test
