// "Initializing Zelmora": the logo, the current step text and a progress bar of six steps,
// shown while the main window loads its pages from a one-shot timer, which fires as soon as the
// dialog has painted (100 ms at the latest).
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>

#include "platform/CDialogBase.h"

class QLabel;
class QLineEdit;
class QProgressBar;

namespace zel {

class CInitDlg : public CDialogBase {
    Q_OBJECT
public:
    // load runs once, from the timer, with this dialog to report to.
    CInitDlg(Environment& env, std::function<void(CInitDlg&)> load, QWidget* parent);

    // Shows the text in control 1008 at once.
    void SetStepText(const QString& text);
    void Step();

    // What timer 1 does: stop it, run the load, close as with OK.
    void FireTimer();
    void PrepareUnattended() override;

    QProgressBar* Progress() const { return progress_; }
    const QString& StepText() const { return stepText_; }
    // Every text shown so far, in order.
    const QStringList& StepHistory() const { return history_; }

protected:
    void OnInitDialog() override;
    // Escape does not end the dialog: it ends only when the load has run.
    void OnCancel() override {}
    void DoDataExchange(DataExchange& dx) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RunLoad();
    // Whether a change is to be painted at once.
    bool ShowNow();

    std::function<void(CInitDlg&)> load_;
    QLabel* logo_;
    QLineEdit* text_;
    QProgressBar* progress_;
    QString stepText_;
    QStringList history_;
    QBasicTimer timer_;
    bool loaded_ = false;
    bool painted_ = false;
    QElapsedTimer shown_;
};

}  // namespace zel
