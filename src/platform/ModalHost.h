// Every modal dialog and message box goes through a ModalHost: the program's shows them and
// waits; an unattended one (screenshots) pictures and acknowledges them; a test's answers them
// from a script and records every message.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zel {

class CDialogBase;

class ModalHost {
public:
    virtual ~ModalHost() = default;
    // Initialises the dialog, runs it and returns its result (ids::kIdOk, ids::kIdCancel ...).
    virtual int RunModal(CDialogBase& dialog) = 0;
    // An information box with an OK button and the program's name as its title.
    virtual void ShowMessage(const QString& text) = 0;
};

class WidgetModalHost final : public ModalHost {
public:
    int RunModal(CDialogBase& dialog) override;
    void ShowMessage(const QString& text) override;
    // The window message boxes are centred on.
    void SetMessageParent(QWidget* parent) { parent_ = parent; }

private:
    QPointer<QWidget> parent_;
};

// Shows each dialog, saves a PNG of it into a folder, then presses OK; messages go to standard
// error. Nothing ever waits for a click.
class UnattendedModalHost final : public ModalHost {
public:
    explicit UnattendedModalHost(QString screenshotDir) : dir_(std::move(screenshotDir)) {}
    int RunModal(CDialogBase& dialog) override;
    void ShowMessage(const QString& text) override;

private:
    QString dir_;
    int count_ = 0;
};

// Moves a window so that its middle is the middle of anchor's window, or of the screen's
// working area.
void CentreOn(QWidget& window, const QWidget& anchor);
void CentreOnScreen(QWidget& window);

// Saves a picture of a widget as DIR/NAME.png; false (and a line on standard error) on failure.
bool SaveScreenshot(QWidget& widget, const QString& dir, const QString& name);

}  // namespace zel
