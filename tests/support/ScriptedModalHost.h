// A modal host for tests: answers each dialog from a script, in turn, and records every message
// and every dialog it ran. A dialog with no answer left fails the test and is cancelled.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

#include "platform/CDialogBase.h"
#include "platform/ModalHost.h"

namespace zel::test {

class ScriptedModalHost final : public ModalHost {
public:
    // The answer sets the dialog's controls and presses a button (PressOk, PressCancel ...).
    using Answer = std::function<void(CDialogBase&)>;

    void Expect(Answer answer) { answers_.push_back(std::move(answer)); }
    // Typed: the dialog must be a T.
    template <class T>
    void Expect(std::function<void(T&)> answer) {
        Expect([answer = std::move(answer)](CDialogBase& d) {
            auto* typed = dynamic_cast<T*>(&d);
            if (!typed) {
                ADD_FAILURE_AT(__FILE__, __LINE__)
                    << "unexpected dialog " << d.objectName().toStdString();
                d.PressCancel();
                return;
            }
            answer(*typed);
        });
    }
    void ExpectOk() {
        Expect([](CDialogBase& d) { d.PressOk(); });
    }
    void ExpectCancel() {
        Expect([](CDialogBase& d) { d.PressCancel(); });
    }

    int RunModal(CDialogBase& dialog) override;
    void ShowMessage(const QString& text) override { messages << text; }

    bool AllAnswered() const { return answers_.empty(); }

    QStringList messages;
    QStringList dialogs;  // object names, in the order run

private:
    std::deque<Answer> answers_;
};

}  // namespace zel::test
