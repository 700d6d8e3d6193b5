#include "shell/CFitLogApp.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QStyleFactory>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "shell/CMainDlg.h"
#include "shell/ScreenshotTour.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A start-up failure: on standard error always, and in a box unless nobody is there to click.
int CannotStart(const QString& message, bool unattended, int status) {
    std::fprintf(stderr, "zelmora: %s\n", message.toLocal8Bit().constData());
    if (!unattended)
        QMessageBox::critical(nullptr, QStringLiteral("Zelmora"), message);
    return status;
}

// The folder must exist (or be made) and take a new file.
bool FolderWritable(const QString& dir) {
    if (!QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zelmora-probe-XXXXXX")));
    return probe.open();
}

// " (the disk is full)" when the folder's disk has next to no room left, else nothing: the
// reason behind a file that could not be made.
QString DiskFullNote(const QString& dir) {
    const QStorageInfo disk(dir);
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    return free >= 0 && free < 1024 * 1024 ? QStringLiteral(" (the disk is full)") : QString();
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
    QApplication::setApplicationName(QStringLiteral("Zelmora"));
    QApplication::setOrganizationName(QStringLiteral("Tessik"));
    QApplication::setApplicationVersion(QStringLiteral(ZELMORA_VERSION));
    ApplyHandheldLook();
    const bool unattended = !options.screenshotDir.isEmpty();

    Folders folders;
    folders.data = options.dataDir.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                       : QDir(options.dataDir).absolutePath();
    folders.documents = options.documentsDir.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : QDir(options.documentsDir).absolutePath();
    folders.program = QApplication::applicationDirPath();

    if (!FolderWritable(folders.data))
        return CannotStart(QStringLiteral("The data folder %1 cannot be created or written%2.")
                               .arg(Native(folders.data), DiskFullNote(folders.data)),
                           unattended, kExitCannotStart);

    // Two processes must never write the same day.
    QLockFile lock(QDir(folders.data).filePath(QStringLiteral("zelmora.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // Only a lock held by another process means another Zelmora.
        if (lock.error() != QLockFile::LockFailedError)
            return CannotStart(
                QStringLiteral("The lock file %1 cannot be made%2.")
                    .arg(Native(QDir(folders.data).filePath(QStringLiteral("zelmora.lock"))),
                         DiskFullNote(folders.data)),
                unattended, kExitCannotStart);
        return CannotStart(QStringLiteral("Zelmora is already running with the data folder %1.")
                               .arg(Native(folders.data)),
                           unattended, kExitAlreadyRunning);
    }

    QString error;
    std::unique_ptr<RegistryValues> registry =
        options.dataDir.isEmpty()
            ? RegistryValues::OpenNative(&error)
            : RegistryValues::OpenIniFile(
                  QDir(folders.data).filePath(QStringLiteral("settings.ini")), &error);
    if (!registry)
        return CannotStart(error, unattended, kExitCannotStart);

    std::unique_ptr<RecordStore> store =
        RecordStore::Open(QDir(folders.data).filePath(QStringLiteral("store.db")),
                          RecordStore::Mode::ReadWrite, &error);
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
        main.InitDialog();
        if (unattended)
            QTimer::singleShot(
                0, &main, [&main, &options] { RunScreenshotTour(main, options.screenshotDir); });
        main.exec();
        // The main window's modal run has ended: the process ends with it.
        status = 0;
    }
    return status;
}

}  // namespace zel
