// The reports' fixed tables: the twenty-nine report kinds (what each reads and how it is
// drawn) and the four report periods. Plain data; the series and the page both read them.
#pragma once

#include <array>
#include <cstdint>

#include "store/CurrentUser.h"
#include "store/StoreProperty.h"

namespace zel {

enum class ReportSeriesKind {
    Food,             // one property of the food day record
    Strength,         // the weight of the chosen set of one body part
    AerobicPerDay,    // completed distances of the day
    AerobicPerWeek,   // completed distances per week, as bars
    WorkoutsPerWeek,  // completed workouts per week, as bars
};

enum class ReportForm { Line, WeeklyBars };

struct ReportKind {
    const char* item;  // the combo-box text
    ReportSeriesKind series;
    UserDb source;  // the database read (workouts per week reads three)
    std::uint16_t
        property;   // food: the value; strength: the set group's base; aerobic: slot 1's distance
    PropKind type;  // of that property
    int exerciseType;  // strength kinds: 1101..1206; else 0
    ReportForm form;
    double margin;   // bounds = minimum - margin, maximum + margin (line series)
    bool setBox;     // the set box is shown
    bool filterBox;  // the exercise filter box is shown
};

inline constexpr int kReportKindCount = 29;
extern const std::array<ReportKind, kReportKindCount> kReportKinds;

struct ReportPeriod {
    const char* item;
    int days;   // N: the line series' days, today included
    int weeks;  // W: the weekly bars' windows
};

inline constexpr int kReportPeriodCount = 4;
extern const std::array<ReportPeriod, kReportPeriodCount> kReportPeriods;

inline constexpr int kReportSetCount = 12;
// At most this many points are collected; the page owns as many point slots.
inline constexpr int kMaxReportPoints = 365;

// nullptr when the index is outside the table.
const ReportKind* ReportKindAt(int index);
const ReportPeriod* ReportPeriodAt(int index);

}  // namespace zel
