// A small tmpfs mounted on a temporary folder, that a test can fill to the last byte: a real full
// disk for QFile, QSaveFile and SQLite alike. Needs root (CI and the dev machines have it); a test
// skips itself where Mounted() is false.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zel::test {

class FullDisk {
public:
    explicit FullDisk(int kilobytes = 512);
    ~FullDisk();
    bool Mounted() const { return mounted_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // Fills the disk so that only about `leave` bytes stay free (rounded to whole pages).
    void Fill(qint64 leave = 0);
    // Room again.
    void Free();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

}  // namespace zel::test
