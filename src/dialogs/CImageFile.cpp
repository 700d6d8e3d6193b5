#include "dialogs/CImageFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// A picture as last drawn, kept while its file stays the same: paints do not read the disk.
struct KeptPicture {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    qreal ratio = 0;
    QPixmap own;      // the program's own, from its drawing at the device's scale
    CImageFile file;  // else the file's image, as it is

    bool Drawn() const { return !own.isNull() || file.IsLoaded(); }
    void Draw(QPainter& painter, int x, int y) const {
        if (!own.isNull())
            painter.drawPixmap(QPoint(x, y), own);
        else
            file.Draw(painter, x, y);
    }
};

// Pictures above this many pixels are decoded at each paint rather than held for the whole run.
constexpr qint64 kMaxKeptPixels = 1024 * 1024;

QHash<QString, KeptPicture>& KeptPictures() {
    static QHash<QString, KeptPicture> kept;
    return kept;
}

// The picture of fileName at path, decoded once for as long as the file keeps its size and
// time and the device its scale.
KeptPicture Picture(const QString& path, const QString& fileName, qreal ratio) {
    const QFileInfo info(path);
    KeptPicture& kept = KeptPictures()[fileName];
    if (info.isFile() && kept.path == path && kept.size == info.size() &&
        kept.modified == info.lastModified() && kept.ratio == ratio)
        return kept;
    KeptPicture picture{path, info.size(), info.lastModified(), ratio, {}, {}};
    if (IsProgramPicture(path, fileName)) {
        const QString drawing =
            QStringLiteral(":/pictures/") + QFileInfo(fileName).completeBaseName() + ".svg";
        picture.own =
            RenderSvg(drawing, QImageReader(QStringLiteral(":/pictures/") + fileName).size(), ratio,
                      Qt::white);
    }
    if (picture.own.isNull())
        picture.file.Load(path);
    const qint64 pixels = picture.own.isNull()
                              ? qint64{picture.file.Width()} * picture.file.Height()
                              : qint64{picture.own.width()} * picture.own.height();
    kept = picture.Drawn() && pixels <= kMaxKeptPixels ? picture : KeptPicture{};
    return picture;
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
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const KeptPicture picture = Picture(PictureFilePath(folders, fileName), fileName, ratio);
    if (!picture.Drawn())
        return false;
    picture.Draw(painter, x, y);
    return true;
}

}  // namespace zel
