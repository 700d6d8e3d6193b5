/*
 * Builds the two fixed tables that the reports run on and looks rows up by index. Two constexpr
 * helpers fill in what the food and strength kinds have in common, so a table line gives just what
 * differs; the three aerobic and workout kinds are written out in full. The page fills its combo
 * boxes from these tables in order and passes the selected index back, so a row's position is its
 * identity.
 */
#include "reports/ReportKinds.h"

namespace zel {

namespace {

constexpr ReportKind Food(const char* item, std::uint16_t property, PropKind type, double margin) {
    return {item, ReportSeriesKind::Food, UserDb::Food, property, type,
            0,    ReportForm::Line,       margin,       false,    false};
}

// Chest and Shoulders (groups 1 and 2) are in database A, the other body parts in B.
constexpr ReportKind Strength(const char* item, int exerciseType) {
    // The last two digits are the group and the hundreds tell upper from lower body: 1204 gives
    // group 4 and, not being below 1200, LowerB.
    const int group = exerciseType % 100;
    const bool upper = exerciseType < 1200;
    const UserDb db = group <= 2 ? (upper ? UserDb::UpperA : UserDb::LowerA)
                                 : (upper ? UserDb::UpperB : UserDb::LowerB);
    // The property is the exercise name of set 1 in the group's block: 106 for group 1, 406 for
    // group 4. The collector adds 5 for each further set.
    return {item,
            ReportSeriesKind::Strength,
            db,
            static_cast<std::uint16_t>(6 + 100 * group),
            PropKind::Double,
            exerciseType,
            ReportForm::Line,
            5,
            true,
            true};
}

}  // namespace

// Rows 0 to 13 are food, 14 to 25 strength, 26 to 28 aerobic and workouts. Moving a row changes
// the combo box and the index in a request together.
const std::array<ReportKind, kReportKindCount> kReportKinds = {{
    Food("Body Weight", 1002, PropKind::UInt16, 10),
    Food("Body Fat", 1003, PropKind::Double, 5.0),
    Food("Water Intake", 1001, PropKind::UInt16, 5),
    Food("Sleep", 1147, PropKind::Double, 5.0),
    Food("Sleep Quality", 1153, PropKind::UInt16, 5),
    Food("Overall Feeling", 1152, PropKind::UInt16, 5),
    Food("Systolic BP", 1154, PropKind::UInt16, 5),
    Food("Diastolic BP", 1155, PropKind::UInt16, 5),
    Food("Resting HR", 1156, PropKind::UInt16, 5),
    Food("Measurement - Chest", 1151, PropKind::Double, 5.0),
    Food("Measurement - Biceps", 1150, PropKind::Double, 5.0),
    Food("Measurement - Waist", 1146, PropKind::Double, 5.0),
    Food("Measurement - Quads", 1148, PropKind::Double, 5.0),
    Food("Measurement - Calves", 1149, PropKind::Double, 5.0),
    Strength("Wt Chest, Set #", 1101),
    Strength("Wt Shldrs, Set #", 1102),
    Strength("Wt Back, Set #", 1103),
    Strength("Wt Triceps, Set #", 1104),
    Strength("Wt Biceps, Set #", 1105),
    Strength("Wt Misc, Set #", 1106),
    Strength("Wt Quads, Set #", 1201),
    Strength("Wt Hamstr, Set #", 1202),
    Strength("Wt Calves, Set #", 1203),
    Strength("Wt Abs, Set #", 1204),
    Strength("Wt Misc1, Set #", 1205),
    Strength("Wt Misc2, Set #", 1206),
    {"Aerobic Dist Per Day", ReportSeriesKind::AerobicPerDay, UserDb::Aerobic, 722,
     PropKind::Double, 0, ReportForm::Line, 1.0, false, true},
    {"Aerobic Dist Per Week", ReportSeriesKind::AerobicPerWeek, UserDb::Aerobic, 722,
     PropKind::Double, 0, ReportForm::WeeklyBars, 0, false, true},
    {"Workouts Per Week", ReportSeriesKind::WorkoutsPerWeek, UserDb::Aerobic, 105, PropKind::Int32,
     0, ReportForm::WeeklyBars, 0, false, false},
}};

// The bars' windows are whole weeks, so the year's 52 cover 364 days while its line series covers
// 365, which is also the cap on points.
const std::array<ReportPeriod, kReportPeriodCount> kReportPeriods = {{
    {"Past Week", 7, 1},
    {"Past Four Weeks", 28, 4},
    {"Past 12 Weeks", 84, 12},
    {"Past Year", 365, 52},
}};

const ReportKind* ReportKindAt(int index) {
    // A combo box without a selection has index -1, which ends here as nullptr.
    return index >= 0 && index < kReportKindCount ? &kReportKinds[index] : nullptr;
}

const ReportPeriod* ReportPeriodAt(int index) {
    return index >= 0 && index < kReportPeriodCount ? &kReportPeriods[index] : nullptr;
}

}  // namespace zel
