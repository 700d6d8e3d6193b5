/*
 * Checks the texts and numbers that the overview takes from stored workouts: the one-line summary
 * of a day, its cut form, the tab a text leads to, and the cells of a calendar month. The store
 * tests write days through the builders in OverviewTestData.h and read them back with
 * WorkoutSummary or ReadCalendarMonth over the same store and user. Each fixture test begins with
 * its own TempStore, but records written within one test add up, so the order of its steps
 * matters.
 */
#include "overview/OverviewRecords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "aerobic/AerobicRecords.h"
#include "overview/OverviewTestData.h"
#include "store/CurrentUser.h"
#include "strength/StrengthTestData.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::CompleteAerobic;
using test::CompleteStrength;
using test::RecordStrength;

const QDate kDay(2026, 3, 14);

class OverviewRecordsTest : public ::testing::Test {
protected:
    RecordStore& store() { return temp_.store(); }
    QString Summary(const QDate& day = kDay) { return WorkoutSummary(store(), user_, day); }
    CalendarMonth Month(int year, int month, bool separate = false) {
        return ReadCalendarMonth(store(), user_, year, month, separate);
    }
    // Searches by date instead of computing an index, so a test need not know where the grid
    // begins. A date outside the grid fails the test but still returns the first cell, which lets
    // the caller run on.
    CalendarCell CellOf(const CalendarMonth& m, const QDate& d) {
        for (const CalendarCell& c : m) {
            if (c.date == d)
                return c;
        }
        ADD_FAILURE() << "no cell for " << d.toString(Qt::ISODate).toStdString();
        return m[0];
    }

    test::TempStore temp_;
    CurrentUser user_;
};

TEST_F(OverviewRecordsTest, SummaryNamesAerobicExercisesThenTheStrengthRegions) {
    EXPECT_EQ(Summary(), kNoWorkoutScheduled);  // no databases at all
    test::AerobicDay(store(), user_, kDay, {"Run"});
    EXPECT_EQ(Summary(), "Run");
    RecordStrength(store(), user_, BodyRegion::Upper, kDay, 1, "Bench Press");
    EXPECT_EQ(Summary(), "Run, Upper Body");
    RecordStrength(store(), user_, BodyRegion::Lower, kDay, 1, "Squat");
    EXPECT_EQ(Summary(), "Run, Upper Body, Lower Body");
    // Writes the same day again from slot 1, so Run keeps its place and slots 2 and 3 are new. The
    // unnamed exercise in slot 2 must leave no gap such as "Run, , Swim".
    test::AerobicDay(store(), user_, kDay, {"Run", "", "Swim"});
    EXPECT_EQ(Summary(), "Run, Swim, Upper Body, Lower Body");
    EXPECT_EQ(Summary(kDay.addDays(1)), kNoWorkoutScheduled);

    RecordStrength(store(), user_, BodyRegion::Lower, kDay.addDays(1), 1, "Leg Press");
    EXPECT_EQ(Summary(kDay.addDays(1)), "Lower Body");
    // Sets only in database B (no set in the first body part) are not mentioned.
    RecordStrength(store(), user_, BodyRegion::Lower, kDay.addDays(2), 3, "Calf Raise");
    EXPECT_EQ(Summary(kDay.addDays(2)), kNoWorkoutScheduled);
}

TEST(OverviewTextTest, SummaryCutAndTapRouting) {
    EXPECT_EQ(CutSummary("Run, Upper Body"), "Run, Upper Body");
    EXPECT_EQ(CutSummary("1234567890123456789012345"), "1234567890123456789012345");
    // "Run, Swim, Upper Body, " is 23 characters, so a limit of 25 leaves "Lo" of the last region
    // before the dots. The case above has exactly 25 characters and stays whole.
    EXPECT_EQ(CutSummary("Run, Swim, Upper Body, Lower Body"), "Run, Swim, Upper Body, Lo...");
    // Whole characters: a runner outside the Basic Multilingual Plane is two UTF-16 halves, an
    // accent may follow its letter as a character of its own.
    const QString runner = QString::fromUtf8("\xF0\x9F\x8F\x83");
    const QString e = QStringLiteral("e\u0301");
    // With 24 letters in front, the runner or the accented e is character 25 and must survive
    // whole. Counted in UTF-16 units, a24 + runner is already 26 long and would be split or cut.
    // The last row keeps 12 letters and 13 of 14 runners, again 25 characters.
    const QString a24(24, QLatin1Char('a'));
    const struct {
        QString summary, shown;
    } whole[] = {
        {a24 + runner + "b", a24 + runner + "..."},
        {a24 + runner, a24 + runner},
        {a24 + e + "b", a24 + e + "..."},
        {QString(12, QLatin1Char('a')) + runner.repeated(14),
         QString(12, QLatin1Char('a')) + runner.repeated(13) + "..."},
    };
    for (const auto& c : whole)
        EXPECT_EQ(CutSummary(c.summary), c.shown) << c.summary.toStdString();
    // The first letter decides, not the kind of workout: a capital U gives 1, a capital L gives 2,
    // other workout texts give 3. So "Uphill Walk, Run" leads to 1 although it is aerobic, and the
    // small l of "lap swim" gives 3. The text for no workout and the empty text give 0.
    struct Case {
        const char* summary;
        int tab;
    } cases[] = {
        {"Upper Body", 1},
        {"Lower Body", 2},
        {"Run, Upper Body", 3},
        {"Uphill Walk, Run", 1},
        {"Long Swim, Upper Body", 2},
        {"lap swim", 3},
        {"No workout scheduled", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabOfSummary(c.summary), c.tab) << c.summary;
}

TEST(CalendarGridTest, FortyTwoConsecutiveDaysFromTheSundayOnOrBeforeTheFirst) {
    // A zone with daylight saving: the changes fall on 2026-03-29 and 2026-10-25.
    const char* old = std::getenv("TZ");
    // Copied before setenv, because the pointer from getenv may no longer be valid once the
    // environment changes.
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Berlin", 1);
    // Makes the C library take up the new TZ value before dates are computed.
    tzset();
    EXPECT_EQ(FirstCellDate(2026, 2), QDate(2026, 2, 1));  // the 1st is a Sunday
    EXPECT_EQ(FirstCellDate(2026, 3), QDate(2026, 3, 1));
    EXPECT_EQ(FirstCellDate(2026, 10), QDate(2026, 9, 27));
    EXPECT_EQ(FirstCellDate(2027, 1), QDate(2026, 12, 27));
    test::TempStore temp;
    CurrentUser user;
    for (int month : {3, 10}) {
        // The store has no workouts, so this checks the dates alone. Stepping by 24 hours of local
        // time instead of by calendar day could repeat or skip a date at the change of clocks.
        const CalendarMonth cells = ReadCalendarMonth(temp.store(), user, 2026, month, false);
        for (int i = 1; i < kCalendarCells; ++i)
            EXPECT_EQ(cells[i - 1].date.addDays(1), cells[i].date) << month << " cell " << i;
        // Qt numbers the days from Monday as 1, so 7 is Sunday.
        EXPECT_EQ(cells[0].date.dayOfWeek(), 7);
    }
    // Puts the zone back for later tests in the same process. A variable that was not set is
    // removed, since an empty TZ does not mean the same as none.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(CalendarGridTest, MonthStepsAcrossTheYear) {
    int year = 2026, month = 12;
    // The year and month are changed in place, so the second step starts from January 2027 and
    // must lead back to December 2026.
    StepMonth(year, month, 1);
    EXPECT_EQ(std::pair(year, month), std::pair(2027, 1));
    StepMonth(year, month, -1);
    EXPECT_EQ(std::pair(year, month), std::pair(2026, 12));
    year = 2026, month = 1;
    StepMonth(year, month, -1);
    EXPECT_EQ(std::pair(year, month), std::pair(2025, 12));
}

TEST_F(OverviewRecordsTest, CellsCountCompletedWorkoutsAndTheirMinutes) {
    const QDate both(2026, 3, 10);
    CompleteStrength(store(), user_, BodyRegion::Upper, both, 45);
    CompleteStrength(store(), user_, BodyRegion::Lower, both, 30);
    // Upper and lower as one workout (AsOne 0): its minutes once; separate (AsOne 1): the sum.
    for (bool separate : {false, true}) {
        const CalendarCell c = CellOf(Month(2026, 3, separate), both);
        EXPECT_TRUE(c.upper && c.lower && !c.aerobic);
        EXPECT_EQ(c.count, 2);
        EXPECT_EQ(c.minutes, separate ? 75 : 45);
        // The options fill the array from the front in the order upper, lower; an unused place
        // stays an empty string.
        EXPECT_EQ(WorkoutOptions(c),
                  (std::array<QString, 3>{kOptionUpperBody, kOptionLowerBody, QString()}));
    }

    // Aerobic counts once however many exercises are completed; a lower body alone counts its
    // minutes whatever AsOne says.
    const QDate mixed(2026, 3, 11);
    // Only the exercises marked 1 count: 20 + 10 aerobic minutes plus 25 of lower body make 55,
    // and the 15 are left out. The count is 2, one for aerobic and one for the lower body.
    CompleteAerobic(store(), user_, mixed, {{20, 1}, {15, 0}, {10, 1}});
    CompleteStrength(store(), user_, BodyRegion::Lower, mixed, 25);
    const CalendarCell m = CellOf(Month(2026, 3), mixed);
    EXPECT_TRUE(m.aerobic && m.lower && !m.upper);
    EXPECT_EQ(m.count, 2);
    EXPECT_EQ(m.minutes, 55);

    // Recorded but not completed: absent.
    const QDate open(2026, 3, 12);
    CompleteStrength(store(), user_, BodyRegion::Upper, open, 40, 0);
    CompleteAerobic(store(), user_, open, {{30, 0}});
    // Compares the whole cell with one that has nothing but its date, so flags, count and minutes
    // must all be at their defaults.
    EXPECT_EQ(CellOf(Month(2026, 3), open), (CalendarCell{open}));

    // A day of the next month shown in March's grid.
    const QDate april(2026, 4, 2);
    // March 2026 begins on a Sunday, so its 42 cells run from March 1 to April 11 and include this
    // day.
    CompleteAerobic(store(), user_, april, {{33, 1}});
    const CalendarCell a = CellOf(Month(2026, 3), april);
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(a.minutes, 33);
    EXPECT_EQ(TabOfSingleKind(a), 3);
}

TEST(CalendarKindsTest, OneKindAndChosenOptionPickTheTab) {
    CalendarCell c;
    EXPECT_EQ(TabOfSingleKind(c), 0);
    c.count = 1;
    c.lower = true;
    EXPECT_EQ(TabOfSingleKind(c), 2);
    // With both flags set and a count of 1, upper is looked at before lower, so the result changes
    // from 2 to 1.
    c.upper = true;
    EXPECT_EQ(TabOfSingleKind(c), 1);
    EXPECT_EQ(TabOfOption("Upper Body"), 1);
    EXPECT_EQ(TabOfOption("Lower Body"), 2);
    EXPECT_EQ(TabOfOption("Aerobic"), 3);
    EXPECT_EQ(TabOfOption(""), 0);
}

}  // namespace
}  // namespace zel
