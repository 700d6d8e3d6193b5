// One picture file decoded from disk (.bmp, .jpg and whatever else Qt's image reader knows), for
// the photo view, the goals and add-meal dialogs and the today page. A CImageFile decodes afresh
// at each Load; DrawPictureFile keeps what it decoded while the file stays the same.
//
// The picture files (today.bmp, workout.bmp, food.bmp, goals.bmp, picture.jpg) are looked up in
// the data folder first, then in the program's folder, then in share/zelmora beside the
// program's folder (where an install puts them): an installed program's folder is usually not
// writable by its user, so a picture of the user's own goes into the data folder.
#pragma once

#include <QImage>
#include <QString>

class QPainter;

namespace zel {

struct Folders;

// The path of a picture file: the first folder above that has it, else the program folder's
// (which may not exist either).
QString PictureFilePath(const Folders& folders, const QString& fileName);

class CImageFile {
public:
    // True when the file exists and decodes; any earlier image is released first.
    bool Load(const QString& path);
    // Looks the name up as PictureFilePath does.
    bool Load(const Folders& folders, const QString& fileName);
    bool IsLoaded() const { return !image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

    // Width and height both -1: natural size with its top left at (x, y); else stretched.
    // Draws nothing when no image is loaded.
    void Draw(QPainter& painter, int x, int y, int width = -1, int height = -1) const;

private:
    QImage image_;
};

// Draws the picture at its natural size; false (nothing drawn) when it is missing or cannot be
// decoded. It is decoded once and kept for as long as the file keeps its size and modification
// time (a picture replaced while the program runs shows at the next paint); a picture above a
// million pixels is decoded at each paint instead of being held. A picture file that is still the program's own (today.bmp, workout.bmp,
// food.bmp, goals.bmp as built) is drawn from its drawing instead, sharp at the window's scale;
// any other file, the user's own, as it is.
bool DrawPictureFile(QPainter& painter, const Folders& folders, const QString& fileName, int x,
                     int y);

}  // namespace zel
