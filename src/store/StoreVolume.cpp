#include "store/StoreVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zel {

namespace {

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool SyncFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Makes the rename itself durable.
bool SyncFolder(const QString& folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return true;
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

}  // namespace

std::unique_ptr<StoreVolume> StoreVolume::Create(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1: is not a file").arg(Native(path));
        return nullptr;
    }
    // A unique empty file in the same folder, so that the final rename stays on one disk.
    QTemporaryFile temp(path + QStringLiteral(".XXXXXX.tmp"));
    temp.setAutoRemove(false);
    if (!temp.open()) {
        *error = QStringLiteral("%1: cannot be written (%2)").arg(Native(path), temp.errorString());
        return nullptr;
    }
    const QString tempPath = temp.fileName();
    temp.close();

    auto volume = std::unique_ptr<StoreVolume>(new StoreVolume());
    volume->path_ = path;
    volume->tempPath_ = tempPath;
    volume->store_ = RecordStore::OpenFile(tempPath, RecordStore::Mode::ReadWrite,
                                           RecordStore::FileKind::Volume, error);
    if (!volume->store_) {
        // The user knows the file they chose, not our temporary one.
        error->replace(Native(tempPath), Native(path));
        return nullptr;  // the destructor removes the temporary file
    }
    // Messages of the volume's store name the file it becomes.
    volume->store_->path_ = path;
    return volume;
}

std::unique_ptr<StoreVolume> StoreVolume::Mount(const QString& path, QString* error) {
    auto volume = std::unique_ptr<StoreVolume>(new StoreVolume());
    volume->path_ = path;
    volume->store_ = RecordStore::Open(path, RecordStore::Mode::ReadOnlyUntrusted, error);
    if (!volume->store_)
        return nullptr;
    return volume;
}

StoreVolume::~StoreVolume() {
    if (!tempPath_.isEmpty())
        Discard();
}

void StoreVolume::Discard() {
    store_.reset();
    QFile::remove(tempPath_);
    QFile::remove(tempPath_ + QStringLiteral("-journal"));
    tempPath_.clear();
}

bool StoreVolume::Commit(QString* error) {
    if (tempPath_.isEmpty() || !store_) {
        *error = QStringLiteral("%1: is not a new volume").arg(Native(path_));
        return false;
    }
    store_.reset();  // closes the connection: everything is in the file now
    std::error_code ec;
    if (!SyncFile(tempPath_)) {
        *error = QStringLiteral("%1: cannot be written to disk").arg(Native(path_));
    } else {
        std::filesystem::rename(QFile::encodeName(tempPath_).toStdString(),
                                QFile::encodeName(path_).toStdString(), ec);
        if (!ec) {
            tempPath_.clear();
            SyncFolder(QFileInfo(path_).absolutePath());
            return true;
        }
        *error = QStringLiteral("%1: cannot be replaced (%2)")
                     .arg(Native(path_), QString::fromStdString(ec.message()));
    }
    Discard();
    return false;
}

}  // namespace zel
