// Fixture records for the utilities' tests: a user's six day databases written with plain
// store records, read back whole, and the bytes of a file.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "store/StoreDatabase.h"
#include "utilities/CsvExport.h"

namespace zel::test {

// The export's six files, in the order it writes them.
inline const QStringList kCsvFiles = {kCsvUpper,  kCsvUpper2,  kCsvLower,
                                      kCsvLower2, kCsvAerobic, kCsvFood};

inline QString UserDbName(UserDb db, const QString& user = QString()) {
    return CurrentUser::DbNameFor(db, user);
}

// Makes the named user current, with settings of its own that are thrown away.
inline bool MakeCurrent(CurrentUser& user, const QString& name) {
    QTemporaryDir dir;
    QString error;
    auto registry = RegistryValues::OpenIniFile(dir.filePath("settings.ini"), &error);
    return registry && user.SetCurrentUser(name, *registry);
}

// The six databases as the pages create them: sorted on the day key, with the seed record.
inline void CreateUserDbs(RecordStore& store, const QString& user = QString()) {
    for (int i = 0; i < 6; ++i) {
        const QString name = UserDbName(static_cast<UserDb>(i), user);
        ASSERT_TRUE(
            StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent));
        StoreDatabase db(store);
        ASSERT_TRUE(db.Open(name));
        ASSERT_TRUE(db.AddRecord(SeedRecord()));
    }
}

inline StoreRecord Day(const QDate& date, std::vector<StoreProperty> props = {}) {
    StoreRecord record;
    record.AddProp(DayKeyProp(date));
    for (const StoreProperty& p : props)
        record.AddProp(p);
    return record;
}

inline void AddRecord(RecordStore& store, const QString& dbName, const StoreRecord& record) {
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(dbName)) << dbName.toStdString();
    ASSERT_TRUE(db.AddRecord(record)) << db.LastError().toStdString();
}

// Every record in the database's order; empty when the database is missing.
inline std::vector<StoreRecord> ReadAll(RecordStore& store, const QString& dbName) {
    std::vector<StoreRecord> records;
    StoreDatabase db(store);
    if (!db.Open(dbName))
        return records;
    db.SetAutoAdvance(true);
    StoreRecord record;
    while (!db.AtEnd() && db.ReadCurrent(record))
        records.push_back(record);
    return records;
}

// All six databases of a user.
inline std::vector<std::vector<StoreRecord>> Snapshot(RecordStore& store,
                                                      const QString& user = QString()) {
    std::vector<std::vector<StoreRecord>> all;
    for (int i = 0; i < 6; ++i)
        all.push_back(ReadAll(store, UserDbName(static_cast<UserDb>(i), user)));
    return all;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline void Exec(RecordStore& store, const char* sql) {
    ASSERT_EQ(sqlite3_exec(store.Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(store.Handle());
}

// A version-1 database as the first version made it: sorted on the day key, with the seed.
inline void CreateV1(RecordStore& store, const char* name, std::vector<StoreRecord> days = {}) {
    ASSERT_TRUE(StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, 64));
    AddRecord(store, name, SeedRecord());
    for (const StoreRecord& day : days)
        AddRecord(store, name, day);
}

// The four version-1 databases, each with one day of 14 June 2003.
inline void CreateAllV1(RecordStore& store, const QDate& day = QDate(2003, 6, 14)) {
    using P = StoreProperty;
    CreateV1(store, "ZelUpperBody", {Day(day, {P::MakeText(106, "Bench")})});
    CreateV1(store, "ZelLowerBody", {Day(day, {P::MakeText(106, "Squat")})});
    CreateV1(store, "ZelAerobic", {Day(day, {P::MakeText(601, "Run")})});
    CreateV1(store, "ZelFood", {Day(day, {P::MakeUInt16(701, 6)})});
}

}  // namespace zel::test
