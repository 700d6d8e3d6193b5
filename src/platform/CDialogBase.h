// The dialog base of every page and dialog: a one-time initialisation before first showing,
// data exchange between members and controls under a filling guard, and OK / Cancel actions
// that a modal host (or a test) can press. Creating one installs the wheel guard (WheelGuard.h).
#pragma once

#include <QDialog>

#include "platform/DataExchange.h"

namespace zel {

struct Environment;

class CDialogBase : public QDialog {
    Q_OBJECT
public:
    // A fixed-size window: title, close box, no maximise (the main window adds minimise).
    static constexpr Qt::WindowFlags kFixedWindowFlags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
        Qt::WindowCloseButtonHint;

    explicit CDialogBase(Environment& env, QWidget* parent = nullptr);
    ~CDialogBase() override;

    Environment& Env() const { return env_; }

    // Runs OnInitDialog once; the modal host calls it before the dialog is shown.
    void InitDialog();
    bool Initialized() const { return initialized_; }

    // save: controls to members, false when a value does not convert. !save: members to
    // controls, with notifications ignored while it runs.
    bool UpdateData(bool save);
    // True while controls are being filled: change handlers return at once.
    bool IsFilling() const { return filling_ > 0; }

    // The dialog's buttons, as the user would press them.
    void PressOk() { OnOK(); }
    void PressCancel() { OnCancel(); }
    // True once the dialog has ended with a result.
    bool Finished() const { return finished_; }

    // Called by an unattended host (screenshots) before it pictures the dialog and presses OK.
    virtual void PrepareUnattended() {}

    void done(int result) override;
    void accept() override { OnOK(); }
    void reject() override { OnCancel(); }

protected:
    virtual void OnInitDialog() { UpdateData(false); }
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnOK();
    virtual void OnCancel();
    void showEvent(QShowEvent* event) override;

    int filling_ = 0;

private:
    Environment& env_;
    bool initialized_ = false;
    bool finished_ = false;
};

}  // namespace zel
