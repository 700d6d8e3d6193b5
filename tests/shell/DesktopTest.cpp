// The program on a desktop: the window's scale for the screen, its remembered position, and the
// picture files of an installed program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include "dialogs/CImageFile.h"
#include "platform/Environment.h"
#include "shell/WindowPlacement.h"
#include "store/RegistryValues.h"

namespace zel {
namespace {

// The rows agree with a unit of 320 pixels: two thirds of 960 is 640, which holds two units, while
// 959 falls just short and stays at 1. A screen of 240 holds less than one unit and still gets 1,
// the smallest scale.
TEST(WindowScale, TheLargestWholeScaleWithinTwoThirdsOfTheScreen) {
    const struct {
        int screenHeight;
        int scale;
    } cases[] = {{240, 1},  {600, 1},  {768, 1},  {959, 1},  {960, 2},
                 {1080, 2}, {1440, 3}, {1600, 3}, {2160, 4}, {2880, 6}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleForScreenHeight(c.screenHeight), c.scale) << c.screenHeight;
}

TEST(WindowPosition, IsKeptAndComesBackOnlyWhereAScreenIs) {
    QTemporaryDir dir;
    QString error;
    auto registry = RegistryValues::OpenIniFile(dir.filePath("settings.ini"), &error);
    ASSERT_TRUE(registry);
    {
        QWidget window;
        window.resize(240, 294);
        window.move(130, 70);
        // The first window is destroyed at the end of this block, so the second can learn the
        // position only from the registry.
        ASSERT_TRUE(SaveWindowPosition(window, *registry));
    }
    EXPECT_EQ(registry->GetString(kWindowPosValue), "130,70");
    {
        QWidget window;
        RestoreWindowPosition(window, *registry);
        EXPECT_EQ(window.pos(), QPoint(130, 70));
    }
    // Off every screen (the offscreen platform's is 800 x 600), or not a position: the window
    // stays where the desktop puts it.
    for (const char* saved : {"5000,70", "-400,-300", "790,10", "130", "a,b", ""}) {
        // "790,10" is on the 800 pixel wide screen by ten pixels only and is still refused. "130",
        // "a,b" and the empty text do not parse as two numbers.
        ASSERT_TRUE(registry->SetString(kWindowPosValue, saved));
        QWidget window;
        // Taken before the restore, as the place a fresh window gets by itself; a refused value
        // must leave exactly this.
        const QPoint placed = window.pos();
        RestoreWindowPosition(window, *registry);
        EXPECT_EQ(window.pos(), placed) << saved;
    }
}

TEST(PictureFiles, DataFolderThenProgramFolderThenTheInstalledShare) {
    QTemporaryDir dir;
    Folders folders{dir.filePath("data"), dir.filePath("docs"), dir.filePath("prefix/bin")};
    // The share folder is found from the program folder: from prefix/bin up to prefix, then down
    // to share/zelmora.
    const QString share = dir.filePath("prefix/share/zelmora");
    for (const QString& folder : {folders.data, folders.program, share})
        ASSERT_TRUE(QDir().mkpath(folder));
    // The file stays empty: the lookup goes by existence and does not decode the picture.
    auto put = [](const QString& folder) {
        QFile file(QDir(folder).filePath("today.bmp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    const QString inData = QDir(folders.data).filePath("today.bmp");
    const QString inProgram = QDir(folders.program).filePath("today.bmp");
    const QString inShare = QDir(share).filePath("today.bmp");

    // Nowhere: the program folder's name, as before.
    EXPECT_EQ(PictureFilePath(folders, "today.bmp"), inProgram);
    // Files are added from the weakest place to the strongest, so each new one has to win over
    // those already there.
    put(share);
    EXPECT_EQ(PictureFilePath(folders, "today.bmp"), inShare);
    put(folders.program);
    EXPECT_EQ(PictureFilePath(folders, "today.bmp"), inProgram);
    put(folders.data);
    EXPECT_EQ(PictureFilePath(folders, "today.bmp"), inData);
}

}  // namespace
}  // namespace zel
