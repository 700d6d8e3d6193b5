#include "shell/CFitLogApp.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QStyleFactory>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "shell/CMainDlg.h"
#include "shell/ScreenshotTour.h"
#include "shell/SingleInstance.h"
#include "shell/WindowPlacement.h"
#include "store/Clock.h"
#include "store/DataFolder.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

// A start-up failure: on standard error always, and in a box unless nobody is there to click.
int CannotStart(const QString& message, bool unattended, int status) {
    std::fprintf(stderr, "zelmora: %s\n", message.toLocal8Bit().constData());
    if (!unattended)
        QMessageBox::critical(nullptr, QStringLiteral("Zelmora"), message);
    return status;
}

}  // namespace

void ApplyHandheldLook() {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    QPalette pal = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        pal.setColor(role, Qt::white);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(role, Qt::black);
    QApplication::setPalette(pal);
    LoadHandheldFonts();
    QApplication::setFont(TahomaFont(8));
}

int CFitLogApp::Run(const AppOptions& options) {
    SetApplicationIdentity();
    // Ties the window to the menu entry and its icon where the desktop asks (Wayland).
    QApplication::setDesktopFileName(QStringLiteral("com.tessik.Zelmora"));
    ApplyHandheldLook();
    const bool unattended = !options.screenshotDir.isEmpty();

    Folders folders = ResolveFolders(options.dataDir, options.documentsDir);
    folders.program = QApplication::applicationDirPath();

    if (!FolderWritable(folders.data))
        return CannotStart(FolderNotWritableMessage(folders.data), unattended, kExitCannotStart);

    // Two processes (this program, zelmora-cli) must never write the same day.
    DataFolderLock lock(folders.data);
    const DataFolderLock::Result locked = lock.TryLock();
    // A second start brings the running program to the front. The tour needs a window of its
    // own, and zelmora-cli has none to show: both still hear that the folder is in use.
    if (locked == DataFolderLock::Result::InUse && !unattended &&
        AskRunningProgramToRaise(folders.data))
        return 0;
    if (locked != DataFolderLock::Result::Locked)
        return CannotStart(
            lock.Message(locked), unattended,
            locked == DataFolderLock::Result::InUse ? kExitAlreadyRunning : kExitCannotStart);

    InstanceServer instance(folders.data);
    instance.Listen();

    QString error;
    std::unique_ptr<RegistryValues> registry =
        OpenSettings(!options.dataDir.isEmpty(), folders.data, &error);
    if (!registry)
        return CannotStart(error, unattended, kExitCannotStart);

    std::unique_ptr<RecordStore> store =
        RecordStore::Open(QDir(folders.data).filePath(kStoreFileName), RecordStore::Mode::ReadWrite,
                          &error, RecordStore::Check::TrustCleanClose);
    if (!store)
        return CannotStart(error, unattended, kExitCannotStart);

    SystemClock clock;
    WidgetModalHost widgetHost;
    UnattendedModalHost unattendedHost(options.screenshotDir);
    ModalHost& host = unattended ? static_cast<ModalHost&>(unattendedHost) : widgetHost;
    Environment env{clock, *registry, *store, host, folders, options.screenshotDir};

    int status = 0;
    {
        CMainDlg main(env);
        widgetHost.SetMessageParent(&main);
        instance.SetWindow(&main);
        // The tour's pictures do not depend on where the window was last time.
        if (!unattended)
            RestoreWindowPosition(main, *registry);
        main.InitDialog();
        if (unattended)
            QTimer::singleShot(
                0, &main, [&main, &options] { RunScreenshotTour(main, options.screenshotDir); });
        main.exec();
        if (!unattended && !SaveWindowPosition(main, *registry))
            host.ShowMessage(registry->LastError());
        // The main window's modal run has ended: the process ends with it.
        status = 0;
    }
    return status;
}

}  // namespace zel
