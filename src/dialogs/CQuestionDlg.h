// The yes/no question the pages ask before they delete: the question in a centred, read-only
// text field with OK and Cancel.
#pragma once

#include <QString>

#include "platform/CDialogBase.h"

class QPlainTextEdit;
class QPushButton;

namespace zel {

class CQuestionDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 154;
    static constexpr int kCtlText = 1024;

    CQuestionDlg(Environment& env, QWidget* parent);

    // Runs the dialog modally through the environment's host: 1 for OK, 0 for Cancel.
    static int Ask(Environment& env, const QString& text, QWidget* parent);

    void SetText(const QString& text) { text_ = text; }
    const QString& Text() const { return text_; }
    // 1 after OK, 0 after Cancel (and before either).
    int Answer() const { return answer_; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;

private:
    QString text_;
    int answer_ = 0;
    QPlainTextEdit* edit_;
};

}  // namespace zel
