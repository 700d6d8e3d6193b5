// The goals dialog (template 167): the goals text in a multi-line field, OK and Cancel, and
// goals.bmp painted in the top left. RunGoalsCommand is the menu's Goals command and the today
// page's tap on its goals.
#pragma once

#include <QString>

#include "platform/CDialogBase.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace zel {

class CGoalsDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 167;
    static constexpr int kCtlGoals = 1008;
    static constexpr int kCtlCancel = 1002;
    static constexpr int kCtlOk = 1003;

    CGoalsDlg(Environment& env, QWidget* parent);

    // Before the run: the starting text. After it: the edited text after OK, else the start.
    void SetGoals(const QString& text) { goals_ = text; }
    const QString& Goals() const { return goals_; }

    QPlainTextEdit* GoalsEdit() const { return edit_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString goals_;
    QPlainTextEdit* edit_;
    QPushButton* cancel_;
    QPushButton* ok_;
};

// Opens the goals dialog on shownText (what the today page shows; the goals file's text when
// empty-handed callers pass ReadGoals) and writes the dialog's text to the goals file when it
// closes by OK; Cancel writes nothing. A text too long for the file is refused with a message
// and the dialog opens again on it. A failed write leaves the old file and is not reported.
void RunGoalsCommand(Environment& env, QWidget* parent, const QString& shownText);

}  // namespace zel
