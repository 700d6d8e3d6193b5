/*
 * Walks backwards from a day's record through earlier days and copies one of their set groups into
 * the caller's grid values. Both rules check their setting first, position the database with
 * SeekDayRecord, then step with SeekPrev until a record qualifies. The grid values stay untouched
 * until a source is found or the exercise name is filled in.
 */
#include "strength/StrengthPrefill.h"

#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"

namespace zel {

PrefillSettings PrefillSettings::Read(const RegistryValues& registry) {
    PrefillSettings s;
    s.pullLast = registry.GetDword(QStringLiteral("PullLast")) != 1;
    s.pullWt = registry.GetDword(QStringLiteral("PullWt")) == 1;
    s.fillIn = registry.GetDword(QStringLiteral("FillIn")) == 1;
    return s;
}

namespace {

constexpr int kFillInRows = 5;

// Sets only the exercise of the first five rows; their reps, weight, rest and intensity and the
// later rows keep their values.
void FillIn(const QString& name, SetGroup& sets) {
    for (int row = 0; row < kFillInRows; ++row)
        sets[row].exercise = name;
}

}  // namespace

PrefillOutcome PullLast(StoreDatabase& db, const QDate& day, int group,
                        const PrefillSettings& settings, SetGroup& sets) {
    if (!settings.pullLast)
        return PrefillOutcome::Unchanged;
    if (SeekDayRecord(db, day) != RecordOutcome::Done)
        return PrefillOutcome::NoDayRecord;
    db.SetAutoAdvance(false);
    StoreRecord record;
    while (db.SeekPrev()) {
        if (!db.ReadCurrent(record))
            return PrefillOutcome::Unchanged;  // the store failed: leave the grid alone
        if (HasTrainedBodyPart(record, group)) {
            ReadSetGroup(record, group, sets);
            return PrefillOutcome::Copied;
        }
    }
    return PrefillOutcome::Unchanged;
}

PrefillOutcome PullByExercise(StoreDatabase& db, const QDate& day, int group, const QString& name,
                              const PrefillSettings& settings, SetGroup& sets) {
    if (!settings.pullWt)
        return PrefillOutcome::Unchanged;
    if (SeekDayRecord(db, day) != RecordOutcome::Done)
        return PrefillOutcome::NoDayRecord;
    db.SetAutoAdvance(false);
    StoreRecord record;
    while (db.SeekPrev()) {
        if (!db.ReadCurrent(record))
            return PrefillOutcome::Unchanged;  // the store failed: leave the grid alone
        // This test comes before the name comparison, so with FillIn on a day without the group
        // hides older matches. If the previous day lacks the group and the one before it has the
        // name, FillIn off copies that older group, while FillIn on stops at the previous day.
        if (!HasBodyPart(record, group)) {
            if (!settings.fillIn)
                continue;
            FillIn(name, sets);
            return PrefillOutcome::FilledIn;
        }
        if (record.TextAt(SetFieldIdent(group, 1, SetField::Exercise)) == name) {
            ReadSetGroup(record, group, sets);
            return PrefillOutcome::Copied;
        }
    }
    // Also reached when earlier records have the group but name a different exercise in set 1.
    if (!settings.fillIn)
        return PrefillOutcome::Unchanged;
    FillIn(name, sets);
    return PrefillOutcome::FilledIn;
}

}  // namespace zel
