/*
 * Maps exercises to numbered properties of day records and looks up, creates, changes and removes
 * those records. The free functions work on a StoreRecord in memory, all of them through the
 * identifier table, while AerobicRecords finds the record in the store and applies them to it.
 * Look-ups leave the open database positioned on the record found, and the read, write or replace
 * that follows acts on that current record. Operations that take more than one dependent step run
 * inside a StoreTransaction, which keeps its changes only if Commit is reached. Failures pass
 * through lastError_, which the operations clear on entry.
 */
#include "aerobic/AerobicRecords.h"

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "workout/DayDatabase.h"

namespace zel {

namespace {

// One row per slot, in the field order of SlotIdents. The name and the rating base are equal on
// purpose: ratings count from minute 1, so slot 1 has its name at 701, its ratings at 702 to 721
// and its distance at 722, without a clash. Stored records are read by these numbers, so a changed
// number no longer finds the values already saved.
constexpr SlotIdents kSlots[kAerobicSlots] = {
    {701, 701, 722, 723, 724, 102, 103, 104, 1133, 105, 1132},
    {801, 801, 822, 823, 824, 1136, 1138, 1140, 1134, 1144, 1142},
    {901, 901, 922, 923, 924, 1137, 1139, 1141, 1135, 1145, 1143},
};

// The same value with its type under another identifier.
StoreProperty Retagged(const StoreProperty& p, std::uint16_t ident) {
    switch (p.Kind()) {
        case PropKind::UInt16:
            return StoreProperty::MakeUInt16(ident, p.UInt16Value());
        case PropKind::Int32:
            return StoreProperty::MakeInt32(ident, p.Int32Value());
        case PropKind::Double:
            return StoreProperty::MakeDouble(ident, p.DoubleValue());
        case PropKind::Text:
            return StoreProperty::MakeText(ident, p.TextValue());
        case PropKind::FileTime:
            break;
    }
    // FileTime leaves the switch to get here, which also gives the function a return on every
    // path.
    return StoreProperty::MakeFileTime(ident, p.FileTimeValue());
}

// Moves every property the source slot has to the same field of the target slot, with its type.
void MoveSlot(StoreRecord& record, int from, int to) {
    const auto source = SlotPropertyIdents(from);
    const auto target = SlotPropertyIdents(to);
    for (size_t i = 0; i < source.size(); ++i) {
        // The target field is cleared even when the source has none, so a moved exercise cannot
        // keep a leftover value of the one it replaces.
        record.RemoveProp(target[i]);
        if (const StoreProperty* p = record.FindProp(source[i])) {
            // The copy is made before the removal because p refers to the property that is about
            // to be removed from the record.
            const StoreProperty moved = Retagged(*p, target[i]);
            record.RemoveProp(source[i]);
            record.AddProp(moved);
        }
    }
}

void RemoveSlotProps(StoreRecord& record, int slot) {
    for (std::uint16_t ident : SlotPropertyIdents(slot))
        record.RemoveProp(ident);
}

}  // namespace

const SlotIdents* FindSlotIdents(int slot) {
    return slot >= 1 && slot <= kAerobicSlots ? &kSlots[slot - 1] : nullptr;
}

// The order only has to be the same for each slot: MoveSlot pairs the fields of two slots by their
// index here. One name, twenty ratings and nine single fields fill the thirty places, so a field
// added to SlotIdents needs a larger array as well.
std::array<std::uint16_t, 30> SlotPropertyIdents(int slot) {
    const SlotIdents& s = kSlots[slot - 1];
    std::array<std::uint16_t, 30> idents{};
    int i = 0;
    idents[i++] = s.name;
    for (int m = 1; m <= kRatingMinutes; ++m)
        idents[i++] = s.Rating(m);
    for (std::uint16_t ident : {s.distance, s.heartRate, s.course, s.startHour, s.startMinute,
                                s.elapsedMinutes, s.elapsedSeconds, s.completed, s.notes})
        idents[i++] = ident;
    return idents;
}

AerobicExercise NewExercise(const QDateTime& now) {
    AerobicExercise e;
    e.start = e.end = WallClock(now);
    return e;
}

bool HasSlot(const StoreRecord& record, int slot) {
    const SlotIdents* ids = FindSlotIdents(slot);
    return ids && record.HasProp(ids->name);
}

// Gives the highest used slot rather than a tally: a record with slots 1 and 3 but no slot 2 gives
// 3.
int CountExercises(const StoreRecord& record) {
    if (HasSlot(record, 3))
        return 3;
    return HasSlot(record, 2) ? 2 : 1;
}

void ReadSlot(const StoreRecord& record, int slot, const QDate& day, const QDateTime& now,
              AerobicExercise& exercise) {
    const SlotIdents* ids = FindSlotIdents(slot);
    if (!ids)
        return;
    // Nothing of what was shown before may stay: the next change would save it into this slot.
    exercise = NewExercise(now);
    exercise.notes = record.TextAt(ids->notes).value_or(kNotesPlaceholder);
    const auto hour = record.UInt16At(ids->startHour);
    const int minute = record.UInt16At(ids->startMinute).value_or(0);
    // An absent hour or one that makes no valid time, such as hour 24 or minute 60, counts as no
    // stored time. A missing minute alone reads as 0.
    if (!hour || !QTime::isValid(*hour, minute, 0)) {
        exercise.start = exercise.end = WallClock(now);
        exercise.elapsed = QTime(0, 0, 0);
    } else {
        const int m = record.UInt16At(ids->elapsedMinutes).value_or(0);
        // Start at 18:10 with 25 stored minutes gives an end of 18:35. The sum is made on date and
        // time together, so 23:50 with 30 minutes ends at 0:20 on the next day.
        exercise.start = WallClock(day, QTime(*hour, minute, 0));
        // The elapsed seconds do not move the end.
        exercise.end = exercise.start.addSecs(static_cast<qint64>(m) * 60);
        exercise.elapsed = StoredElapsed(m, record.UInt16At(ids->elapsedSeconds).value_or(0));
    }
    exercise.completed = record.Int32At(ids->completed).value_or(0);

    // A name of another kind still marks the slot as used; it reads as no name.
    if (!HasSlot(record, slot))
        return;
    exercise.name = record.TextAt(ids->name).value_or(QString());
    exercise.course = record.TextAt(ids->course).value_or(QString());
    for (int m = 1; m <= kRatingMinutes; ++m) {
        // A rating that is absent or of another kind keeps the default that NewExercise put there.
        if (auto r = record.UInt16At(ids->Rating(m)))
            exercise.ratings[m - 1] = *r;
    }
    if (auto d = record.DoubleAt(ids->distance))
        exercise.distance = *d;
    exercise.heartRate = record.UInt16At(ids->heartRate).value_or(0);
}

// Only adds and does not look for properties already there; the callers here pass a record that is
// empty or holds just the day key.
void AddSlot(StoreRecord& record, int slot, const AerobicExercise& e) {
    const SlotIdents& ids = kSlots[slot - 1];
    record.AddProp(StoreProperty::MakeText(ids.name, e.name));
    for (int m = 1; m <= kRatingMinutes; ++m)
        record.AddProp(StoreProperty::MakeUInt16(ids.Rating(m), e.ratings[m - 1]));
    record.AddProp(StoreProperty::MakeDouble(ids.distance, e.distance));
    record.AddProp(StoreProperty::MakeUInt16(ids.heartRate, e.heartRate));
    record.AddProp(StoreProperty::MakeText(ids.course, e.course));
    record.AddProp(StoreProperty::MakeUInt16(ids.startHour,
                                             static_cast<std::uint16_t>(e.start.time().hour())));
    record.AddProp(StoreProperty::MakeUInt16(ids.startMinute,
                                             static_cast<std::uint16_t>(e.start.time().minute())));
    // The minutes come from start and end, the seconds below from elapsed. From 6:45 to 7:27
    // stores 42 whatever elapsed says, so a caller has to keep the three values in step.
    record.AddProp(
        StoreProperty::MakeUInt16(ids.elapsedMinutes, ElapsedMinutesBetween(e.start, e.end)));
    record.AddProp(StoreProperty::MakeUInt16(ids.elapsedSeconds,
                                             static_cast<std::uint16_t>(e.elapsed.second())));
    record.AddProp(StoreProperty::MakeInt32(ids.completed, e.completed));
    record.AddProp(StoreProperty::MakeText(ids.notes, e.notes));
}

// The database name is taken once, here. After a change of user a new object is needed, and the
// store must outlive this one because only a reference is kept.
AerobicRecords::AerobicRecords(RecordStore& store, const CurrentUser& user)
    : store_(store), dbName_(user.DbName(UserDb::Aerobic)) {}

// The database's own message comes first; the store's is used when the database has none. The
// fixed return value lets callers record the error and leave in one statement.
AerobicOutcome AerobicRecords::Failed(const StoreDatabase& db) {
    lastError_ = db.LastError().isEmpty() ? store_.LastError() : db.LastError();
    return AerobicOutcome::StoreFailed;
}

// On Done, db is open and positioned on the day's record, which the callers rely on for their
// Current calls.
AerobicOutcome AerobicRecords::OpenDayRecord(StoreDatabase& db, const QDate& day) {
    // A database that is gone (its user deleted under the page) holds no day either.
    if (!DatabaseExists())
        return AerobicOutcome::NoDayRecord;
    if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent))
        return Failed(db);
    if (db.SeekEqual(DayKeyProp(day)))
        return AerobicOutcome::Done;
    // A seek that finds nothing and a seek that fails both return false; only the error text tells
    // them apart.
    return db.LastError().isEmpty() ? AerobicOutcome::NoDayRecord : Failed(db);
}

bool AerobicRecords::DatabaseExists() const {
    return StoreDatabase::Exists(store_, dbName_);
}

bool AerobicRecords::EnsureDatabase() {
    lastError_.clear();
    // Every later day needs an earlier record to begin from: the seed comes with the database.
    return EnsureDayDatabase(store_, dbName_, SeedRecord(), &lastError_);
}

AerobicOutcome AerobicRecords::FindDayRecord(const QDate& day, StoreRecord& record) {
    lastError_.clear();
    // Cleared before the look-up, so a day without a record does not leave the caller with the
    // properties of the day read before.
    record.Clear();
    StoreDatabase db(store_);
    if (const AerobicOutcome found = OpenDayRecord(db, day); found != AerobicOutcome::Done)
        return found;
    return db.ReadCurrent(record) ? AerobicOutcome::Done : Failed(db);
}

AerobicOutcome AerobicRecords::FindPriorRecord(const QDate& day, StoreRecord& record) {
    lastError_.clear();
    record.Clear();
    if (!DatabaseExists())
        return AerobicOutcome::NoPriorRecord;
    StoreDatabase db(store_);
    if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent))
        return Failed(db);
    if (!db.SeekSmaller(DayKeyProp(day)))
        return db.LastError().isEmpty() ? AerobicOutcome::NoPriorRecord : Failed(db);
    return db.ReadCurrent(record) ? AerobicOutcome::Done : Failed(db);
}

AerobicOutcome AerobicRecords::WriteSlot(const QDate& day, int slot,
                                         const AerobicExercise& exercise) {
    lastError_.clear();
    StoreDatabase db(store_);
    if (const AerobicOutcome found = OpenDayRecord(db, day); found != AerobicOutcome::Done)
        return found;
    // The day is looked up first, so a bad slot number on a day without a record is reported as
    // NoDayRecord.
    if (!FindSlotIdents(slot))
        return AerobicOutcome::BadSlot;
    StoreRecord record;
    AddSlot(record, slot, exercise);
    return db.WriteCurrent(record) ? AerobicOutcome::Done : Failed(db);
}

// The day must not have a record yet; that is not tested here, so callers look with FindDayRecord
// first. Of the prior day only the ratings are carried over, while name, distance, course and
// notes begin new.
AerobicOutcome AerobicRecords::CreateDayRecord(const QDate& day, const QDateTime& now,
                                               DayStart* start, AerobicExercise* exercise) {
    lastError_.clear();
    StoreRecord prior;
    if (const AerobicOutcome found = FindPriorRecord(day, prior); found != AerobicOutcome::Done)
        return found;

    DayStart begun;
    AerobicExercise first = NewExercise(now);
    StoreRecord record;
    record.AddProp(DayKeyProp(day));
    const SlotIdents& s1 = kSlots[0];
    if (!HasSlot(prior, 1)) {
        // The fields a day begun from nothing has; course, heart rate and elapsed seconds come
        // with the first write of the slot.
        record.AddProp(StoreProperty::MakeUInt16(
            s1.startHour, static_cast<std::uint16_t>(first.start.time().hour())));
        record.AddProp(StoreProperty::MakeUInt16(
            s1.startMinute, static_cast<std::uint16_t>(first.start.time().minute())));
        record.AddProp(StoreProperty::MakeUInt16(s1.elapsedMinutes, 0));
        record.AddProp(StoreProperty::MakeInt32(s1.completed, 0));
        record.AddProp(StoreProperty::MakeText(s1.notes, kNotesPlaceholder));
        for (int m = 1; m <= kRatingMinutes; ++m)
            record.AddProp(StoreProperty::MakeUInt16(s1.Rating(m), kDefaultRatings[m - 1]));
        // The empty name still has to be added, because its presence marks slot 1 as used. A day
        // begun from the defaults therefore makes the next created day take the other branch and
        // inherit its ratings.
        record.AddProp(StoreProperty::MakeText(s1.name, QString()));
        record.AddProp(StoreProperty::MakeDouble(s1.distance, 0.0));
        StoreDatabase db(store_);
        if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent) || !db.AddRecord(record))
            return Failed(db);
    } else {
        begun.fromDefaults = false;
        begun.priorCount = CountExercises(prior);
        begun.priorSlot2Name = prior.TextAt(kSlots[1].name).value_or(QString());
        begun.priorSlot3Name = prior.TextAt(kSlots[2].name).value_or(QString());
        for (int m = 1; m <= kRatingMinutes; ++m) {
            if (auto r = prior.UInt16At(s1.Rating(m)))
                first.ratings[m - 1] = *r;
        }
        AddSlot(record, 1, first);
        // The add and the full write of slot 1 land together or not at all.
        StoreTransaction transaction(store_);
        // Declared after the transaction, so on an early return the database object is destroyed
        // first and the uncommitted transaction after it.
        StoreDatabase db(store_);
        StoreRecord full;
        AddSlot(full, 1, first);
        if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent) || !db.AddRecord(record) ||
            !db.SeekEqual(DayKeyProp(day)) || !db.WriteCurrent(full))
            return Failed(db);
        db.Close();
        if (!transaction.Commit()) {
            lastError_ = store_.LastError();
            return AerobicOutcome::StoreFailed;
        }
    }
    // The results are handed out only after everything has succeeded, and either pointer may be
    // null.
    if (start)
        *start = begun;
    if (exercise)
        *exercise = first;
    return AerobicOutcome::Done;
}

AerobicOutcome AerobicRecords::RemoveSlot(const QDate& day, int slot, AfterRemove* after) {
    lastError_.clear();
    if (!FindSlotIdents(slot))
        return AerobicOutcome::BadSlot;
    StoreTransaction transaction(store_);
    StoreDatabase db(store_);
    if (const AerobicOutcome found = OpenDayRecord(db, day); found != AerobicOutcome::Done)
        return found;
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);

    AfterRemove next = AfterRemove::ReloadDay;
    if (slot == 1) {
        if (!HasSlot(record, 2) && !HasSlot(record, 3)) {
            // The only exercise keeps its record; the page empties it.
            if (after)
                *after = AfterRemove::EmptyOnlyExercise;
            // Leaving without Commit is harmless here, as nothing has been written.
            return AerobicOutcome::Done;
        }
        RemoveSlotProps(record, 1);
        // With slots 1, 2 and 3 in use, slot 3 becomes slot 1 and slot 2 stays where it is. With
        // only 1 and 2 in use, slot 2 becomes slot 1. Either way the used slots stay without a
        // gap.
        MoveSlot(record, HasSlot(record, 3) ? 3 : 2, 1);
    } else if (slot == 2) {
        RemoveSlotProps(record, 2);
        if (HasSlot(record, 3))
            MoveSlot(record, 3, 2);
    } else {
        RemoveSlotProps(record, 3);
        next = AfterRemove::ShowSlot2;
    }
    // The record is replaced and not written over: WriteCurrent, as WriteSlot uses it, leaves
    // properties it is not given in place, so the removed ones would survive.
    if (!db.ReplaceCurrent(record))
        return Failed(db);
    db.Close();
    if (!transaction.Commit()) {
        lastError_ = store_.LastError();
        return AerobicOutcome::StoreFailed;
    }
    if (after)
        *after = next;
    return AerobicOutcome::Done;
}

}  // namespace zel
