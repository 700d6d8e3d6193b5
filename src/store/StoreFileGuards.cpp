#include "store/StoreFileGuards.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "store/StoreSchema.h"
#include "store/StoreSql.h"

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zel::detail {

namespace {

// The file as stat sees it. The change time is set by the kernel on every change of the file
// and no writer can set it back, unlike the modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::int64_t ctimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> IdentityOf(const QString& path) {
#ifdef Q_OS_WIN
    // No inode and no change time that a writer cannot set: no mark, every open checks in full.
    Q_UNUSED(path);
    return std::nullopt;
#else
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
#ifdef Q_OS_MACOS
    const timespec& mtime = st.st_mtimespec;
    const timespec& ctime = st.st_ctimespec;
#else
    const timespec& mtime = st.st_mtim;
    const timespec& ctime = st.st_ctim;
#endif
    auto ns = [](const timespec& t) {
        return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::int64_t>(st.st_size), ns(mtime), ns(ctime)};
#endif
}

QString CleanCloseMarkPath(const QString& path) {
    return path + QStringLiteral("-closed");
}

// The mark's whole text: a mark is valid only when it is this text, byte for byte, for the file
// as it is now, so a mark cut short, of another file or of an older state never is.
QByteArray CleanCloseMarkText(const QString& path, const FileIdentity& id) {
    return "Zelmora clean close 1\npath " + QFileInfo(path).absoluteFilePath().toUtf8() +
           "\ndevice " + QByteArray::number(id.device) + "\ninode " + QByteArray::number(id.inode) +
           "\nsize " + QByteArray::number(id.size) + "\nmtime " + QByteArray::number(id.mtimeNs) +
           "\nctime " + QByteArray::number(id.ctimeNs) + "\n";
}

// How far the clock must be past the file's change time before the mark is written.
constexpr std::chrono::milliseconds kCleanCloseMargin{50};

}  // namespace

bool SyncPath(const QString& path, bool folder) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(folder);
    return true;
#else
    const int fd =
        ::open(QFile::encodeName(path).constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool NonEmptyFile(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && info.size() > 0;
}

QStringList MissingSidecars(const QString& path) {
    QStringList missing;
    for (const char* suffix : {"-wal", "-shm"})
        if (!QFileInfo::exists(path + QLatin1String(suffix)))
            missing << path + QLatin1String(suffix);
    return missing;
}

void RemoveSidecars(const QStringList& created) {
    for (const QString& file : created) {
        // A read-only connection never writes log frames: a log with content is not ours.
        if (file.endsWith(QLatin1String("-wal")) && QFileInfo(file).size() != 0)
            continue;
        QFile::remove(file);
    }
}

QString CheckHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: cannot be read (%2)").arg(Native(path), file.errorString());
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
    const std::uint32_t appId = (std::uint32_t{h[68]} << 24) | (std::uint32_t{h[69]} << 16) |
                                (std::uint32_t{h[70]} << 8) | std::uint32_t{h[71]};
    if (appId != kApplicationId)
        return QStringLiteral("%1: is not a Zelmora data file").arg(Native(path));
    return QString();
}

bool TakeCleanCloseMark(const QString& path) {
    const QString markPath = CleanCloseMarkPath(path);
    if (!QFileInfo::exists(markPath))
        return false;
    QByteArray text;
    QFile mark(markPath);
    if (mark.open(QIODevice::ReadOnly))
        text = mark.read(4096);
    mark.close();
    if (!QFile::remove(markPath))
        return false;
    const auto id = IdentityOf(path);
    return id && text == CleanCloseMarkText(path, *id) &&
           !NonEmptyFile(path + QStringLiteral("-wal")) &&
           !NonEmptyFile(path + QStringLiteral("-journal"));
}

void WriteCleanCloseMark(const QString& path) {
    if (QFileInfo::exists(path + QStringLiteral("-wal")) ||
        NonEmptyFile(path + QStringLiteral("-journal")))
        return;
    const auto id = IdentityOf(path);
    if (!id)
        return;
    // File times come from the kernel's coarse clock (one tick, up to ~10 ms): a change within
    // the tick of our last write would keep mtime and ctime. So the mark waits until the clock
    // is well past the file's ctime; any later change then gets a later one. The wait falls on
    // the close, which nobody waits for; a margin checked at the next open instead would
    // distrust nearly every mark, as the close's own checkpoint sets the ctime.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto wait = std::chrono::nanoseconds(id->ctimeNs) + kCleanCloseMargin - now;
    if (wait > kCleanCloseMargin)
        return;  // the file's time is ahead of the clock, which was set back
    if (wait.count() > 0)
        std::this_thread::sleep_for(wait);
    if (IdentityOf(path) != id)
        return;
    const QByteArray text = CleanCloseMarkText(path, *id);
    const QString next = CleanCloseMarkPath(path) + QStringLiteral(".new");
    QFile file(next);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
              file.write(text) == text.size() && file.flush();
    file.close();
    // Not synced: a mark lost or cut short by a crash only costs the next open a full check.
    std::error_code ec;
    if (ok)
        std::filesystem::rename(QFile::encodeName(next).toStdString(),
                                QFile::encodeName(CleanCloseMarkPath(path)).toStdString(), ec);
    if (!ok || ec)
        QFile::remove(next);
}

}  // namespace zel::detail
