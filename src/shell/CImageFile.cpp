/*
 * Looks a picture up by name in the folders, decodes it and paints it. DrawPictureFile runs the
 * whole chain on each call and keeps nothing, while a loaded CImageFile can be drawn repeatedly
 * without decoding again.
 */
#include "shell/CImageFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include "platform/Environment.h"

namespace zel {

namespace {
// Larger pictures are refused rather than decoded into a huge bitmap.
constexpr int kMaxSide = 10000;
}  // namespace

// A file in the data folder wins over one of the same name beside the program. When no folder has
// it, the path beside the program comes back and Load fails on it.
QString PictureFilePath(const Folders& folders, const QString& fileName) {
    if (!folders.data.isEmpty()) {
        const QString inData = QDir(folders.data).filePath(fileName);
        if (QFileInfo(inData).isFile())
            return inData;
    }
    const QString inProgram = QDir(folders.program).filePath(fileName);
    if (QFileInfo(inProgram).isFile() || folders.program.isEmpty())
        return inProgram;
    // Installed: the program in PREFIX/bin, its pictures in PREFIX/share/zelmora.
    const QString installed =
        QDir(folders.program).filePath(QStringLiteral("../share/zelmora/") + fileName);
    return QFileInfo(installed).isFile() ? QDir::cleanPath(installed) : inProgram;
}

bool CImageFile::Load(const QString& path) {
    // The old picture goes first, so after a failed load Draw paints nothing.
    image_ = QImage();
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    // The size is asked for before the pixels are decoded: a side of 10000 passes, 10001 is
    // refused.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxSide || size.height() > kMaxSide))
        return false;
    image_ = reader.read();
    return !image_.isNull();
}

bool CImageFile::Load(const Folders& folders, const QString& fileName) {
    return Load(PictureFilePath(folders, fileName));
}

void CImageFile::Draw(QPainter& painter, int x, int y, int width, int height) const {
    if (image_.isNull())
        return;
    // Only -1 for both sides means natural size; otherwise the picture is stretched to the
    // rectangle.
    if (width == -1 && height == -1)
        painter.drawImage(QPoint(x, y), image_);
    else
        painter.drawImage(QRect(x, y, width, height), image_);
}

bool DrawPictureFile(QPainter& painter, const Folders& folders, const QString& fileName, int x,
                     int y) {
    CImageFile file;
    if (!file.Load(folders, fileName))
        return false;
    file.Draw(painter, x, y);
    return true;
}

}  // namespace zel
