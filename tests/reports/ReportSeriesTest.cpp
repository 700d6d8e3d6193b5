/*
 * Checks how stored day records become the points or bars of a report, against values worked out
 * by hand. Records go through helpers such as Food and PutAerobic into a temporary store; Run then
 * fills a request and hands it to CollectReportSeries. The result carries an outcome and, with it,
 * either points with bounds and an average or weekly windows with a maximum. Exercise names gather
 * in a list that lives as long as the fixture, so within a test the order of the Run calls decides
 * what that list holds.
 */
#include <gtest/gtest.h>

#include "reports/ReportSeries.h"
#include "reports/ReportTestData.h"
#include "store/RegistryValues.h"
#include "strength/StrengthTestData.h"
#include "support/TempStore.h"

namespace zel::test {
namespace {

// Kind indices of the table.
constexpr int kBodyWeight = 0, kBodyFat = 1, kWater = 2, kChest = 14, kBack = 16, kQuads = 20,
              kAerobicDay = 26, kAerobicWeek = 27, kWorkouts = 28;
// Indices into the period table, whose rows are 7, 28, 84 and 365 days long.
constexpr int kPastWeek = 0, kFourWeeks = 1, kTwelveWeeks = 2, kPastYear = 3;
// A fixed today keeps the results independent of the clock. Weekly windows are counted back from
// it, so here they run from Thursday to Wednesday and not by calendar week.
const QDate kWednesday(2026, 3, 18);

// The test framework builds a new fixture for each test, so stored records and gathered names
// carry over between calls in one test but not from test to test.
class ReportSeriesTest : public ::testing::Test {
protected:
    // An empty filter lets every exercise through. Successive calls add to the same names list
    // unless the test resets it.
    ReportSeries Run(int kind, int period, const QDate& today = kWednesday, int set = 1,
                     const QString& filter = QString(), bool asOne = true) {
        ReportRequest request;
        request.kind = kind;
        request.period = period;
        request.today = today;
        request.set = set;
        request.filter = filter;
        request.asOne = asOne;
        return CollectReportSeries(s.store(), user, request, names);
    }
    void Food(const QDate& day, std::initializer_list<StoreProperty> props) {
        PutDay(s.store(), DbOf(UserDb::Food), day, props);
    }
    // The day keys are turned back into dates without a check, so every point must carry a valid
    // key.
    static std::vector<QDate> Days(const ReportSeries& series) {
        std::vector<QDate> out;
        for (const ReportPoint& p : series.points)
            out.push_back(*DateOfDayKey(p.day));
        return out;
    }
    static std::vector<double> Values(const ReportSeries& series) {
        std::vector<double> out;
        for (const ReportPoint& p : series.points)
            out.push_back(p.value);
        return out;
    }

    TempStore s;
    CurrentUser user;
    ExerciseFilterNames names;
};

TEST(ReportKindsTest, TableRowsAsThePageOffersThem) {
    EXPECT_STREQ(kReportKinds[0].item, "Body Weight");
    EXPECT_STREQ(kReportKinds[13].item, "Measurement - Calves");
    EXPECT_STREQ(kReportKinds[24].item, "Wt Misc1, Set #");
    EXPECT_STREQ(kReportKinds[28].item, "Workouts Per Week");
    // Chest in upper A at 106, Back in upper B at 306, Misc 2 in lower B at 606.
    EXPECT_EQ(kReportKinds[kChest].source, UserDb::UpperA);
    EXPECT_EQ(kReportKinds[kChest].property, 106);
    EXPECT_EQ(kReportKinds[kBack].source, UserDb::UpperB);
    EXPECT_EQ(kReportKinds[kBack].property, 306);
    EXPECT_EQ(kReportKinds[25].source, UserDb::LowerB);
    EXPECT_EQ(kReportKinds[25].property, 606);
    EXPECT_EQ(kReportKinds[kQuads].source, UserDb::LowerA);
    // Kinds 14 to 25 are the strength ones, with both a set box and a filter box; the aerobic
    // kinds 26 and 27 have the filter alone. The form changes one row later than the set box ends:
    // aerobic per day (26) is still a line, aerobic per week (27) is bars.
    for (int k = 0; k < kReportKindCount; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(kReportKinds[k].setBox, k >= 14 && k <= 25);
        EXPECT_EQ(kReportKinds[k].filterBox, k >= 14 && k <= 27);
        EXPECT_EQ(kReportKinds[k].form, k >= 27 ? ReportForm::WeeklyBars : ReportForm::Line);
    }
    // The last row is not a whole number of weeks: 52 x 7 is 364, one day less than the 365 of the
    // line form.
    const int days[] = {7, 28, 84, 365}, weeks[] = {1, 4, 12, 52};
    for (int p = 0; p < kReportPeriodCount; ++p) {
        EXPECT_EQ(kReportPeriods[p].days, days[p]);
        EXPECT_EQ(kReportPeriods[p].weeks, weeks[p]);
    }
}

TEST_F(ReportSeriesTest, PastWeekOnAWednesdayRunsFromThursdayToTodayAndLeavesOutLaterDays) {
    // Every day from the Wednesday before to a planned day after today.
    for (int d = -7; d <= 2; ++d)
        Food(kWednesday.addDays(d), {StoreProperty::MakeUInt16(1002, 150 + d)});
    // The ten records hold 143 to 152. The period is today and the six days before it, so 143,
    // seven days back, falls out at the front and the two planned days at the end.
    const ReportSeries series = Run(kBodyWeight, kPastWeek);
    ASSERT_EQ(series.outcome, ReportSeries::Outcome::Line);
    EXPECT_EQ(series.firstDay, QDate(2026, 3, 12));
    EXPECT_EQ(series.firstDay.dayOfWeek(), Qt::Thursday);
    const std::vector<QDate> days = Days(series);
    ASSERT_EQ(days.size(), 7u);
    EXPECT_EQ(days.front(), QDate(2026, 3, 12));
    EXPECT_EQ(days.back(), kWednesday);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(series.points[i].dayIndex, i);
    // 144 .. 150: the later days' 151 and 152 count nowhere.
    EXPECT_EQ(series.low, 134);
    // Body weight has a margin of 10 on both sides: 144 - 10 = 134 and 150 + 10 = 160.
    EXPECT_EQ(series.high, 160);
    EXPECT_DOUBLE_EQ(series.average, 147.0);
}

TEST_F(ReportSeriesTest, CalendarDaysAcrossTheChangeToSummerTime) {
    // Past 12 Weeks from 2026-06-01 starts 83 calendar days back, whatever the clocks did.
    const ReportSeries series = Run(kBodyWeight, kTwelveWeeks, QDate(2026, 6, 1));
    // 21 days left in March, 30 in April, 31 in May and 1 in June make the 83. The first day is
    // filled in even when the outcome is that there are no entries.
    EXPECT_EQ(series.firstDay, QDate(2026, 3, 10));
    EXPECT_EQ(series.outcome, ReportSeries::Outcome::NoEntries);
}

TEST_F(ReportSeriesTest, FoodValuesZeroIsNoDataBoundsWithTheKindsMargin) {
    const QDate t = kWednesday;
    Food(t.addDays(-6),
         {StoreProperty::MakeUInt16(1002, 150), StoreProperty::MakeDouble(1003, 12.8)});
    // A stored 0 gives no point. If it counted, the weight's average would fall from 155 to about
    // 103 and its lower bound to -10.
    Food(t.addDays(-4), {StoreProperty::MakeUInt16(1002, 0), StoreProperty::MakeDouble(1003, 0.0)});
    // A record that lacks the property is passed over in the same way, but it supplies the only
    // point of the water series.
    Food(t.addDays(-2), {StoreProperty::MakeUInt16(1001, 8)});  // no weight, no fat
    Food(t, {StoreProperty::MakeUInt16(1002, 160), StoreProperty::MakeDouble(1003, 10.2)});

    const ReportSeries weight = Run(kBodyWeight, kPastWeek);
    EXPECT_EQ(Days(weight), (std::vector<QDate>{t.addDays(-6), t}));
    EXPECT_EQ(weight.low, 140);
    EXPECT_EQ(weight.high, 170);
    EXPECT_EQ(weight.labelLow, 140);
    EXPECT_EQ(weight.labelHigh, 170);
    EXPECT_DOUBLE_EQ(weight.average, 155.0);
    EXPECT_TRUE(weight.wholeNumberLabels);

    const ReportSeries fat = Run(kBodyFat, kPastWeek);
    EXPECT_EQ(Values(fat), (std::vector<double>{12.8, 10.2}));
    // The margin is 5 here: 10.2 - 5 and 12.8 + 5. The labels then drop the fraction, so 5.2 and
    // 17.8 are labelled 5 and 17 while the plotted bounds keep their decimals.
    EXPECT_DOUBLE_EQ(fat.low, 5.2);
    EXPECT_DOUBLE_EQ(fat.high, 17.8);
    // The double kinds of the food log label whole numbers.
    EXPECT_EQ(fat.labelLow, 5);
    EXPECT_EQ(fat.labelHigh, 17);
    EXPECT_TRUE(fat.wholeNumberLabels);
    EXPECT_DOUBLE_EQ(fat.average, 11.5);

    const ReportSeries water = Run(kWater, kPastWeek);
    EXPECT_EQ(Values(water), std::vector<double>{8});
    // The margin also keeps the bounds apart for a single value: 8 - 5 = 3 and 8 + 5 = 13.
    EXPECT_EQ(water.low, 3);
    EXPECT_EQ(water.high, 13);
}

TEST_F(ReportSeriesTest, NoEntriesAndError) {
    // No food database at all, then one holding only the seed and older days.
    EXPECT_EQ(Run(kBodyWeight, kPastWeek).outcome, ReportSeries::Outcome::NoEntries);
    Food(kWednesday.addDays(-7), {StoreProperty::MakeUInt16(1002, 150)});
    EXPECT_EQ(Run(kBodyWeight, kPastWeek).outcome, ReportSeries::Outcome::NoEntries);
    // Records in the period without a value.
    Food(kWednesday, {StoreProperty::MakeUInt16(1002, 0)});
    EXPECT_EQ(Run(kBodyWeight, kPastWeek).outcome, ReportSeries::Outcome::NoEntries);
    // The record seven days back lies just outside the seven-day period but inside the 28 days, so
    // the longer period finds it in the same store.
    EXPECT_EQ(Run(kBodyWeight, kFourWeeks).outcome, ReportSeries::Outcome::Line);

    // Valid periods are 0 to 3 and valid kinds 0 to 28, and the indices just outside are tried on
    // both sides. A bad period is an error, while a bad kind, including the -1 of an empty
    // selection, has an outcome of its own.
    EXPECT_EQ(Run(kBodyWeight, -1).outcome, ReportSeries::Outcome::Error);
    EXPECT_EQ(Run(kBodyWeight, 4).outcome, ReportSeries::Outcome::Error);
    EXPECT_EQ(Run(-1, kPastWeek).outcome, ReportSeries::Outcome::NoKind);
    EXPECT_EQ(Run(29, kPastWeek).outcome, ReportSeries::Outcome::NoKind);
}

TEST_F(ReportSeriesTest, StrengthSetThreeGathersNamesAndTheFilterNarrows) {
    const QDate t = kWednesday;
    RecordStore& st = s.store();
    PutStrengthSet(st, UserDb::UpperA, t.addDays(-5), 106, 3, "Incline Press", 100);
    PutStrengthSet(st, UserDb::UpperA, t.addDays(-4), 106, 3, "bench press", 62.5);
    // Weights lose their fraction before they are judged: 0.5 becomes 0 and counts as no data,
    // while 62.5 becomes a point of 62.
    PutStrengthSet(st, UserDb::UpperA, t.addDays(-3), 106, 3, "Cable Flyes", 0.5);  // no point
    PutStrengthSet(st, UserDb::UpperA, t.addDays(-2), 106, 3, "Bench Press", 80);
    PutStrengthSet(st, UserDb::UpperA, t.addDays(-1), 106, 1, "Dips", 40);  // set 1 only
    PutStrengthSet(st, UserDb::UpperA, t.addDays(3), 106, 3, "Planned Press", 90);

    const ReportSeries all = Run(kChest, kPastWeek, t, 3);
    EXPECT_EQ(Values(all), (std::vector<double>{100, 62, 80}));
    EXPECT_DOUBLE_EQ(all.average, 242.0 / 3);
    // Strength uses a margin of 5 around the cut values: 62 - 5 = 57 and 100 + 5 = 105.
    EXPECT_EQ(all.low, 57);
    EXPECT_EQ(all.high, 105);
    // A name is added only by a record that gave a point, so Cable Flyes, the set 1 exercise and
    // the planned day are missing. Names that differ only in case stay separate entries. The empty
    // first entry stands for no filter.
    EXPECT_EQ(names.Names(), (QStringList{"", "Bench Press", "bench press", "Incline Press"}));

    // The filter compares case too: the lower-case entry four days back is left out.
    const ReportSeries one = Run(kChest, kPastWeek, t, 3, "Bench Press");
    EXPECT_EQ(Days(one), std::vector<QDate>{t.addDays(-2)});
    // A change of set adds names and removes none.
    Run(kChest, kPastWeek, t, 1);
    EXPECT_EQ(names.Names(),
              (QStringList{"", "Bench Press", "bench press", "Dips", "Incline Press"}));
}

TEST_F(ReportSeriesTest, StrengthReadsTheBodyPartsOwnDatabaseAndGroup) {
    const QDate t = kWednesday;
    PutStrengthSet(s.store(), UserDb::UpperB, t, 306, 12, "Rows", 120);
    // Lower A uses the same group number, 106, as the chest in upper A. Only the database tells
    // the two apart, which is why the chest report below must find nothing.
    PutStrengthSet(s.store(), UserDb::LowerA, t, 106, 1, "Squats", 200);
    EXPECT_EQ(Values(Run(kBack, kPastWeek, t, 12)), std::vector<double>{120});
    EXPECT_EQ(Run(kBack, kPastWeek, t, 1).outcome, ReportSeries::Outcome::NoEntries);
    EXPECT_EQ(Values(Run(kQuads, kPastWeek, t, 1)), std::vector<double>{200});
    EXPECT_EQ(Run(kChest, kPastWeek, t, 1).outcome, ReportSeries::Outcome::NoEntries);
}

TEST_F(ReportSeriesTest, AerobicPerDaySumsCompletedSlotsWithTheFilter) {
    const QDate t = kWednesday;
    RecordStore& st = s.store();
    PutAerobic(st, t.addDays(-2), 1, "Running", 3.5, 1);
    PutAerobic(st, t.addDays(-2), 2, "Cycling", 10.0, 1);
    PutAerobic(st, t.addDays(-2), 3, "Rowing", 2.0, 0);   // not completed
    PutAerobic(st, t.addDays(-1), 1, "Walking", 0.0, 1);  // sum 0: no point, no name
    PutAerobic(st, t, 3, "Swimming", 1.5, 1);             // slot 3 without slot 2

    const ReportSeries all = Run(kAerobicDay, kPastWeek);
    // Two days back, 3.5 + 10.0 gives one point of 13.5; the uncompleted 2.0 is not added. The
    // margin is 1, hence bounds of 0.5 and 14.5. The 1.5 of today shows that an empty slot does
    // not end the reading of a day.
    EXPECT_EQ(Values(all), (std::vector<double>{13.5, 1.5}));
    EXPECT_DOUBLE_EQ(all.low, 0.5);
    EXPECT_DOUBLE_EQ(all.high, 14.5);
    EXPECT_DOUBLE_EQ(all.average, 7.5);
    // Unlike the food log's double kinds, this one keeps the fraction in its labels: 14.5 is not
    // cut to 14.
    EXPECT_FALSE(all.wholeNumberLabels);
    EXPECT_DOUBLE_EQ(all.labelHigh, 14.5);
    EXPECT_EQ(names.Names(), (QStringList{"", "Cycling", "Running", "Swimming"}));

    EXPECT_EQ(Values(Run(kAerobicDay, kPastWeek, t, 1, "Cycling")), std::vector<double>{10.0});
    EXPECT_EQ(Run(kAerobicDay, kPastWeek, t, 1, "Rowing").outcome,
              ReportSeries::Outcome::NoEntries);
}

TEST_F(ReportSeriesTest, AerobicPerWeekOverTwelveWeeksWithTheLastRecordFiveWeeksOld) {
    const QDate t = kWednesday;
    // Window 12 is the seven days ending today, window 1 begins 83 days back.
    PutAerobic(s.store(), t.addDays(-83), 1, "Running", 4.0, 1);  // window 1's first day
    PutAerobic(s.store(), t.addDays(-84), 1, "Running", 9.0, 1);  // before the period
    PutAerobic(s.store(), t.addDays(-41), 1, "Running", 5.0, 1);  // window 7's first day
    PutAerobic(s.store(), t.addDays(-41), 2, "Cycling", 20.0, 1);
    PutAerobic(s.store(), t.addDays(-35), 1, "Running", 1.0, 1);  // window 7's last day
    PutAerobic(s.store(), t.addDays(-42), 1, "Rowing", 2.5, 1);   // window 6's last day
    PutAerobic(s.store(), t.addDays(-42), 2, "Skating", 2.0, 0);  // not completed: no name

    const ReportSeries all = Run(kAerobicWeek, kTwelveWeeks);
    ASSERT_EQ(all.outcome, ReportSeries::Outcome::Bars);
    // A day n days back belongs to windows[(83 - n) / 7] in whole-number division: 42 back gives
    // 41 / 7 = 5, 41 back gives 42 / 7 = 6 and 35 back gives 48 / 7 = 6. So windows[6] holds 5 +
    // 20 + 1 = 26. Weeks without records stay in the list as 0, also after the last record.
    EXPECT_EQ(all.windows, (std::vector<double>{4.0, 0, 0, 0, 0, 2.5, 26.0, 0, 0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(all.maximum, 26.0);
    EXPECT_FALSE(all.sixPerWeekMark);
    EXPECT_EQ(names.Names(), (QStringList{"", "Cycling", "Rowing", "Running"}));

    // Names are gathered whether or not they match the filter.
    names.Reset();
    const ReportSeries cycling = Run(kAerobicWeek, kTwelveWeeks, t, 1, "Cycling");
    EXPECT_EQ(cycling.windows, (std::vector<double>{0, 0, 0, 0, 0, 0, 20.0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(cycling.maximum, 20.0);
    // This check depends on the reset before the run; otherwise the names of the unfiltered run
    // would still be in the list.
    EXPECT_EQ(names.Names(), (QStringList{"", "Cycling", "Rowing", "Running"}));
    // Below 11 the scale runs to 10.
    EXPECT_EQ(Run(kAerobicWeek, kTwelveWeeks, t, 1, "Rowing").maximum, 10);
}

TEST_F(ReportSeriesTest, WorkoutsPerWeekCountsCompletedWorkoutsWithAsOne) {
    const QDate t = kWednesday;
    RecordStore& st = s.store();
    // This week: both regions completed on one day, two aerobic exercises another day.
    PutCompleted(st, UserDb::UpperA, t.addDays(-1), 1);
    PutCompleted(st, UserDb::LowerA, t.addDays(-1), 1);
    PutAerobic(st, t, 1, "Running", 3.0, 1);
    // A completed exercise counts as a workout even with an amount of 0, although aerobic per day
    // makes no point of it.
    PutAerobic(st, t, 2, "Cycling", 0.0, 1);
    PutAerobic(st, t, 3, "Rowing", 1.0, 0);
    // Last week: a lower-body day whose upper-body day is not completed, and a planned day.
    PutCompleted(st, UserDb::UpperA, t.addDays(-9), 0);
    PutCompleted(st, UserDb::LowerA, t.addDays(-9), 1);
    PutCompleted(st, UserDb::UpperA, t.addDays(1), 1);

    const ReportSeries on = Run(kWorkouts, kFourWeeks, t, 1, QString(), true);
    // The last window is 1 for the two regions trained on one day plus 2 aerobic exercises. Nine
    // days back falls into windows[(27 - 9) / 7] = windows[2], where the uncompleted upper-body
    // day neither counts nor cancels the lower-body one.
    EXPECT_EQ(on.windows, (std::vector<double>{0, 0, 1, 3}));
    EXPECT_EQ(on.maximum, 10);
    EXPECT_TRUE(on.sixPerWeekMark);
    const ReportSeries off = Run(kWorkouts, kFourWeeks, t, 1, QString(), false);
    // With asOne off, the two regions count separately: 2 + 2 = 4.
    EXPECT_EQ(off.windows, (std::vector<double>{0, 0, 1, 4}));
    // This kind gathers no exercise names, although it reads aerobic records that have them.
    EXPECT_EQ(names.Names(), QStringList{""});

    // Eleven workouts in one week set the maximum.
    for (int d = 0; d < 4; ++d)
        for (int slot = 1; slot <= 3; ++slot)
            PutAerobic(st, t.addDays(-14 - d), slot, "Running", 1.0, 1);
    const ReportSeries busy = Run(kWorkouts, kFourWeeks, t, 1, QString(), false);
    // Days 14 to 17 back all fall into windows[1], since (27 - 14) / 7 and (27 - 17) / 7 are both
    // 1. Four days of three slots make 12, and above 10 the scale's maximum follows the largest
    // window.
    EXPECT_EQ(busy.windows, (std::vector<double>{0, 12, 1, 4}));
    EXPECT_EQ(busy.maximum, 12);
    // Another user without databases: bars of 0 all the same.
    ExerciseFilterNames otherNames;
    CurrentUser other;
    auto otherRegistry = RegistryValues::OpenIniFile(s.dir() + "/settings.ini", nullptr);
    ASSERT_TRUE(otherRegistry);
    other.SetCurrentUser("Kim", *otherRegistry);
    ReportRequest request;
    request.kind = kWorkouts;
    request.period = kFourWeeks;
    request.today = t;
    const ReportSeries empty = CollectReportSeries(st, other, request, otherNames);
    // A line kind reports no entries when its database is missing; this bar kind still returns one
    // 0 for each week of the period.
    EXPECT_EQ(empty.outcome, ReportSeries::Outcome::Bars);
    EXPECT_EQ(empty.windows, (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(ReportSeriesTest, AtMost365PointsCount) {
    // A year of days, and some days stored twice (a merged store): the first 365 points hold.
    const QDate t = kWednesday;
    EnsureDayDatabase(s.store(), DbOf(UserDb::Food));
    StoreDatabase db(s.store());
    ASSERT_TRUE(db.Open(DbOf(UserDb::Food)));
    // Days 9 to 0 back are written twice, with 100 and then 900, which makes 375 records for 365
    // days.
    for (int d = 364; d >= 0; --d) {
        for (int copy = 0; copy < (d < 10 ? 2 : 1); ++copy) {
            StoreRecord r;
            r.AddProp(DayKeyProp(t.addDays(-d)));
            r.AddProp(StoreProperty::MakeUInt16(1002, copy == 0 ? 100 : 900));
            ASSERT_TRUE(db.AddRecord(r));
        }
    }
    const ReportSeries series = Run(kBodyWeight, kPastYear);
    ASSERT_EQ(series.points.size(), 365u);
    // 355 single days and 10 first ones of the doubled days: the last nine copies count nowhere.
    EXPECT_EQ(series.high, 910);
    // After the 355 single days ten places are left, and they go to both copies of five doubled
    // days: five times 100 and five times 900. The remaining ten records are beyond the limit.
    const double sum = 355 * 100 + 5 * 100 + 5 * 900;
    EXPECT_DOUBLE_EQ(series.average, sum / 365);
}

}  // namespace
}  // namespace zel::test
