/*
 * Runs dialogs and messages either for a user or unattended. Both hosts call InitDialog first; the
 * widget host then centres the dialog and blocks in exec(), while the unattended one shows it
 * without a modal loop, saves a picture and presses its buttons itself. The helpers at the end
 * place windows and write the PNG files.
 */
#include "platform/ModalHost.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "platform/CDialogBase.h"
#include "platform/ResourceIds.h"

namespace zel {

int WidgetModalHost::RunModal(CDialogBase& dialog) {
    dialog.InitDialog();
    // Over the window it belongs to, also before that window has first shown.
    const QWidget* anchor =
        dialog.parentWidget() ? dialog.parentWidget()->window() : parent_.data();
    // Comes after InitDialog, because CentreOn uses the dialog's current size. With neither a
    // parent nor a living message parent, the dialog is not moved.
    if (anchor)
        CentreOn(dialog, *anchor);
    return dialog.exec();
}

void WidgetModalHost::ShowMessage(const QString& text) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Zelmora"), text, QMessageBox::Ok,
                    parent_, CDialogBase::kFixedWindowFlags);
    box.exec();
}

int UnattendedModalHost::RunModal(CDialogBase& dialog) {
    dialog.InitDialog();
    dialog.show();
    // show() only queues much of the work; the events are run here, and again after
    // PrepareUnattended, so that the picture has the laid-out dialog with its prepared contents.
    QApplication::processEvents();
    dialog.PrepareUnattended();
    QApplication::processEvents();
    QString name = dialog.objectName().isEmpty() ? QStringLiteral("dialog") : dialog.objectName();
    // The counter goes up for each dialog, so two with the same name keep separate files:
    // dialog_01_dialog, dialog_02_dialog. A failed save is only reported, and the run goes on.
    SaveScreenshot(dialog, dir_,
                   QStringLiteral("dialog_%1_%2").arg(++count_, 2, 10, QLatin1Char('0')).arg(name));
    if (!dialog.Finished())
        dialog.PressOk();
    if (!dialog.Finished())  // OK refused: leave as the user would, with Cancel
        dialog.PressCancel();
    return dialog.result();
}

void UnattendedModalHost::ShowMessage(const QString& text) {
    std::fprintf(stderr, "Zelmora: %s\n", text.toLocal8Bit().constData());
}

void CentreOn(QWidget& window, const QWidget& anchor) {
    QRect r(QPoint(), window.size());
    // A top-level window's geometry is in screen coordinates, which move() needs; a child's would
    // be relative to its parent. A 200 x 100 window over one of 240 x 320 at (100, 100) lands at
    // (120, 210).
    r.moveCenter(anchor.window()->geometry().center());
    window.move(r.topLeft());
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The available area leaves out task bars and need not start at (0, 0), so its centre is used
    // rather than half its size.
    QRect r(QPoint(), window.size());
    r.moveCenter(screen->availableGeometry().center());
    window.move(r.topLeft());
}

bool SaveScreenshot(QWidget& widget, const QString& dir, const QString& name) {
    // The result is not checked here: if the folder cannot be made, the save below fails and
    // reports it.
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(path, "PNG")) {
        std::fprintf(stderr, "Zelmora: cannot save the screenshot %s\n",
                     QDir::toNativeSeparators(path).toLocal8Bit().constData());
        return false;
    }
    return true;
}

}  // namespace zel
