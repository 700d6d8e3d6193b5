/*
 * Checks the Today page from its drawing up to the whole main window. The painter tests draw into
 * an image and look at single pixels or small areas. The page tests prepare a UiEnv with registry,
 * clock and store, start the main window through Started, and then read the page's view or tap on
 * it. Dialogs are answered by handlers given to the host beforehand, so each handler has to be
 * registered before the step that opens its dialog.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabBar>

#include "daily/FoodRecords.h"
#include "dialogs/CConfirmDlg.h"
#include "dialogs/CGoalList.h"
#include "dialogs/CGoalsDlg.h"
#include "dialogs/HelpText.h"
#include "overview/CTodayPage.h"
#include "overview/EarlierData.h"
#include "overview/OverviewTestData.h"
#include "overview/TodayPainter.h"
#include "platform/Pictures.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "store/StoreDatabase.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

using test::UiEnv;

// The clock of UiEnv: 2026-03-14 09:30.
const QDate kToday(2026, 3, 14);

// Starts the main window as the program does; `notices` answers the release notes when they
// come (DontShow not 1).
struct Started {
    // The window is built first, but its dialogs come up in InitDialog, so the handlers are
    // registered in between. The start dialog is closed by firing its timer. Without a handler for
    // the notes, the test expects no release notes, which needs DontShow at 1.
    explicit Started(UiEnv& u, std::function<void(CConfirmDlg&)> notes = nullptr) : main(u.env()) {
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        if (notes)
            u.host().Expect<CConfirmDlg>(notes);
        main.InitDialog();
    }
    CTodayPage& today() { return *main.TodayPage(); }
    CMainDlg main;
};

// Builds the upper body database under its earlier name, with the seed record first and then the
// given ones, so that a start of the program finds data to convert. The ASSERTs leave only this
// helper when they fail.
void EarlierUpperBody(RecordStore& store, std::initializer_list<StoreRecord> records) {
    ASSERT_TRUE(StoreDatabase::Create(store, kEarlierUpperBody, kDatabaseType, PropKind::FileTime,
                                      kDayKeyIdent));
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(kEarlierUpperBody));
    ASSERT_TRUE(db.AddRecord(SeedRecord()));
    for (const StoreRecord& r : records) {
        ASSERT_TRUE(db.AddRecord(r));
    }
}

void WritePicture(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
}

// Asks whether some pixel of the area passes the test, so text can be checked without knowing the
// exact shape of its letters. The bounds are inclusive because QRect::bottom() and right() name
// the last row and column inside.
bool AnyPixel(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                return true;
    return false;
}

// The limits leave room for smoothed letter edges, whose colours lie between that of the text and
// that of its ground.
bool IsWhite(QColor c) {
    return c.red() > 200 && c.green() > 200 && c.blue() > 200;
}
bool IsDark(QColor c) {
    return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

TEST(TodayPainter, BandHeadingsPicturesAndUserLineAtTheirPixels) {
    QTemporaryDir dir;
    // Only the workout and goals pictures are there; the others draw nothing.
    WritePicture(dir.filePath("workout.bmp"), QSize(32, 32), QColor(0, 200, 0));
    // A size other than 32 by 32 shows that a picture is drawn at its own size and not stretched
    // to a common one.
    WritePicture(dir.filePath("goals.bmp"), QSize(10, 10), QColor(200, 0, 200));
    // The pictures lie in the first folder, and the third does not exist, so no picture of the
    // program can step in for the missing ones.
    const Folders folders{dir.path(), dir.path(), dir.filePath("none")};
    QImage image(240, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        TodayPainter(folders).Paint(
            p, {"Saturday, 14 March 2026", "Run, Upper Body", "Chicken, Rice", "Ann"});
    }
    const QColor blue(0, 0, 255);
    // The band: 25 pixels wide along y 40, across the page.
    for (int x : {0, 239}) {
        for (int y : {28, 40, 52}) {
            EXPECT_EQ(image.pixelColor(x, y), blue) << x << "," << y;
        }
    }
    // 25 pixels centred on y 40 cover 28 to 52, so 27 and 53 are the first rows outside the band.
    EXPECT_EQ(image.pixelColor(0, 27), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(0, 53), QColor(Qt::white));
    // The date in white on the band, centred: nothing of it at the far left.
    EXPECT_TRUE(AnyPixel(image, QRect(60, 40, 120, 12), IsWhite));
    EXPECT_FALSE(AnyPixel(image, QRect(0, 40, 20, 12), IsWhite));
    // The user line, white and right-aligned in the top 30 pixels.
    EXPECT_TRUE(AnyPixel(image, QRect(180, 0, 60, 14), IsWhite));
    EXPECT_FALSE(AnyPixel(image, QRect(0, 0, 100, 14), [](QColor c) { return c != Qt::white; }));
    // The headings and texts, black right of the pictures.
    EXPECT_TRUE(AnyPixel(image, QRect(44, 60, 60, 14), IsDark));   // "Today's workout:"
    EXPECT_TRUE(AnyPixel(image, QRect(44, 75, 60, 14), IsDark));   // the summary
    EXPECT_TRUE(AnyPixel(image, QRect(44, 105, 60, 14), IsDark));  // "My next meal:"
    EXPECT_TRUE(AnyPixel(image, QRect(44, 120, 60, 14), IsDark));  // the meal
    EXPECT_TRUE(AnyPixel(image, QRect(44, 150, 60, 14), IsDark));  // "My goals:"
    // The strip between the summary and the next heading stays free of text. It begins right of
    // the pictures, whose dark parts would otherwise count.
    EXPECT_FALSE(AnyPixel(image, QRect(44, 90, 190, 14), IsDark));
    // workout.bmp at (6,55), natural size; goals.bmp at (6,150); food.bmp is missing.
    EXPECT_EQ(image.pixelColor(6, 55), QColor(0, 200, 0));
    // The last pixel of the 32 by 32 picture: 6 + 31 and 55 + 31. The next one diagonally, at
    // (38,87), is already page.
    EXPECT_EQ(image.pixelColor(37, 86), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(38, 87), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(6, 150), QColor(200, 0, 200));
    // Ten pixels from (6,150) end at (15,159), so this is the first one outside the goals picture.
    EXPECT_EQ(image.pixelColor(16, 160), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(10, 110), QColor(Qt::white));
}

TEST(TodayPainter, TheProgramsOwnPicturesAreDrawnAtTheScaleAndAUsersOwnAsItIs) {
    QTemporaryDir dir;
    const QString program = dir.filePath("program"), data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(program) && QDir().mkpath(data));
    // The program's folder holds the picture files as built; the user put a food.bmp of their
    // own into the data folder.
    for (const char* name : {"today.bmp", "workout.bmp", "food.bmp", "goals.bmp"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(":/pictures/") + name, QDir(program).filePath(name)));
    // The same name now exists in both folders, and the user's file in the data folder must win
    // over the program's.
    WritePicture(QDir(data).filePath("food.bmp"), QSize(10, 10), QColor(0, 200, 0));
    const Folders folders{data, dir.filePath("documents"), program};

    constexpr int kScale = 4;
    QImage image(240 * kScale, 260 * kScale, QImage::Format_RGB32);
    // The painter keeps working in page units of 240 by 260 while the image has four times as many
    // pixels each way. Page position (6,55) is therefore pixel (24,220) in the checks below.
    image.setDevicePixelRatio(kScale);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        TodayPainter(folders).Paint(p, {"Saturday, 14 March 2026", "Run", "Eggs", "Ann"});
    }
    // workout.bmp at (6,55): the drawing itself at four times its 32 pixels, not the file
    // enlarged.
    const QImage drawn =
        RenderSvg(":/pictures/workout.svg", QSize(32, 32), kScale, Qt::white).toImage();
    // copy() counts in real pixels, so position and size are multiplied by the scale. The format
    // is matched because images of different formats do not compare equal.
    const QImage shown = image.copy(6 * kScale, 55 * kScale, 32 * kScale, 32 * kScale)
                             .convertToFormat(drawn.format());
    EXPECT_TRUE(shown == drawn) << "workout.bmp is not drawn from its drawing";
    // Each 4 by 4 block of an enlarged file has one colour; the drawing has finer edges.
    bool finer = false;
    // Compares each pixel with the top left one of its 4 by 4 block, for example x 7 with x 4. One
    // difference is enough to show that the picture was not enlarged from the file, so both loops
    // stop there.
    for (int y = 0; y < shown.height() && !finer; ++y)
        for (int x = 0; x < shown.width() && !finer; ++x)
            finer = shown.pixel(x, y) != shown.pixel(x - x % kScale, y - y % kScale);
    EXPECT_TRUE(finer);
    // The user's own food.bmp at (6,105), as it is: ten pixels of green enlarged.
    EXPECT_EQ(image.pixelColor(6 * kScale, 105 * kScale), QColor(0, 200, 0));
    // The ten green pixels cover 24 to 63 across and 420 to 459 down. This is the last of them,
    // and the next one diagonally is white.
    EXPECT_EQ(image.pixelColor(16 * kScale - 1, 115 * kScale - 1), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(16 * kScale, 115 * kScale), QColor(Qt::white));
}

TEST(TodayPage, ShowsTheSummaryTheNextMealTheGoalsAndTheUser) {
    UiEnv u;
    u.registry().SetDword("DontShow", 1);
    // Nine o'clock lies between the two meals written below, so one is over and the other is still
    // to come.
    u.clock().Set(QDateTime(kToday, QTime(9, 0)));
    CurrentUser user;
    test::AerobicDay(u.store(), user, kToday, {"Run"});
    test::RecordStrength(u.store(), user, BodyRegion::Upper, kToday, 1, "Bench Press");
    FoodRecords food(u.store(), user);
    ASSERT_TRUE(food.EnsureDatabase());
    ASSERT_EQ(food.CreateDayRecord(kToday), FoodOutcome::Done);
    ASSERT_EQ(food.AddMeal(kToday, {QTime(12, 0), "Chicken", "Rice", "Broccoli", "Tea"}),
              FoodOutcome::Done);
    // Added second but earlier in the day. At 9:00 it has passed, so the view must choose by time
    // and not by the order of adding.
    ASSERT_EQ(food.AddMeal(kToday, {QTime(8, 0), "Eggs", "Toast", "", ""}), FoodOutcome::Done);
    ASSERT_TRUE(WriteGoals(u.env().folders, "Run a 10k"));
    Started s(u);

    const TodayView view = s.today().View();
    EXPECT_EQ(view.workout, "Run, Upper Body");
    EXPECT_EQ(view.meal, "Chicken, Rice, Broccoli, Tea");
    EXPECT_EQ(view.userName, "Default");
    EXPECT_EQ(view.date, QLocale().toString(kToday, QLocale::LongFormat));
    // A meal at exactly the present time no longer counts as the next one. As both meals are over,
    // the text speaks of remaining meals.
    u.clock().Set(QDateTime(kToday, QTime(12, 0)));
    EXPECT_EQ(s.today().View().meal, "No remaining meals scheduled");
    // The following day has no food record, which gives a different text from a day whose meals
    // have passed.
    u.clock().Set(QDateTime(kToday.addDays(1), QTime(9, 0)));
    EXPECT_EQ(s.today().View().meal, "No meals planned today");
    EXPECT_EQ(s.today().View().workout, "No workout scheduled");
    // The page's workout text is the one it shows: a long summary already cut.
    const QDate busy = kToday.addDays(2);
    // The window is already open: View() follows the clock and the store at each call, so records
    // written now appear without a new start.
    test::AerobicDay(u.store(), user, busy, {"Run", "Swim"});
    test::RecordStrength(u.store(), user, BodyRegion::Upper, busy, 1, "Bench Press");
    test::RecordStrength(u.store(), user, BodyRegion::Lower, busy, 1, "Squat");
    u.clock().Set(QDateTime(busy, QTime(9, 0)));
    EXPECT_EQ(s.today().View().workout, "Run, Swim, Upper Body, Lo...");

    // The goals field: control 1008, under its heading, read-only, filled at the paint.
    QPlainTextEdit* goals = s.today().GoalsField();
    EXPECT_EQ(goals->objectName(), "1008");
    EXPECT_GE(goals->geometry().top(), 165);
    // All of its frame is in the window, above the tab strip.
    const QRect field(goals->mapTo(&s.main, QPoint(0, 0)), goals->size());
    EXPECT_LE(field.right(), s.main.width() - 1);
    EXPECT_LE(field.bottom(), s.main.TabStrip()->mapTo(&s.main, QPoint(0, 0)).y() - 1);
    EXPECT_TRUE(goals->isReadOnly());
    EXPECT_EQ(goals->focusPolicy(), Qt::NoFocus);
    // Grabbing the page forces a paint, and the paint is what fills the goals field. Without it
    // the text below might not be there yet.
    s.today().grab();
    EXPECT_EQ(goals->toPlainText(), "Run a 10k");
    EXPECT_TRUE(u.host().AllAnswered());
}

TEST(TodayPage, TapsOpenThePageOfTheSummarysFirstLetterTheFoodPageAndTheGoals) {
    struct Case {
        std::vector<const char*> aerobic;
        bool upper;
        int tab;
    } cases[] = {
        {{}, true, 1},                // "Upper Body"
        {{"Uphill Walk"}, false, 1},  // an aerobic name beginning with U
        {{"Lap Swim"}, true, 2},      // ... with L
        {{"Run"}, true, 3},           // "Run, Upper Body"
        {{}, false, 0},               // "No workout scheduled": nothing
    };
    for (const Case& c : cases) {
        // A new environment for each case, so the workouts of one case do not show up in the
        // summary of the next.
        UiEnv u;
        u.registry().SetDword("DontShow", 1);
        CurrentUser user;
        if (!c.aerobic.empty()) {
            test::AerobicDay(u.store(), user, kToday, {c.aerobic[0]});
        }
        if (c.upper) {
            test::RecordStrength(u.store(), user, BodyRegion::Upper, kToday, 1, "Bench Press");
        }
        Started s(u);
        // This point lies in the workout area and the one at y 130 in the meal area.
        s.today().Tap(QPoint(100, 80));
        EXPECT_EQ(s.main.TabStrip()->currentIndex(), c.tab) << c.tab;
        // Returns to the Today page, so that the tab found after the next tap can only come from
        // that tap.
        s.main.SelectTab(0);
        s.today().Tap(QPoint(100, 130));
        EXPECT_EQ(s.main.TabStrip()->currentIndex(), static_cast<int>(Tab::Food));
        s.main.SelectTab(0);
        s.today().Tap(QPoint(30, 45));  // in none of the areas
        EXPECT_EQ(s.main.TabStrip()->currentIndex(), 0);
    }

    UiEnv u;
    u.registry().SetDword("DontShow", 1);
    ASSERT_TRUE(WriteGoals(u.env().folders, "Old goals"));
    Started s(u);
    s.today().grab();
    // Registered before the tap, because the dialog is opened and answered while Tap() runs. The
    // handler first checks that the dialog starts from the stored goals.
    u.host().Expect<CGoalsDlg>([](CGoalsDlg& d) {
        EXPECT_EQ(d.GoalsEdit()->toPlainText(), "Old goals");
        d.GoalsEdit()->setPlainText("New goals");
        d.PressOk();
    });
    s.today().Tap(QPoint(10, 200));
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_EQ(ReadGoals(u.env().folders), "New goals");
    // A second paint must read the goals again; a field filled only once would still show the old
    // text.
    s.today().grab();
    EXPECT_EQ(s.today().GoalsField()->toPlainText(), "New goals");
}

TEST(TodayPage, FirstStartShowsTheNoticesUntilDontShowIsTicked) {
    UiEnv u;
    u.registry().SetString("SupportEmail", "help@example.net");
    // A database of this name makes the program show the message about version one data, in
    // addition to the release notes.
    ASSERT_TRUE(StoreDatabase::Create(u.store(), QStringLiteral("ZelUpperBody"), kDatabaseType,
                                      PropKind::FileTime, kDayKeyIdent));
    QString notes;
    {
        // The handler runs while the window starts and copies the text out, because the dialog is
        // gone when the checks below are made.
        Started s(u, [&](CConfirmDlg& d) {
            notes = d.Message();
            d.PressOk();  // without the tick
        });
        EXPECT_EQ(u.host().messages, QStringList{kMsgVersionOneData});
    }
    EXPECT_TRUE(
        notes.startsWith("*Zelmora 2.0 Release Notes:\n\n- For best performance, perform "
                         "a soft reset of your Pocket PC after installing Zelmora.  "
                         "Periodically, if the program seems to load slowly, a soft "
                         "reset can help.\n\n- "))
        << notes.toStdString();
    // The address of the guide and the support address are filled in from the registry, so the
    // latter had to be set before the start.
    EXPECT_TRUE(notes.contains(GuideUrl(u.registry())));
    EXPECT_TRUE(notes.contains("help@example.net"));
    EXPECT_TRUE(notes.endsWith("Best of luck in achieving your fitness goals!"));
    // OK without the tick stores nothing that would stop the notices, so the next start must show
    // them again.
    EXPECT_EQ(u.registry().GetDword("DontShow"), 0u);

    // The host collects messages across windows, so they are cleared before each new start.
    u.host().messages.clear();
    {
        Started s(u, [](CConfirmDlg& d) {
            // The check box is found by its control number, which serves as its object name.
            d.findChild<QCheckBox*>(QString::number(CConfirmDlg::kCtlDontShow))->setChecked(true);
            d.PressOk();
        });
    }
    EXPECT_EQ(u.registry().GetDword("DontShow"), 1u);
    u.host().messages.clear();
    {
        // No handler for the release notes is given here. The message list stays empty too,
        // although the test itself never removes the ZelUpperBody database.
        Started s(u);  // no notices any more
        EXPECT_TRUE(u.host().messages.isEmpty());
    }
    EXPECT_TRUE(u.host().AllAnswered());
}

TEST(TodayPage, WithDontShowTheConversionStillRunsAndMergesTodaysRecord) {
    UiEnv u;
    u.registry().SetDword("DontShow", 1);
    // The earlier record holds today's key, the completed mark and the exercise of one set, enough
    // for the summary to name the region after the conversion.
    StoreRecord day;
    day.AddProp(DayKeyProp(kToday));
    day.AddProp(StoreProperty::MakeInt32(kIdCompleted, 1));
    day.AddProp(StoreProperty::MakeText(SetFieldIdent(1, 1, SetField::Exercise), "Bench Press"));
    EarlierUpperBody(u.store(), {day});
    ASSERT_TRUE(StoreDatabase::Create(u.store(), kEarlierLowerBody, kDatabaseType,
                                      PropKind::FileTime, kDayKeyIdent));
    {
        // The scope closes this handle before the window starts, as the conversion removes both
        // earlier databases.
        StoreDatabase lower(u.store());
        ASSERT_TRUE(lower.Open(kEarlierLowerBody));
        ASSERT_TRUE(lower.AddRecord(SeedRecord()));
    }
    Started s(u);
    EXPECT_EQ(u.host().messages, (QStringList{kMsgImportingEarlier, kMsgFinishedImporting}));
    EXPECT_FALSE(StoreDatabase::Exists(u.store(), kEarlierUpperBody));
    EXPECT_FALSE(StoreDatabase::Exists(u.store(), kEarlierLowerBody));
    // One record of today in database A: the page's own, with the converted properties.
    StoreDatabase a(u.store());
    ASSERT_TRUE(a.Open("Zel2AUpperBody"));
    // Neither the seed record nor a second record for today may come over, so exactly one remains.
    EXPECT_EQ(a.RecordCount(), 1);
    // Comes from the converted set, as the test writes no workout into the new databases itself.
    EXPECT_EQ(s.today().View().workout, "Upper Body");
    EXPECT_TRUE(u.host().AllAnswered());
}

}  // namespace
}  // namespace zel
