#include "store/StoreVolume.h"

#include <openssl/evp.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <memory>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

#include "store/StoreFileGuards.h"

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

bool StorageFull(const QString& path) {
    return QStorageInfo(QFileInfo(path).absolutePath()).bytesAvailable() == 0;
}

// The temporary files of a backup of this path that a killed program left behind: the volume
// being built, its journal and its checksum.
void RemoveStaleTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QRegularExpression own(
        QStringLiteral("^%1(\\.sha256)?\\.[A-Za-z0-9]{6}\\.tmp(-journal)?$")
            .arg(QRegularExpression::escape(info.fileName())));
    QDir folder = info.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (own.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

}  // namespace

QString ChecksumPath(const QString& volumePath) {
    return volumePath + QStringLiteral(".sha256");
}

std::optional<QByteArray> FileSha256(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // OpenSSL's digest uses the processor's SHA instructions: a backup's checksum costs a small
    // part of writing it.
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                      &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        if (EVP_DigestUpdate(ctx.get(), buffer.constData(), static_cast<std::size_t>(n)) != 1)
            return std::nullopt;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(size)).toHex();
}

QByteArray ChecksumLine(const QByteArray& hexDigest, const QString& volumePath) {
    return hexDigest + "  " + QFile::encodeName(QFileInfo(volumePath).fileName()) + '\n';
}

VolumeFileCheck CheckVolumeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return VolumeFileCheck::Damaged;
    const QByteArray header = file.read(100);
    static const QByteArray kMagic("SQLite format 3\0", 16);
    if (header.size() < 100 || !header.startsWith(kMagic))
        return header.isEmpty() ? VolumeFileCheck::Damaged : VolumeFileCheck::NotOurs;
    auto be = [&header](int at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | static_cast<quint8>(header[at + i]);
        return v;
    };
    const quint32 rawPageSize = be(16, 2);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 pages = be(28, 4);
    // SQLite reads a missing tail as zeros: a file cut short must be caught here. The page count
    // is valid when the header's change counter matches the version it was written with.
    const bool countValid = be(92, 4) == be(24, 4) && pages > 0;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0 ||
        (countValid && file.size() != pageSize * pages) || file.size() % pageSize != 0)
        return VolumeFileCheck::Damaged;
    file.close();

    QFile sumFile(ChecksumPath(path));
    if (!sumFile.exists())
        return VolumeFileCheck::Sound;  // an older backup, or renamed by hand
    if (!sumFile.open(QIODevice::ReadOnly))
        return VolumeFileCheck::ChecksumMismatch;
    const QByteArray expected = sumFile.read(64).toLower();
    const std::optional<QByteArray> actual = FileSha256(path);
    if (!actual)
        return VolumeFileCheck::Damaged;
    return expected == *actual ? VolumeFileCheck::Sound : VolumeFileCheck::ChecksumMismatch;
}

std::unique_ptr<StoreVolume> StoreVolume::Create(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        *error = QStringLiteral("%1: is not a file").arg(Native(path));
        return nullptr;
    }
    // Only one backup of a file runs at a time (the data folder is locked): any temporary file of
    // this name is left from a backup that was killed.
    RemoveStaleTemporaries(path);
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
    auto fail = [this, error](const QString& message) {
        *error = message;
        Discard();
        return false;
    };
    if (!SyncFile(tempPath_))
        return fail(QStringLiteral("%1: cannot be written to disk").arg(Native(path_)));

    // The checksum of the finished file, written and synced before anything is replaced.
    const std::optional<QByteArray> digest = FileSha256(tempPath_);
    if (!digest)
        return fail(QStringLiteral("%1: cannot be read back").arg(Native(path_)));
    const QString checksum = ChecksumPath(path_);
    QTemporaryFile sum(checksum + QStringLiteral(".XXXXXX.tmp"));
    sum.setAutoRemove(false);
    if (!sum.open())
        return fail(
            QStringLiteral("%1: cannot be written (%2)").arg(Native(checksum), sum.errorString()));
    const QString sumTemp = sum.fileName();
    const QByteArray line = ChecksumLine(*digest, path_);
    const bool written = sum.write(line) == line.size() && sum.flush();
    sum.close();
    if (!written || !SyncFile(sumTemp)) {
        QFile::remove(sumTemp);
        return fail(QStringLiteral("%1: cannot be written (%2)")
                        .arg(Native(checksum), StorageFull(checksum)
                                                   ? QStringLiteral("the disk is full")
                                                   : sum.errorString()));
    }

    // The old checksum goes first: a crash between the renames leaves a file without one, which
    // restore checks in full, never a file with a checksum that is not its own.
    std::error_code ec;
    std::filesystem::remove(QFile::encodeName(checksum).toStdString(), ec);
    if (QFileInfo::exists(checksum)) {
        QFile::remove(sumTemp);
        return fail(QStringLiteral("%1: cannot be replaced").arg(Native(checksum)));
    }
    std::filesystem::rename(QFile::encodeName(tempPath_).toStdString(),
                            QFile::encodeName(path_).toStdString(), ec);
    if (ec) {
        QFile::remove(sumTemp);
        return fail(QStringLiteral("%1: cannot be replaced (%2)")
                        .arg(Native(path_), QString::fromStdString(ec.message())));
    }
    tempPath_.clear();
    std::filesystem::rename(QFile::encodeName(sumTemp).toStdString(),
                            QFile::encodeName(checksum).toStdString(), ec);
    if (ec)
        QFile::remove(sumTemp);  // the volume is in place; restore checks it in full
    // Makes the rename itself durable.
    detail::SyncPath(QFileInfo(path_).absolutePath(), true);
    return true;
}

}  // namespace zel
