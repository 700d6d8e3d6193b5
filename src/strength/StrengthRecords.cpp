/*
 * Maps workout headers and set groups to numbered properties of the day records in two databases
 * per region, and back. Each operation that works on a day opens a database by name, seeks the
 * day's key and then reads, writes or replaces that record. Set groups pass through ReadSetGroup
 * and AddSetGroup, which share the numbering of SetFieldIdent. The outcome tells a missing day
 * from a store failure, and a failure leaves its text in lastError_ until the next operation
 * clears it.
 */
#include "strength/StrengthRecords.h"

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "workout/DayDatabase.h"

namespace zel {

namespace {

// Exercise type and group have to agree with ExerciseTypeOf, which computes the type as 1100 or
// 1200 plus the group: Calves is lower group 3, so 1203.
constexpr BodyPart kBodyParts[] = {
    {1101, BodyRegion::Upper, 1, "Chest"},  {1102, BodyRegion::Upper, 2, "Shoulders"},
    {1103, BodyRegion::Upper, 3, "Back"},   {1104, BodyRegion::Upper, 4, "Triceps"},
    {1105, BodyRegion::Upper, 5, "Biceps"}, {1106, BodyRegion::Upper, 6, "Misc"},
    {1201, BodyRegion::Lower, 1, "Quads"},  {1202, BodyRegion::Lower, 2, "Hamstrings"},
    {1203, BodyRegion::Lower, 3, "Calves"}, {1204, BodyRegion::Lower, 4, "Abs"},
    {1205, BodyRegion::Lower, 5, "Misc 1"}, {1206, BodyRegion::Lower, 6, "Misc 2"},
};

}  // namespace

// The result points into the static table, so callers may keep it but do not own it.
const BodyPart* FindBodyPart(int exerciseType) {
    for (const BodyPart& part : kBodyParts) {
        if (part.exerciseType == exerciseType)
            return &part;
    }
    return nullptr;
}

// Works on top of what sets already holds, so a caller that wants only the record's values must
// pass a fresh SetGroup. The weight of set 2 in group 3 is read from 306 + 5 + 2 = 313.
void ReadSetGroup(const StoreRecord& record, int group, SetGroup& sets) {
    for (int s = 1; s <= kSetsPerGroup; ++s) {
        StrengthSet& set = sets[s - 1];
        if (auto v = record.TextAt(SetFieldIdent(group, s, SetField::Exercise)))
            set.exercise = *v;
        if (auto v = record.TextAt(SetFieldIdent(group, s, SetField::Reps)))
            set.reps = *v;
        if (auto v = record.DoubleAt(SetFieldIdent(group, s, SetField::Weight)))
            set.weight = *v;
        if (auto v = record.TextAt(SetFieldIdent(group, s, SetField::Rest)))
            set.rest = *v;
        if (auto v = record.UInt16At(SetFieldIdent(group, s, SetField::Intensity)))
            set.intensity = *v;
    }
}

// Empty sets are added too because WriteSetGroup merges this record into the stored one: a set
// cleared in the grid would otherwise keep its old stored values.
void AddSetGroup(StoreRecord& record, int group, const SetGroup& sets) {
    for (int s = 1; s <= kSetsPerGroup; ++s) {
        const StrengthSet& set = sets[s - 1];
        record.AddProp(
            StoreProperty::MakeText(SetFieldIdent(group, s, SetField::Exercise), set.exercise));
        record.AddProp(StoreProperty::MakeText(SetFieldIdent(group, s, SetField::Reps), set.reps));
        record.AddProp(
            StoreProperty::MakeDouble(SetFieldIdent(group, s, SetField::Weight), set.weight));
        record.AddProp(StoreProperty::MakeText(SetFieldIdent(group, s, SetField::Rest), set.rest));
        record.AddProp(
            StoreProperty::MakeUInt16(SetFieldIdent(group, s, SetField::Intensity), set.intensity));
    }
}

// A group saved with an empty first exercise still counts as present here; after DeleteSetGroup it
// no longer does.
bool HasBodyPart(const StoreRecord& record, int group) {
    return record.FindProp(SetFieldIdent(group, 1, SetField::Exercise)) != nullptr;
}

// Only set 1 decides: a group whose first set is blank counts as untrained even if set 2 has an
// exercise.
bool HasTrainedBodyPart(const StoreRecord& record, int group) {
    const auto exercise = record.TextAt(SetFieldIdent(group, 1, SetField::Exercise));
    return exercise && !exercise->isEmpty();
}

// Adds up the group counts until they reach the row, which works because rows are listed in group
// order. With counts 8, 4, 8, 0, 0, 0, row 9 passes the 8 of group 1 and falls within the 12 of
// groups 1 and 2, so the result is 2. Groups with no sets are stepped over, and a row beyond the
// total gives 6.
int RecordedSets::GroupOfRow(int row) const {
    int through = 0;
    for (int g = 1; g <= kSetGroupCount; ++g) {
        through += counts[g - 1];
        if (row <= through)
            return g;
    }
    return kSetGroupCount;
}

// SeekEqual returns false both for a missing key and for an error, so the database's error text
// tells the two apart.
RecordOutcome SeekDayRecord(StoreDatabase& db, const QDate& day) {
    if (db.SeekEqual(DayKeyProp(day)))
        return RecordOutcome::Done;
    return db.LastError().isEmpty() ? RecordOutcome::NoDayRecord : RecordOutcome::StoreFailed;
}

// The database names are looked up once, here. The store is held by reference and has to outlive
// this object.
StrengthRecords::StrengthRecords(RecordStore& store, const CurrentUser& user, BodyRegion region)
    : store_(store),
      region_(region),
      dbA_(user.DbName(region == BodyRegion::Upper ? UserDb::UpperA : UserDb::LowerA)),
      dbB_(user.DbName(region == BodyRegion::Upper ? UserDb::UpperB : UserDb::LowerB)) {}

// Takes the database's own message when it has one and otherwise the store's. Call it before
// another operation on either can change the text.
RecordOutcome StrengthRecords::Failed(const StoreDatabase& db) {
    lastError_ = db.LastError().isEmpty() ? store_.LastError() : db.LastError();
    return RecordOutcome::StoreFailed;
}

// On Done the database is left open and positioned on the day, ready for ReadCurrent, WriteCurrent
// or ReplaceCurrent. On a store failure lastError_ is already set, so callers just return the
// outcome.
RecordOutcome StrengthRecords::OpenDayRecord(StoreDatabase& db, const QString& name,
                                             const QDate& day) {
    if (!db.Open(name, PropKind::FileTime, kDayKeyIdent))
        return Failed(db);
    const RecordOutcome found = SeekDayRecord(db, day);
    return found == RecordOutcome::StoreFailed ? Failed(db) : found;
}

bool StrengthRecords::EnsureDatabase(const QString& name) {
    return EnsureDayDatabase(store_, name, SeedRecord(), &lastError_);
}

// B is not tried when A fails, so the error text stays that of the first failure.
bool StrengthRecords::EnsureDatabases() {
    lastError_.clear();
    return EnsureDatabase(dbA_) && EnsureDatabase(dbB_);
}

bool StrengthRecords::EnsureDayRecords(const QDate& day, const QDateTime& now) {
    lastError_.clear();
    StoreDatabase db(store_);
    for (const QString& name : {dbA_, dbB_}) {
        if (!db.Open(name, PropKind::FileTime, kDayKeyIdent)) {
            Failed(db);
            return false;
        }
        const RecordOutcome found = SeekDayRecord(db, day);
        if (found == RecordOutcome::StoreFailed) {
            Failed(db);
            return false;
        }
        // Only a missing record is added, so calling this again for the same day keeps the start
        // time, notes and sets already stored.
        if (found == RecordOutcome::NoDayRecord) {
            StoreRecord record;
            record.AddProp(DayKeyProp(day));
            if (name == dbA_) {
                record.AddProp(StoreProperty::MakeUInt16(
                    kIdStartHour, static_cast<std::uint16_t>(now.time().hour())));
                record.AddProp(StoreProperty::MakeUInt16(
                    kIdStartMinute, static_cast<std::uint16_t>(now.time().minute())));
                record.AddProp(StoreProperty::MakeUInt16(kIdElapsedMinutes, 0));
                record.AddProp(StoreProperty::MakeInt32(kIdCompleted, 0));
                record.AddProp(StoreProperty::MakeText(kIdNotes, kNotesPlaceholder));
            }
            if (!db.AddRecord(record)) {
                Failed(db);
                return false;
            }
        }
        db.Close();
    }
    return true;
}

RecordOutcome StrengthRecords::ReadHeader(const QDate& day, const QDateTime& now,
                                          WorkoutHeader& header) {
    lastError_.clear();
    StoreDatabase db(store_);
    if (const RecordOutcome found = OpenDayRecord(db, dbA_, day); found != RecordOutcome::Done)
        return found;
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);

    header.notes = record.TextAt(kIdNotes).value_or(kNotesPlaceholder);
    header.completed = record.Int32At(kIdCompleted).value_or(0);
    const auto hour = record.UInt16At(kIdStartHour);
    const int minute = record.UInt16At(kIdStartMinute).value_or(0);
    // Without a usable start hour and minute, a stored duration has nothing to count from, so it
    // is ignored. Notes and completed, read above, are kept. A missing minute alone counts as 0,
    // so hour 18 without a minute still gives 18:00.
    if (!hour || !QTime::isValid(*hour, minute, 0)) {
        header.start = header.end = WallClock(now);
        header.elapsed = QTime(0, 0, 0);
        return RecordOutcome::Done;
    }
    const int m = record.UInt16At(kIdElapsedMinutes).value_or(0);
    const int s = record.UInt16At(kIdElapsedSeconds).value_or(0);
    header.start = WallClock(day, QTime(*hour, minute, 0));
    // The end is not stored but derived from start and whole minutes: 18:00 and 65 minutes give
    // 19:05. Stored seconds go only into elapsed.
    header.end = header.start.addSecs(static_cast<qint64>(m) * 60);
    header.elapsed = StoredElapsed(m, s);
    return RecordOutcome::Done;
}

RecordOutcome StrengthRecords::WriteHeader(const QDate& day, const WorkoutHeader& header) {
    lastError_.clear();
    StoreDatabase db(store_);
    if (const RecordOutcome found = OpenDayRecord(db, dbA_, day); found != RecordOutcome::Done)
        return found;
    // Holds just the header properties; WriteCurrent leaves the record's others, such as set
    // groups 1 and 2, in place.
    StoreRecord record;
    record.AddProp(StoreProperty::MakeUInt16(
        kIdStartHour, static_cast<std::uint16_t>(header.start.time().hour())));
    record.AddProp(StoreProperty::MakeUInt16(
        kIdStartMinute, static_cast<std::uint16_t>(header.start.time().minute())));
    record.AddProp(StoreProperty::MakeUInt16(kIdElapsedMinutes,
                                             ElapsedMinutesBetween(header.start, header.end)));
    record.AddProp(StoreProperty::MakeInt32(kIdCompleted, header.completed));
    record.AddProp(StoreProperty::MakeText(kIdNotes, header.notes));
    record.AddProp(StoreProperty::MakeUInt16(kIdElapsedSeconds,
                                             static_cast<std::uint16_t>(header.elapsed.second())));
    return db.WriteCurrent(record) ? RecordOutcome::Done : Failed(db);
}

RecordOutcome StrengthRecords::WriteSetGroup(const QDate& day, int group, const SetGroup& sets) {
    lastError_.clear();
    StoreDatabase db(store_);
    if (const RecordOutcome found = OpenDayRecord(db, DatabaseOfGroup(group), day);
        found != RecordOutcome::Done)
        return found;
    StoreRecord record;
    AddSetGroup(record, group, sets);
    return db.WriteCurrent(record) ? RecordOutcome::Done : Failed(db);
}

RecordOutcome StrengthRecords::DeleteSetGroup(const QDate& day, int group) {
    lastError_.clear();
    StoreDatabase db(store_);
    if (const RecordOutcome found = OpenDayRecord(db, DatabaseOfGroup(group), day);
        found != RecordOutcome::Done)
        return found;
    // A merging write could not remove properties, so the whole record is read, stripped of the
    // group's and put back with ReplaceCurrent. Writing back a partly filled record here would
    // lose the header or the other groups.
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);
    for (int s = 1; s <= kSetsPerGroup; ++s) {
        for (int k = 0; k < kFieldsPerSet; ++k)
            record.RemoveProp(SetFieldIdent(group, s, static_cast<SetField>(k)));
    }
    return db.ReplaceCurrent(record) ? RecordOutcome::Done : Failed(db);
}

RecordOutcome StrengthRecords::ReadRecordedSets(const QDate& day, RecordedSets& sets) {
    lastError_.clear();
    // Cleared first, so no rows of an earlier call remain. If B fails after A was read, sets
    // already holds A's rows; the list is complete only on Done.
    sets = RecordedSets{};
    StoreDatabase db(store_);
    for (const QString& name : {dbA_, dbB_}) {
        const bool isA = name == dbA_;
        if (!db.Open(name, PropKind::FileTime, kDayKeyIdent))
            return Failed(db);
        const RecordOutcome found = SeekDayRecord(db, day);
        if (found == RecordOutcome::StoreFailed)
            return Failed(db);
        if (found == RecordOutcome::NoDayRecord)
            return isA ? found : RecordOutcome::Done;
        StoreRecord record;
        if (!db.ReadCurrent(record))
            return Failed(db);
        // The record is in memory by now, and the same StoreDatabase is opened for B on the next
        // pass.
        db.Close();
        // A supplies groups 1 and 2, B groups 3 to 6, matching GroupInDatabaseA. Taking A first
        // keeps the rows in the group order GroupOfRow depends on.
        for (int g = isA ? 1 : 3; g <= (isA ? 2 : 6); ++g) {
            // Has to be new for each group, since ReadSetGroup would leave the previous group's
            // values where a property is absent.
            SetGroup group;
            ReadSetGroup(record, g, group);
            for (int s = 1; s <= kSetsPerGroup; ++s) {
                // Blank sets are skipped but the others keep their set numbers: with sets 1 and 3
                // filled, the rows carry 1 and 3 and the count is 2.
                if (group[s - 1].exercise.isEmpty())
                    continue;
                sets.rows.push_back({g, s, group[s - 1]});
                ++sets.counts[g - 1];
            }
        }
    }
    return RecordOutcome::Done;
}

}  // namespace zel
