/*
 * Settles where the program keeps its data and claims that place for one running program.
 * ResolveFolders turns the options into paths without creating anything; FolderWritable creates
 * the data folder and tries it; DataFolderLock then guards it with a lock file, which needs the
 * folder to exist. The message functions word the failures for the user.
 */
#include "shell/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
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
    // -1 marks unknown space, so a disk that cannot be examined is not called full.
    const qint64 free = disk.isValid() ? disk.bytesAvailable() : -1;
    return free >= 0 && free < 1024 * 1024 ? QStringLiteral(" (the disk is full)") : QString();
}

}  // namespace

// Must run before ResolveFolders: Qt builds AppDataLocation from the organization and application
// names.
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

// Creates the folder with any missing parents, then tries a real file in it; the probe file is
// deleted on return.
bool FolderWritable(const QString& dir) {
    if (!QDir().mkpath(dir))
        return false;
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".zelmora-probe-XXXXXX")));
    return probe.open();
}

QString FolderNotWritableMessage(const QString& dir) {
    // One arg call fills both places, so a "%2" inside the folder name is left alone.
    return QStringLiteral("The data folder %1 cannot be created or written%2.")
        .arg(Native(dir), DiskFullNote(dir));
}

std::unique_ptr<RegistryValues> OpenSettings(bool dataDirChosen, const QString& dataDir,
                                             QString* error) {
    return dataDirChosen
               ? RegistryValues::OpenIniFile(QDir(dataDir).filePath(kSettingsFileName), error)
               : RegistryValues::OpenNative(error);
}

// lock_ is built from path_, so path_ must be declared before it in the class.
DataFolderLock::DataFolderLock(const QString& dataDir)
    : dataDir_(dataDir), path_(QDir(dataDir).filePath(kLockFileName)), lock_(path_) {
    // Only a live process holds the folder: the lock of one that died is stale at once.
    lock_.setStaleLockTime(0);
}

DataFolderLock::Result DataFolderLock::TryLock() {
    // Zero means a single attempt, with no wait for the other program.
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
