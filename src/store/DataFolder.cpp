#include "store/DataFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include "store/RegistryValues.h"

namespace zel {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// " (the disk is full)" when the folder's disk has next to no room left, else nothing: the
// reason behind a file that could not be made.
QString DiskFullNote(const QString& dir) {
    const QStorageInfo disk(dir);
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    return free >= 0 && free < 1024 * 1024 ? QStringLiteral(" (the disk is full)") : QString();
}

}  // namespace

void SetApplicationIdentity() {
    QCoreApplication::setApplicationName(QStringLiteral("Zelmora"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tessik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZELMORA_VERSION));
}

Folders ResolveFolders(const QString& dataDirOption, const QString& documentsDirOption) {
    Folders folders;
    folders.data = dataDirOption.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                       : QDir(dataDirOption).absolutePath();
    folders.documents = documentsDirOption.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                            : QDir(documentsDirOption).absolutePath();
    return folders;
}

bool FolderWritable(const QString& dir) {
    if (!QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zelmora-probe-XXXXXX")));
    return probe.open();
}

QString FolderNotWritableMessage(const QString& dir) {
    return QStringLiteral("The data folder %1 cannot be created or written%2.")
        .arg(Native(dir), DiskFullNote(dir));
}

std::unique_ptr<RegistryValues> OpenSettings(bool dataDirChosen, const QString& dataDir,
                                             QString* error) {
    return dataDirChosen
               ? RegistryValues::OpenIniFile(QDir(dataDir).filePath(kSettingsFileName), error)
               : RegistryValues::OpenNative(error);
}

QString InstanceSocketName(const QString& dataDir) {
    const QString canonical = QFileInfo(dataDir).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir(dataDir).absolutePath() : canonical;
    QByteArray key = folder.toUtf8();
    // Two users of one folder (a shared disk) never meet on one name.
    key += '\n' + qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")).toUtf8();
    const QString name = QStringLiteral("zelmora-") +
                         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256)
                                                 .toHex()
                                                 .left(32));
#ifdef Q_OS_UNIX
    // Only in folders of the user's own, so that nobody else can reach the socket or put one
    // there first: the session's runtime folder (mode 0700), else the data folder beside the
    // lock. The shared temporary folder is the last resort, for a path too long for a socket.
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return QDir(runtime).filePath(name);
    }
    const QString beside = QDir(folder).filePath(QStringLiteral("zelmora.sock"));
    if (QFile::encodeName(beside).size() < 100)
        return beside;
#endif
    return name;
}

DataFolderLock::DataFolderLock(const QString& dataDir)
    : dataDir_(dataDir), path_(QDir(dataDir).filePath(kLockFileName)), lock_(path_) {
    // Only a live process holds the folder: the lock of one that died is stale at once.
    lock_.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::TryLock() {
    if (lock_.tryLock(0))
        return Result::Locked;
    return lock_.error() == QLockFile::LockFailedError ? Result::InUse : Result::CannotMake;
}

QString DataFolderLock::Message(Result result) const {
    switch (result) {
        case Result::Locked:
            return {};
        case Result::InUse:
            return QStringLiteral("Zelmora is already running with the data folder %1.")
                .arg(Native(dataDir_));
        case Result::CannotMake:
            break;
    }
    return QStringLiteral("The lock file %1 cannot be made%2.")
        .arg(Native(path_), DiskFullNote(dataDir_));
}

}  // namespace zel
