// Prefilling the set grid from earlier workouts of the same body part. Both rules only change
// the grid's values; nothing is written. They walk the open database of the body part's set
// group in descending day order, starting with the record just before the grid's day record;
// the day record itself is never a source.
#pragma once

#include <QDate>
#include <QString>

#include "strength/StrengthRecords.h"

namespace zel {

class RegistryValues;
class StoreDatabase;

struct PrefillSettings {
    bool pullLast = true;  // PullLast is stored inverted: anything but 1 is on
    bool pullWt = false;   // PullWt == 1
    bool fillIn = false;   // FillIn == 1

    // Read at the moment a rule runs, never cached.
    static PrefillSettings Read(const RegistryValues& registry);
};

enum class PrefillOutcome {
    NoDayRecord,  // the grid's day record is not in the database
    Unchanged,    // the rule is off, or found no source
    Copied,       // an earlier record's set group replaced the values
    FilledIn,     // the exercise went into rows 1 to 5
};

// When the grid opens on a day without the body part: copies the group from the last earlier
// record whose set 1 exercise is present and not empty.
PrefillOutcome PullLast(StoreDatabase& db, const QDate& day, int group,
                        const PrefillSettings& settings, SetGroup& sets);

// When row 1's exercise becomes `name`: copies the group from the last earlier record whose set
// 1 exercise is exactly `name`. With FillIn on, an earlier record without the body part, or no
// earlier record at all, ends the search and puts `name` into rows 1 to 5.
PrefillOutcome PullByExercise(StoreDatabase& db, const QDate& day, int group, const QString& name,
                              const PrefillSettings& settings, SetGroup& sets);

}  // namespace zel
