// The shared confirmation: a message painted over the window, OK and Cancel, and two optional
// modes. Require-yes asks the user to type "yes"; don't-show offers "Don't show this message
// again." (which sets DontShow on OK) and has no Cancel. Every object starts with both modes off.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/CDialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zel {

class CConfirmDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 215;
    static constexpr int kCtlYesLabel = 1122;
    static constexpr int kCtlYesEdit = 1121;
    static constexpr int kCtlDontShow = 1123;

    CConfirmDlg(Environment& env, QWidget* parent);

    // Set before the dialog is run.
    void SetMessage(const QString& message) { message_ = message; }
    const QString& Message() const { return message_; }
    void SetRequireYes(bool on = true) { requireYes_ = on; }
    void SetDontShow(bool on = true) { dontShow_ = on; }

    // Read after the dialog closed: both false after Cancel.
    bool OkPressed() const { return okPressed_; }
    // OK, and in require-yes mode the field held exactly "yes".
    bool Confirmed() const { return confirmed_; }

    // Where the message is painted, in the window's pixels.
    static QRect MessageRect();
    // The message as painted, line by line: lines break at blanks and line ends only, so that an
    // address or a path stays whole.
    static QStringList MessageLines(const QString& message, const QFont& font);

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnOK() override;
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString message_;
    bool requireYes_ = false;
    bool dontShow_ = false;
    bool okPressed_ = false;
    bool confirmed_ = false;
    QString typed_;
    int dontShowTicked_ = 0;
    QLabel* yesLabel_;
    QLineEdit* yesEdit_;
    QCheckBox* dontShowBox_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

}  // namespace zel
