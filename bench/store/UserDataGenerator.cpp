/*
 * Fills a new store file with one record per day in six databases, for the benchmarks to read.
 * Every value is computed from the day's Julian day number, used as a seed, so the same dates give
 * the same content in every run. GenerateUserStore walks through the databases and the days, picks
 * the record builder by the database's place in UserDatabases, and commits everything as one
 * transaction.
 */
#include "UserDataGenerator.h"

#include <QDir>
#include <QFile>
#include <random>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"

namespace zel::bench {

namespace {

const char* const kExercises[] = {"Bench Press", "Incline Dumbbell Press", "Cable Flyes",
                                  "Dips",        "Military Press",         "Lateral Raise"};

// The remainders keep each value in a fixed range: 102 gets 6 to 19, 103 gets 0 to 59 and 104 gets
// 30 to 89. For June 15, 2015 the seed is 2457189, which gives 13, 9 and 39.
void AddHeader(StoreRecord& r, const QDate& date, std::uint32_t seed) {
    r.AddProp(DayKeyProp(date));
    r.AddProp(StoreProperty::MakeUInt16(102, static_cast<std::uint16_t>(6 + seed % 14)));
    r.AddProp(StoreProperty::MakeUInt16(103, static_cast<std::uint16_t>(seed % 60)));
    r.AddProp(StoreProperty::MakeUInt16(104, static_cast<std::uint16_t>(30 + seed % 60)));
    r.AddProp(StoreProperty::MakeInt32(105, 1));
    r.AddProp(StoreProperty::MakeText(1132, QStringLiteral("Felt strong today, slept well.")));
    r.AddProp(StoreProperty::MakeUInt16(1133, static_cast<std::uint16_t>(seed % 60)));
}

// Twelve sets of one body part at base: exercise, reps, weight, rest, intensity.
void AddSetGroup(StoreRecord& r, int base, std::uint32_t seed) {
    for (int s = 1; s <= 12; ++s) {
        // Each set takes five idents in a row. With base 106, set 1 fills 106 to 110 and set 12
        // ends at 165, so groups whose bases lie 100 apart cannot overlap.
        const auto at = [&](int k) { return static_cast<std::uint16_t>(base + 5 * (s - 1) + k); };
        // Two sets share an exercise: sets 1 and 2 take entry 0, sets 11 and 12 take entry 5, the
        // last of the six names.
        r.AddProp(StoreProperty::MakeText(at(0), QString::fromLatin1(kExercises[(s - 1) / 2])));
        r.AddProp(StoreProperty::MakeText(at(1), QString::number(8 + (seed + s) % 5)));
        // Weights run from 40.0 to 87.5 in steps of 2.5, and each set is one step above the one
        // before until the remainder wraps to 0.
        r.AddProp(StoreProperty::MakeDouble(at(2), 40.0 + 2.5 * ((seed + s) % 20)));
        r.AddProp(StoreProperty::MakeText(at(3), QStringLiteral("1:30")));
        r.AddProp(StoreProperty::MakeUInt16(at(4), static_cast<std::uint16_t>(1 + s % 5)));
    }
}

// A day of the aerobic log as the page writes it: the day key and slot 1 whole; every third
// day a second exercise in slot 2.
StoreRecord AerobicRecord(const QDate& date, std::uint32_t seed) {
    StoreRecord r;
    r.AddProp(DayKeyProp(date));
    const QDateTime start(date, QTime(6 + static_cast<int>(seed % 12), 15));
    AerobicExercise e;
    e.name = QStringLiteral("Running");
    e.course = QStringLiteral("River loop");
    e.distance = 5.0 + seed % 10;
    e.heartRate = static_cast<std::uint16_t>(120 + seed % 40);
    for (int m = 0; m < kRatingMinutes; ++m)
        e.ratings[m] = static_cast<std::uint16_t>(1 + (seed + m) % 10);
    e.start = start;
    // 30 to 89 minutes after a start between 6:15 and 17:15, so the exercise ends by 18:44 on the
    // same day.
    e.end = start.addSecs(60 * (30 + seed % 60));
    e.elapsed = QTime(0, static_cast<int>(30 + seed % 30), 0);
    e.completed = 1;
    e.notes = QStringLiteral("Easy pace, windy.");
    AddSlot(r, 1, e);
    // The second exercise reuses e, so everything but the name and the course equals slot 1.
    if (seed % 3 == 0) {
        e.name = QStringLiteral("Cycling");
        e.course = QStringLiteral("Hill route");
        AddSlot(r, 2, e);
    }
    return r;
}

// A day of the food log: the fourteen measurements with the notes, and five meals in slots 1..5.
StoreRecord FoodRecord(const QDate& date, std::uint32_t seed) {
    StoreRecord r;
    r.AddProp(DayKeyProp(date));
    for (const MeasureInfo& m : kMeasures) {
        // The property type must follow the kind given in the table. Doubles run from 0.0 to 9.9
        // in tenths, the others from 0 to 9.
        if (m.kind == PropKind::Double)
            r.AddProp(StoreProperty::MakeDouble(m.ident, (seed % 100) / 10.0));
        else
            r.AddProp(StoreProperty::MakeUInt16(m.ident, static_cast<std::uint16_t>(seed % 10)));
    }
    r.AddProp(StoreProperty::MakeText(kIdNotes, QStringLiteral("Ate well.")));
    for (int slot = 1; slot <= 5; ++slot) {
        // Meals are three hours apart: slot 1 is at 7:30, slot 5 at 19:30.
        r.AddProp(
            StoreProperty::MakeFileTime(MealTimeIdent(slot), TimeOfDayValue(4 + 3 * slot, 30)));
        r.AddProp(
            StoreProperty::MakeText(MealItemIdent(slot, 0), QStringLiteral("Chicken breast")));
        r.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 1), QStringLiteral("Brown rice")));
        r.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 2), QStringLiteral("Broccoli")));
        r.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 3), QStringLiteral("Apple")));
    }
    return r;
}

}  // namespace

QString BenchDir() {
    const QString dir = qEnvironmentVariableIsSet("ZEL_BENCH_DIR")
                            ? qEnvironmentVariable("ZEL_BENCH_DIR")
                            : QDir::tempPath() + QStringLiteral("/zelmora-bench");
    QDir().mkpath(dir);
    return dir;
}

// GenerateUserStore chooses the record layout by the index in this list, so a change of order here
// needs the same change in its switch.
QStringList UserDatabases() {
    return {"Zel2AUpperBody", "Zel2BUpperBody", "Zel2ALowerBody",
            "Zel2BLowerBody", "Zel2Aerobic",    "Zel2Food"};
}

// Depends on nothing but its arguments, so a benchmark can rebuild the record that was stored for
// a day. The second group lies 100 above the first: 106 and 206, or 306 and 406 for the B
// databases.
StoreRecord StrengthRecord(const QDate& date, int firstBase) {
    StoreRecord r;
    const auto seed = static_cast<std::uint32_t>(date.toJulianDay());
    AddHeader(r, date, seed);
    AddSetGroup(r, firstBase, seed);
    AddSetGroup(r, firstBase + 100, seed);
    return r;
}

bool GenerateUserStore(const QString& path, const QDate& first, const QDate& last, QString* error) {
    // The side files of SQLite's WAL mode go together with the database, so that nothing of an
    // earlier store remains at this path. A file that does not exist is no error here.
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, error);
    if (!store)
        return false;
    const QStringList names = UserDatabases();
    // One transaction spans all six databases, which spares a commit for each of the many thousand
    // days. It is declared after store and so is destroyed before it.
    StoreTransaction tx(*store);
    for (int i = 0; i < names.size(); ++i) {
        if (!StoreDatabase::Create(*store, names[i], kDatabaseType, PropKind::FileTime, 64))
            return false;
        StoreDatabase db(*store);
        if (!db.Open(names[i]) || !db.AddRecord(SeedRecord()))
            return false;
        // Both ends are included. When first is later than last, the database holds only its seed
        // record.
        for (QDate d = first; d <= last; d = d.addDays(1)) {
            const auto seed = static_cast<std::uint32_t>(d.toJulianDay());
            StoreRecord r;
            switch (i) {
                case 0:
                case 2:
                    r = StrengthRecord(d, 106);
                    break;
                // Database B holds groups 3 to 6; a day fills two of them.
                case 1:
                case 3:
                    r = StrengthRecord(d, 306);
                    break;
                case 4:
                    r = AerobicRecord(d, seed);
                    break;
                default:
                    r = FoodRecord(d, seed);
            }
            // error must not be null: it is written through without a check when a record or the
            // commit fails.
            if (!db.AddRecord(r)) {
                *error = db.LastError();
                return false;
            }
        }
    }
    if (!tx.Commit()) {
        *error = store->LastError();
        return false;
    }
    return true;
}

}  // namespace zel::bench
