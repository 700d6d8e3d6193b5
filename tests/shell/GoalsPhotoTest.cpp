/*
 * Checks the goals text and the program's pictures, from the files on disk up to the dialogs and
 * pixels that show them. Goals live in one goals.dat in the data folder, shared by all users, and
 * pass through WriteGoals and ReadGoals. Dialogs opened by a menu command are answered by
 * functions queued on the host, which must be queued before OnCommand, since the dialog is over
 * when that returns. Dialogs made directly are painted into an image by Grab instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "dialogs/CAboutDlg.h"
#include "dialogs/CGoalList.h"
#include "dialogs/CGoalsDlg.h"
#include "dialogs/CImageFile.h"
#include "dialogs/CPhotoDlg.h"
#include "overview/CTodayPage.h"
#include "platform/ResourceIds.h"
#include "shell/StartedMain.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

// Has to name the same file as WriteGoals, because the tests look here for its existence, its size
// and leftovers.
QString GoalsPath(test::UiEnv& u) {
    return QDir(u.dataDir()).filePath("goals.dat");
}

TEST(GoalList, ReadsBackWhatItWroteAndAMissingFileIsNoGoals) {
    test::UiEnv u;
    const Folders& folders = u.env().folders;
    EXPECT_EQ(ReadGoals(folders), "");
    // The texts cover a Windows line end that must not be changed, an empty text, characters
    // outside ASCII and a long text. The long one comes last because the size check below relies
    // on it.
    for (const QString& text : {QString("Run a 10k\r\nBench 225"), QString(),
                                QString::fromUtf8("Über 5 kg — ♥"), QString(5000, QChar('x'))}) {
        ASSERT_TRUE(WriteGoals(folders, text));
        EXPECT_EQ(ReadGoals(folders), text);
    }
    EXPECT_TRUE(QFile::exists(GoalsPath(u)));
    // 5000 letters make 5000 bytes: the file holds the text alone, with no header and no closing
    // zero.
    EXPECT_EQ(QFile(GoalsPath(u)).size(), 5000);
}

// What is saved is read back: the largest text fits both ways, one byte more is refused by
// the save and the old file stays.
TEST(GoalList, SaveAndLoadShareOneLimit) {
    test::UiEnv u;
    const Folders& folders = u.env().folders;
    const QString largest(kMaxGoalsBytes, QChar('g'));
    ASSERT_TRUE(WriteGoals(folders, largest));
    EXPECT_EQ(ReadGoals(folders), largest);
    // The limit counts bytes, not characters. The second text is letters of two UTF-8 bytes each:
    // were the limit 100, its 51 characters would need 102 bytes and be refused, though it is far
    // shorter than the first.
    for (const QString& over : {largest + "g", QString(kMaxGoalsBytes / 2 + 1, QChar(0xE9))}) {
        EXPECT_FALSE(CGoalList::Fits(over));
        EXPECT_FALSE(WriteGoals(folders, over));
        EXPECT_EQ(ReadGoals(folders), largest);
    }
}

TEST(GoalList, AFailedWriteLeavesWhatWasThere) {
    test::UiEnv u;
    // The file's place is taken by a folder: nothing is written, nothing is reported.
    ASSERT_TRUE(QDir().mkpath(GoalsPath(u) + "/keep"));
    EXPECT_FALSE(WriteGoals(u.env().folders, "New goals"));
    EXPECT_TRUE(QDir(GoalsPath(u) + "/keep").exists());
    // A folder in the file's place reads as no goals, just like a missing file.
    EXPECT_EQ(ReadGoals(u.env().folders), "");
    // The pattern would also catch a temporary file named after goals.dat, so this shows that the
    // failed write left none behind.
    EXPECT_EQ(QDir(u.dataDir()).entryList({"goals.dat*"}, QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"goals.dat"});

    // A data folder that is not there: the goals already written elsewhere stay.
    Folders gone = u.env().folders;
    gone.data = u.dataDir() + "/missing/deeper";
    // A plain file takes the name "missing", so the folder "missing/deeper" cannot be created and
    // the write must fail.
    QFile blocker(u.dataDir() + "/missing");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(WriteGoals(gone, "x"));
}

TEST(GoalsCommand, OkWritesTheTextCancelKeepsTheOldOneForEveryUser) {
    test::UiEnv u;
    test::StartedMain s(u);
    ASSERT_TRUE(WriteGoals(u.env().folders, "Old goals"));

    // Queued first, run when the command opens the dialog. The edit before PressCancel makes sure
    // that Cancel has something to throw away.
    u.host().Expect<CGoalsDlg>([](CGoalsDlg& d) {
        EXPECT_EQ(d.GoalsEdit()->toPlainText(), "Old goals");
        EXPECT_EQ(d.GoalsEdit()->objectName(), "1008");
        d.GoalsEdit()->setPlainText("Edited, then cancelled");
        d.PressCancel();
    });
    s.main.OnCommand(ids::kCmdGoals);
    EXPECT_EQ(ReadGoals(u.env().folders), "Old goals");

    u.host().Expect<CGoalsDlg>([](CGoalsDlg& d) {
        // Enter makes a new line and does not end the dialog.
        d.GoalsEdit()->setFocus();
        // Without this the cursor would stand at the start of the text, and the new line would
        // come before "Old goals".
        d.GoalsEdit()->moveCursor(QTextCursor::End);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(d.GoalsEdit(), &enter);
        EXPECT_FALSE(d.Finished());
        d.GoalsEdit()->insertPlainText("Squat 300");
        d.OkButton()->click();
    });
    s.main.OnCommand(ids::kCmdGoals);
    // The Enter key reads back as a single "\n": the dialog's text is saved as the edit box gives
    // it.
    EXPECT_EQ(ReadGoals(u.env().folders), "Old goals\nSquat 300");

    // Another user sees and edits the same goals.
    s.main.ChangeUser("Ann");
    u.host().Expect<CGoalsDlg>([](CGoalsDlg& d) {
        EXPECT_EQ(d.GoalsEdit()->toPlainText(), "Old goals\nSquat 300");
        // OK on an emptied box writes an empty file instead of deleting it, which the check for
        // the file afterwards confirms.
        d.GoalsEdit()->setPlainText("");
        d.PressOk();
    });
    s.main.OnCommand(ids::kCmdGoals);
    EXPECT_EQ(ReadGoals(u.env().folders), "");
    EXPECT_TRUE(QFile::exists(GoalsPath(u)));
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST(GoalsCommand, TheMenuStartsFromTheTextTheTodayPageLastShowed) {
    test::UiEnv u;
    test::StartedMain s(u);
    ASSERT_TRUE(WriteGoals(u.env().folders, "Shown goals"));
    s.main.TodayPage()->grab();  // paints the page, which reads the file
    // Changed behind the page's back: the page still shows the old text.
    ASSERT_TRUE(WriteGoals(u.env().folders, "Changed unseen"));

    // The dialog gets the page's text and not the file's, so what the user edits is what was on
    // the screen.
    u.host().Expect<CGoalsDlg>([](CGoalsDlg& d) {
        EXPECT_EQ(d.GoalsEdit()->toPlainText(), "Shown goals");
        d.PressCancel();
    });
    s.main.OnCommand(ids::kCmdGoals);
    EXPECT_TRUE(u.host().AllAnswered());
    // Cancel writes nothing: the file keeps what it holds.
    EXPECT_EQ(ReadGoals(u.env().folders), "Changed unseen");
}

// Nothing runs the dialog here, so InitDialog is called by hand before it is shown. Hiding it
// afterwards lets the same dialog be grabbed again.
QImage Grab(CDialogBase& d) {
    d.InitDialog();
    d.show();
    QApplication::processEvents();
    QImage image = d.grab().toImage();
    d.hide();
    return image;
}

// Dark means a grey value under 100 of 255. QRect's right and bottom are the last pixels inside,
// so both loops include them.
bool HasDarkPixel(const QImage& image, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

// The ending of the name picks the picture format, and an existing file is replaced. A failed save
// ends only this helper, not the calling test.
void SavePicture(const QString& folder, const QString& name, QSize size, QColor colour) {
    QDir().mkpath(folder);
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    ASSERT_TRUE(picture.save(QDir(folder).filePath(name)));
}

TEST(PhotoView, ShowsTheHintWithoutAPictureAndOnlyThePictureWithOne) {
    test::UiEnv u;
    EXPECT_TRUE(CPhotoDlg::kHint.endsWith("photo! "));
    {
        CPhotoDlg photo(u.env(), nullptr);
        // With no picture in either folder the hint is drawn in its own rectangle, and the top 95
        // rows stay free of text.
        const QImage shown = Grab(photo);
        EXPECT_TRUE(HasDarkPixel(shown, CPhotoDlg::HintRect()));
        EXPECT_FALSE(HasDarkPixel(shown, QRect(0, 0, 240, 95)));
    }
    // Beside the program, then a picture of the user's own in the data folder, which wins.
    // Light pictures, so that any hint text on them would show as dark pixels.
    SavePicture(u.env().folders.program, "picture.jpg", QSize(240, 290), QColor(250, 220, 40));
    {
        CPhotoDlg photo(u.env(), nullptr);
        const QImage shown = Grab(photo);
        // JPEG does not keep colours exactly, so yellow is told by much red and little blue. The
        // picture in the data folder has these the other way round, which shows which file was
        // used.
        EXPECT_GT(qRed(shown.pixel(120, 150)), 200);
        EXPECT_LT(qBlue(shown.pixel(120, 150)), 100);
        EXPECT_FALSE(HasDarkPixel(shown, CPhotoDlg::HintRect()));
    }
    SavePicture(u.dataDir(), "picture.jpg", QSize(240, 290), QColor(40, 200, 250));
    {
        CPhotoDlg photo(u.env(), nullptr);
        const QImage shown = Grab(photo);
        EXPECT_GT(qBlue(shown.pixel(120, 150)), 200);
        EXPECT_LT(qRed(shown.pixel(120, 150)), 100);
    }
    // A damaged file is no picture.
    QFile damaged(QDir(u.dataDir()).filePath("picture.jpg"));
    // Truncate drops the good picture, so the file exists under the right name but its bytes are
    // no image.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("not a jpeg");
    damaged.close();
    CImageFile file;
    EXPECT_FALSE(file.Load(damaged.fileName()));
}

TEST(GoalsAndAbout, PicturesAndTexts) {
    test::UiEnv u;
    SavePicture(u.env().folders.program, "goals.bmp", QSize(16, 16), QColor(0, 160, 0));
    {
        CGoalsDlg goals(u.env(), nullptr);
        const QImage shown = Grab(goals);
        // This pixel lies on the picture and the next one beyond its 16 x 16 pixels, so the
        // picture is drawn in its own size and not over the whole dialog.
        EXPECT_EQ(shown.pixelColor(12, 7), QColor(0, 160, 0));
        EXPECT_NE(shown.pixelColor(30, 25), QColor(0, 160, 0));
        QStringList labels;
        for (QLabel* l : goals.findChildren<QLabel*>())
            labels << l->text();
        // One label in all: the picture is painted by the dialog, since a label holding it would
        // add an empty text here.
        EXPECT_EQ(labels,
                  QStringList{"Enter your goals in the box below, and click OK when done."});
        EXPECT_EQ(goals.CancelButton()->objectName(), "1002");
        EXPECT_EQ(goals.OkButton()->objectName(), "1003");
    }
    CAboutDlg about(u.env(), nullptr);
    EXPECT_EQ(about.windowTitle(), "Zelmora");
    EXPECT_EQ(about.findChild<QLabel*>("name")->text(), "Zelmora");
    EXPECT_EQ(about.findChild<QLabel*>("version")->text(), "v. 2.11");
    const QLabel* logo = about.findChild<QLabel*>("170");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(32, 35));
    EXPECT_GT(logo->x(), about.width() / 2);
    EXPECT_FALSE(logo->pixmap().isNull());
}

TEST(GoalsAndAbout, APictureReplacedWhileTheProgramRunsIsDrawnAnewAtTheNextPaint) {
    // A picture is decoded once and kept: the copy kept must not outlive the file it came from,
    // even one of the same size (a bitmap of the same dimensions).
    test::UiEnv u;
    const QString path = QDir(u.env().folders.program).filePath("goals.bmp");
    SavePicture(u.env().folders.program, "goals.bmp", QSize(16, 16), QColor(0, 160, 0));
    CGoalsDlg goals(u.env(), nullptr);
    EXPECT_EQ(Grab(goals).pixelColor(12, 7), QColor(0, 160, 0));
    const qint64 size = QFileInfo(path).size();
    SavePicture(u.env().folders.program, "goals.bmp", QSize(16, 16), QColor(160, 0, 0));
    // Guards the test itself: with equal sizes, only the file's time or its content can reveal the
    // replacement.
    ASSERT_EQ(QFileInfo(path).size(), size);
    // Later than the first, whatever the file system's clock granularity.
    QFile file(path);
    // ReadWrite leaves the content alone, where WriteOnly would empty the file before its time is
    // set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                 QFileDevice::FileModificationTime));
    file.close();
    // The same dialog object paints again, so a picture it had kept from the first paint would
    // still be green.
    EXPECT_EQ(Grab(goals).pixelColor(12, 7), QColor(160, 0, 0));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(MenuDialogs, AboutAndViewPhotoOpenTheirDialogsAndChangeNothing) {
    test::UiEnv u;
    test::StartedMain s(u);
    // One answer for each of the two dialogs, queued before the commands that open them.
    u.host().ExpectOk();
    u.host().ExpectOk();
    s.main.OnCommand(ids::kCmdAbout);
    s.main.OnCommand(ids::kCmdViewPhoto);
    // Only the last two names are compared, so dialogs that were recorded earlier do not matter.
    EXPECT_EQ(u.host().dialogs.mid(u.host().dialogs.size() - 2),
              (QStringList{"CAboutDlg", "CPhotoDlg"}));
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_TRUE(u.host().messages.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(u.dataDir()).filePath("goals.dat")));
    EXPECT_FALSE(s.main.Finished());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(ImageFile, DrawsBmpAndJpgAtNaturalSizeOrStretched) {
    QTemporaryDir dir;
    for (const char* name : {"p.bmp", "p.jpg"}) {
        SCOPED_TRACE(name);
        QImage source(10, 8, QImage::Format_RGB32);
        source.fill(QColor(255, 255, 0));
        const QString path = dir.filePath(name);
        ASSERT_TRUE(source.save(path));
        CImageFile file;
        ASSERT_TRUE(file.Load(path));
        EXPECT_EQ(QSize(file.Width(), file.Height()), QSize(10, 8));
        QImage canvas(40, 40, QImage::Format_RGB32);
        canvas.fill(Qt::black);
        {
            QPainter p(&canvas);
            // At natural size 10 x 8 pixels from (2,3) cover x 2 to 11 and y 3 to 10, so (11,10)
            // is the last pixel painted and (12,11) is still black. The stretched copy covers 20
            // to 39 and 20 to 35.
            file.Draw(p, 2, 3);
            file.Draw(p, 20, 20, 20, 16);
        }
        EXPECT_GT(qRed(canvas.pixel(2, 3)), 200);
        EXPECT_GT(qRed(canvas.pixel(11, 10)), 200);
        EXPECT_EQ(qRed(canvas.pixel(12, 11)), 0);
        EXPECT_GT(qRed(canvas.pixel(39, 35)), 200);  // stretched to 20 x 16
        // A failed load also drops the picture held until then, so an old image cannot be drawn
        // under a new name.
        EXPECT_FALSE(file.Load(dir.filePath("missing.bmp")));
        EXPECT_FALSE(file.IsLoaded());
    }
}

}  // namespace
}  // namespace zel
