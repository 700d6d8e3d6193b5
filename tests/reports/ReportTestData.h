// Day records for report tests, written with plain properties as the record formats lay them out.
#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <initializer_list>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"

namespace zel::test {

// A day database as the pages create it: type 12345 on the day key, with its seed record.
inline void EnsureDayDatabase(RecordStore& store, const QString& name) {
    if (StoreDatabase::Exists(store, name))
        return;
    ASSERT_TRUE(
        StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent));
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(name));
    ASSERT_TRUE(db.AddRecord(SeedRecord()));
}

// Adds the properties to the day's record, creating the record (and the database) first.
inline void PutDay(RecordStore& store, const QString& name, const QDate& day,
                   std::initializer_list<StoreProperty> props) {
    EnsureDayDatabase(store, name);
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(name));
    StoreRecord r;
    for (const StoreProperty& p : props)
        r.AddProp(p);
    if (db.SeekEqual(DayKeyProp(day))) {
        ASSERT_TRUE(db.WriteCurrent(r));
    } else {
        r.AddProp(DayKeyProp(day));
        ASSERT_TRUE(db.AddRecord(r));
    }
}

inline QString DbOf(UserDb db) {
    return CurrentUser().DbName(db);
}

inline void PutAerobic(RecordStore& store, const QDate& day, int slot, const QString& name,
                       double distance, int completed) {
    static const std::uint16_t kName[] = {701, 801, 901}, kDistance[] = {722, 822, 922},
                               kCompleted[] = {105, 1144, 1145};
    PutDay(store, DbOf(UserDb::Aerobic), day,
           {StoreProperty::MakeText(kName[slot - 1], name),
            StoreProperty::MakeDouble(kDistance[slot - 1], distance),
            StoreProperty::MakeInt32(kCompleted[slot - 1], completed)});
}

// Set s of a strength set group: exercise and weight (the other three fields as the grid writes
// them).
inline void PutStrengthSet(RecordStore& store, UserDb db, const QDate& day, int base, int set,
                           const QString& exercise, double weight) {
    const auto id = [&](int k) { return static_cast<std::uint16_t>(base + 5 * (set - 1) + k); };
    PutDay(store, DbOf(db), day,
           {StoreProperty::MakeText(id(0), exercise), StoreProperty::MakeText(id(1), "10"),
            StoreProperty::MakeDouble(id(2), weight), StoreProperty::MakeText(id(3), "2"),
            StoreProperty::MakeUInt16(id(4), 5)});
}

inline void PutCompleted(RecordStore& store, UserDb db, const QDate& day, int completed) {
    PutDay(store, DbOf(db), day, {StoreProperty::MakeInt32(105, completed)});
}

}  // namespace zel::test
