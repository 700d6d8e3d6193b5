#include "dialogs/CImageFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QResource>

#include "platform/Environment.h"
#include "platform/Pictures.h"

namespace zel {

namespace {
// Larger pictures are refused rather than decoded into a huge bitmap.
constexpr int kMaxSide = 10000;

// The program's own picture of that name, when the file at path still is it: a copy the user
// put in its place is not.
bool IsProgramPicture(const QString& path, const QString& fileName) {
    const QResource own(QStringLiteral(":/pictures/") + fileName);
    if (!own.isValid() || QFileInfo(path).size() != own.uncompressedSize())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == own.uncompressedData();
}

// The program's own picture drawn from its drawing at the device's scale, at the picture
// file's size and on its white.
bool DrawProgramPicture(QPainter& painter, const QString& fileName, int x, int y) {
    const QString own = QStringLiteral(":/pictures/") + fileName;
    const QSize size = QImageReader(own).size();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString drawing =
        QStringLiteral(":/pictures/") + QFileInfo(fileName).completeBaseName() + ".svg";
    const QPixmap picture = RenderSvg(drawing, size, ratio, Qt::white);
    if (picture.isNull())
        return false;
    painter.drawPixmap(QPoint(x, y), picture);
    return true;
}
}  // namespace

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
    image_ = QImage();
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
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
    if (width == -1 && height == -1)
        painter.drawImage(QPoint(x, y), image_);
    else
        painter.drawImage(QRect(x, y, width, height), image_);
}

bool DrawPictureFile(QPainter& painter, const Folders& folders, const QString& fileName, int x,
                     int y) {
    const QString path = PictureFilePath(folders, fileName);
    if (IsProgramPicture(path, fileName) && DrawProgramPicture(painter, fileName, x, y))
        return true;
    CImageFile file;
    if (!file.Load(path))
        return false;
    file.Draw(painter, x, y);
    return true;
}

}  // namespace zel
