/*
 * Mounts a size-limited tmpfs over a temporary folder and uses up its space with a filler file,
 * which Free deletes again. If the mount fails, mounted_ stays false and the folder is an ordinary
 * one, so check Mounted() before Fill.
 */
#include "support/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

namespace zel::test {

FullDisk::FullDisk(int kilobytes) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
    mounted_ = ::mount("tmpfs", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0,
                       options.constData()) == 0;
}

FullDisk::~FullDisk() {
    // MNT_DETACH works even while files are still open. The unmount comes before dir_ is destroyed
    // and removes its folder.
    if (mounted_)
        ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

void FullDisk::Fill(qint64 leave) {
    const QByteArray filler = QFile::encodeName(FilePath(QStringLiteral(".filler")));
    const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0)
        return;
    static const char page[4096] = {};
    while (::write(fd, page, sizeof page) > 0) {
    }
    // Single bytes use up what a whole block no longer fits into.
    while (::write(fd, page, 1) > 0) {
    }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    if (leave > 0)
        (void)::ftruncate(fd, size > leave ? size - leave : 0);
    ::close(fd);
}

void FullDisk::Free() {
    QFile::remove(FilePath(QStringLiteral(".filler")));
}

}  // namespace zel::test
