/*
 * Tests the month calendar at two levels. The painter tests fill a CalendarView by hand, paint it
 * into an image and read single pixels back, with no store or dialog involved. The page tests
 * bring up the main dialog on a test store with a fixed clock, write finished workouts into that
 * store, tap the pixel centre of a day, and then look at which page was given the date and which
 * tab is current. Both levels rely on CalendarPainter::CellRect, for the pixels to sample in one
 * and the points to tap in the other.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QTabBar>

#include "aerobic/CAerobicPage.h"
#include "overview/CCalendarPage.h"
#include "overview/CSelectWorkoutDlg.h"
#include "overview/CalendarPainter.h"
#include "overview/OverviewTestData.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "strength/CLowerBodyPage.h"
#include "strength/CUpperBodyPage.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

using test::UiEnv;

// The clock of UiEnv: 2026-03-14 09:30. March 2026 begins on a Sunday.
const QDate kToday(2026, 3, 14);

// Compares whole dates because the grid runs on into the next month: with March 2026 shown, 1
// March is cell 0 and 1 April is cell 31. Gives -1 for a day the grid does not hold.
int IndexOf(const CalendarMonth& cells, const QDate& day) {
    for (int i = 0; i < kCalendarCells; ++i)
        if (cells[i].date == day)
            return i;
    return -1;
}

// Equal channels alone would also accept the black outline and the white background, so the range
// 61 to 229 shuts both out.
bool IsGrey(QColor c) {
    return c.red() == c.green() && c.green() == c.blue() && c.red() > 60 && c.red() < 230;
}

TEST(CalendarPainter, CellsHeaderIconsAndMinutesAtTheirPixels) {
    CalendarView view;
    view.year = 2026;
    view.month = 3;
    view.today = kToday;
    const QDate first = FirstCellDate(2026, 3);
    for (int i = 0; i < kCalendarCells; ++i)
        view.cells[i].date = first.addDays(i);
    const int heart = IndexOf(view.cells, QDate(2026, 3, 2));
    view.cells[heart].aerobic = true;
    view.cells[heart].count = 1;
    view.cells[heart].minutes = 45;
    // 2 April is cell 32, a day of the neighbouring month. It gets a count but no minutes, which
    // the check for red text further down depends on.
    const int greyHeart = IndexOf(view.cells, QDate(2026, 4, 2));
    view.cells[greyHeart].aerobic = true;
    view.cells[greyHeart].count = 1;
    const int todayCell = IndexOf(view.cells, kToday);
    ASSERT_EQ(IndexOf(view.cells, QDate(2026, 3, 1)), 0);  // a Sunday starts in the first cell

    QImage image(240, 260, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled first; white is then also what an
    // unpainted spot reads as.
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before pixels
        // are read.
        QPainter p(&image);
        CalendarPainter().Paint(p, view);
    }
    EXPECT_EQ(image.pixelColor(3, 20), CalendarPainter::kHeaderColour);
    EXPECT_EQ(image.pixelColor(237, 29), CalendarPainter::kHeaderColour);
    const QRect t = CalendarPainter::CellRect(todayCell);
    // 14 March is cell 13: column 6 of row 1, with cells 34 by 36 pixels and the grid starting at
    // (1, 31).
    EXPECT_EQ(t, QRect(1 + 34 * 6, 31 + 36 * 1, 34, 36));
    EXPECT_EQ(image.pixelColor(t.left(), t.top()), QColor(Qt::black));  // the outline
    // Two pixels in from the bottom left corner is inside the outline and left of the icon, which
    // starts at left + 9, so this spot shows the plain fill.
    EXPECT_EQ(image.pixelColor(t.left() + 2, t.bottom() - 2), CalendarPainter::kTodayColour);
    const QRect w = CalendarPainter::CellRect(heart);
    EXPECT_EQ(image.pixelColor(w.left() + 2, w.bottom() - 2), QColor(Qt::white));
    const QRect g = CalendarPainter::CellRect(greyHeart);
    EXPECT_EQ(image.pixelColor(g.left() + 2, g.bottom() - 2), CalendarPainter::kNeighbourColour);

    // The heart at (left + 9, top + 10): red in the shown month, grey in the next.
    const QColor red = image.pixelColor(w.left() + 9 + 8, w.top() + 10 + 8);
    EXPECT_GT(red.red(), 180);
    EXPECT_LT(red.green(), 80);
    EXPECT_TRUE(IsGrey(image.pixelColor(g.left() + 9 + 8, g.top() + 10 + 8)));
    // Nothing of an icon left of left + 9.
    EXPECT_EQ(image.pixelColor(w.left() + 8, w.top() + 18), QColor(Qt::white));

    // The minutes in red under the icon; none in a cell without minutes.
    auto redBelowIcon = [&](const QRect& r) {
        // Starts 27 pixels down, below the icon's sample point, and leaves out the outline on both
        // sides. The low green and blue limits keep white and yellow fills from counting as red.
        for (int y = r.top() + 27; y < r.bottom(); ++y)
            for (int x = r.left() + 1; x < r.right(); ++x)
                if (const QColor c = image.pixelColor(x, y);
                    c.red() > 200 && c.green() < 100 && c.blue() < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(redBelowIcon(w));
    EXPECT_FALSE(redBelowIcon(g));
    EXPECT_FALSE(redBelowIcon(t));
    // The title at the top left.
    EXPECT_EQ(CalendarPainter::MonthTitle(2026, 3), "March 2026");
    // Glyph shapes differ between fonts, so one dark pixel anywhere in the title's area is enough.
    bool ink = false;
    for (int x = 8; x < 60 && !ink; ++x)
        for (int y = 1; y < 16 && !ink; ++y)
            ink = image.pixelColor(x, y).red() < 90;
    EXPECT_TRUE(ink);
}

// Only today's own cell is yellow, not a day of the next month with the same number.
TEST(CalendarPainter, OnlyTodaysCellIsYellow) {
    CalendarView view;
    view.year = 2026;
    view.month = 3;
    // Today is the 1st, because day number 1 appears twice in this grid, in cell 0 and in cell 31.
    view.today = QDate(2026, 3, 1);
    const QDate first = FirstCellDate(2026, 3);
    for (int i = 0; i < kCalendarCells; ++i)
        view.cells[i].date = first.addDays(i);
    QImage image(240, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        CalendarPainter().Paint(p, view);
    }
    auto fillOf = [&](const QDate& day) {
        const QRect r = CalendarPainter::CellRect(IndexOf(view.cells, day));
        return image.pixelColor(r.left() + 2, r.bottom() - 2);
    };
    EXPECT_EQ(fillOf(QDate(2026, 3, 1)), CalendarPainter::kTodayColour);
    EXPECT_EQ(fillOf(QDate(2026, 4, 1)), CalendarPainter::kNeighbourColour);
    EXPECT_EQ(fillOf(QDate(2026, 3, 2)), QColor(Qt::white));
}

// A day with both strength kinds gets the dumbbell, and aerobic together with strength gets the
// mixed icon. The second argument tells whether the cell belongs to the shown month; the dumbbell
// is the one icon here whose name is the same for both.
TEST(CalendarPainter, OneIconPerDayByTheKindsDone) {
    struct Case {
        bool upper, lower, aerobic;
        const char* shown;
        const char* neighbour;
    } cases[] = {
        {false, false, true, "cal_heart", "cal_heart_grey"},
        {true, false, false, "cal_upper", "cal_upper_grey"},
        {false, true, false, "cal_legs", "cal_legs_grey"},
        {true, true, false, "cal_dumbbell", "cal_dumbbell"},
        {true, false, true, "cal_mixed", "cal_mixed_grey"},
        {true, true, true, "cal_mixed", "cal_mixed_grey"},
        {false, false, false, "", ""},
    };
    for (const Case& c : cases) {
        CalendarCell cell;
        cell.upper = c.upper;
        cell.lower = c.lower;
        cell.aerobic = c.aerobic;
        EXPECT_EQ(CalendarPainter::IconName(cell, true), c.shown);
        EXPECT_EQ(CalendarPainter::IconName(cell, false), c.neighbour);
    }
}

// The main dialog on a test environment. The environment is declared before the dialog built from
// it, so it is also destroyed after it.
class CalendarPageTest : public ::testing::Test {
protected:
    CalendarPageTest() {
        u.registry().SetDword("DontShow", 1);
        // The answer has to be queued before InitDialog, which runs with the start-up dialog
        // already expected.
        u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
        main.InitDialog();
    }
    // Runs while the environment still exists, and fails a test whose announced dialogs did not
    // all appear.
    ~CalendarPageTest() override { EXPECT_TRUE(u.host().AllAnswered()); }
    CCalendarPage& calendar() { return *main.CalendarPage(); }
    // The day must lie in the month grid shown at the moment of the call, so work the point out
    // before anything changes the month. A missing day is reported with EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
    QPoint CentreOf(const QDate& day) {
        const int i = IndexOf(calendar().View().cells, day);
        EXPECT_GE(i, 0);
        return CalendarPainter::CellRect(i).center();
    }
    // Controls carry their numeric id as object name. The result is null when there is no such
    // button, so assert on it before clicking.
    QAbstractButton* Button(int id) {
        return calendar().findChild<QAbstractButton*>(QString::number(id));
    }

    UiEnv u;
    CurrentUser user;
    CMainDlg main{u.env()};
};

TEST_F(CalendarPageTest, MonthButtonsStepAcrossTheYearAndBack) {
    EXPECT_EQ(std::pair(calendar().ShownYear(), calendar().ShownMonth()), std::pair(2026, 3));
    for (int id :
         {CCalendarPage::kCtlPrevious, CCalendarPage::kCtlCurrent, CCalendarPage::kCtlNext}) {
        ASSERT_TRUE(Button(id)) << id;
    }
    // Left to right at the top right: previous, current, next.
    EXPECT_LT(Button(CCalendarPage::kCtlPrevious)->x(), Button(CCalendarPage::kCtlCurrent)->x());
    EXPECT_LT(Button(CCalendarPage::kCtlCurrent)->x(), Button(CCalendarPage::kCtlNext)->x());
    EXPECT_LE(Button(CCalendarPage::kCtlNext)->geometry().right(), 239);
    EXPECT_LE(Button(CCalendarPage::kCtlNext)->geometry().bottom(), 16);  // above the header
    // December makes the next step cross the year, to January 2027, and the step back has to
    // restore 2026 as well. Current then returns to March 2026, the month of the test clock, not
    // to the date given here.
    calendar().SetPageDate(QDate(2026, 12, 5));
    Button(CCalendarPage::kCtlNext)->click();
    EXPECT_EQ(std::pair(calendar().ShownYear(), calendar().ShownMonth()), std::pair(2027, 1));
    Button(CCalendarPage::kCtlPrevious)->click();
    EXPECT_EQ(std::pair(calendar().ShownYear(), calendar().ShownMonth()), std::pair(2026, 12));
    Button(CCalendarPage::kCtlCurrent)->click();
    EXPECT_EQ(std::pair(calendar().ShownYear(), calendar().ShownMonth()), std::pair(2026, 3));
}

TEST_F(CalendarPageTest, TapOnAGreyNextMonthAerobicDayMovesOnlyTheAerobicPage) {
    const QDate april(2026, 4, 3);
    test::CompleteAerobic(u.store(), user, april, {{30, 1}});
    // Gives the upper body page a known date, so that its staying put can be told from its having
    // none.
    main.SetUpperDate(kToday);
    calendar().Tap(CentreOf(april));
    EXPECT_EQ(main.AerobicPage()->GivenDate(), april);
    EXPECT_EQ(main.UpperBodyPage()->GivenDate(), kToday);
    EXPECT_EQ(main.TabStrip()->currentIndex(), static_cast<int>(Tab::Aerobic));
    EXPECT_EQ(std::pair(calendar().ShownYear(), calendar().ShownMonth()), std::pair(2026, 3));
}

TEST_F(CalendarPageTest, TwoKindsOfferBothAndTheChoiceOpensItsPage) {
    const QDate day(2026, 3, 10);
    test::CompleteStrength(u.store(), user, BodyRegion::Upper, day, 40);
    test::CompleteStrength(u.store(), user, BodyRegion::Lower, day, 30);
    // Two finished kinds make the tap ask which one to open. The checks inside run when the dialog
    // appears, during the Tap below.
    u.host().Expect<CSelectWorkoutDlg>([](CSelectWorkoutDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Select an exercise");
        EXPECT_EQ(d.List()->objectName(), "1028");
        EXPECT_EQ(d.ShownItems(), (QStringList{"Lower Body", "Upper Body"}));
        EXPECT_TRUE(d.Select("Lower Body"));
        d.PressOk();
    });
    calendar().Tap(CentreOf(day));
    EXPECT_EQ(main.LowerBodyPage()->GivenDate(), day);
    EXPECT_EQ(main.UpperBodyPage()->GivenDate(), QDate());
    EXPECT_EQ(main.TabStrip()->currentIndex(), static_cast<int>(Tab::LowerBody));

    // Cancel, or OK with nothing selected: nothing moves.
    main.SelectTab(static_cast<int>(Tab::Calendar));
    // Answers are used up in the order queued: the first tap is cancelled, the second gets OK
    // without a selection.
    u.host().ExpectCancel();
    u.host().ExpectOk();
    calendar().Tap(CentreOf(day));
    calendar().Tap(CentreOf(day));
    EXPECT_EQ(main.TabStrip()->currentIndex(), static_cast<int>(Tab::Calendar));

    // With CkDate 1 every page goes to the day, and the calendar to its month.
    u.registry().SetDword("CkDate", 1);
    const QDate april(2026, 4, 2);
    // One kind is finished on this day, so no choice is expected, yet the pages of the other kinds
    // must take the date too.
    test::CompleteStrength(u.store(), user, BodyRegion::Upper, april, 40);
    calendar().Tap(CentreOf(april));
    for (Tab tab : {Tab::UpperBody, Tab::LowerBody, Tab::Aerobic, Tab::Food})
        EXPECT_EQ(main.Page(tab)->GivenDate(), april) << static_cast<int>(tab);
    EXPECT_EQ(calendar().ShownMonth(), 4);
    EXPECT_EQ(main.TabStrip()->currentIndex(), static_cast<int>(Tab::UpperBody));
}

TEST_F(CalendarPageTest, TapsOnEmptyDaysAndOutsideTheCellsDoNothing) {
    main.SelectTab(static_cast<int>(Tab::Calendar));
    // Tap reports whether a cell was hit, not whether something opened: an empty day gives true
    // and still leaves the tab alone.
    EXPECT_TRUE(calendar().Tap(CentreOf(QDate(2026, 3, 20))));
    EXPECT_FALSE(calendar().Tap(QPoint(100, 20)));   // the header
    EXPECT_FALSE(calendar().Tap(QPoint(100, 250)));  // below the grid
    EXPECT_EQ(main.TabStrip()->currentIndex(), static_cast<int>(Tab::Calendar));
}

}  // namespace
}  // namespace zel
