#include "UserDataGenerator.h"

#include <QFile>
#include <random>

#include "store/DayKey.h"
#include "store/StoreDatabase.h"

namespace zel::bench {

namespace {

const char* const kExercises[] = {"Bench Press", "Incline Dumbbell Press", "Cable Flyes",
                                  "Dips",        "Military Press",         "Lateral Raise"};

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
        const auto at = [&](int k) { return static_cast<std::uint16_t>(base + 5 * (s - 1) + k); };
        r.AddProp(StoreProperty::MakeText(at(0), QString::fromLatin1(kExercises[(s - 1) / 2])));
        r.AddProp(StoreProperty::MakeText(at(1), QString::number(8 + (seed + s) % 5)));
        r.AddProp(StoreProperty::MakeDouble(at(2), 40.0 + 2.5 * ((seed + s) % 20)));
        r.AddProp(StoreProperty::MakeText(at(3), QStringLiteral("1:30")));
        r.AddProp(StoreProperty::MakeUInt16(at(4), static_cast<std::uint16_t>(1 + s % 5)));
    }
}

StoreRecord AerobicRecord(const QDate& date, std::uint32_t seed) {
    StoreRecord r;
    AddHeader(r, date, seed);
    r.AddProp(StoreProperty::MakeText(1134, QStringLiteral("Running")));
    r.AddProp(StoreProperty::MakeText(1135, QStringLiteral("River loop")));
    r.AddProp(StoreProperty::MakeDouble(1136, 5.0 + seed % 10));
    r.AddProp(StoreProperty::MakeUInt16(1137, static_cast<std::uint16_t>(120 + seed % 40)));
    for (int m = 0; m < 20; ++m)
        r.AddProp(StoreProperty::MakeUInt16(static_cast<std::uint16_t>(1140 + m),
                                            static_cast<std::uint16_t>(1 + (seed + m) % 10)));
    return r;
}

StoreRecord FoodRecord(const QDate& date, std::uint32_t seed) {
    StoreRecord r;
    r.AddProp(DayKeyProp(date));
    for (int n = 0; n < 5; ++n) {
        const auto id = [&](int k) { return static_cast<std::uint16_t>(1004 + 6 * n + k); };
        r.AddProp(StoreProperty::MakeFileTime(id(0), TimeOfDayValue(7 + 3 * n, 30)));
        r.AddProp(StoreProperty::MakeText(id(1), QStringLiteral("Chicken breast")));
        r.AddProp(StoreProperty::MakeText(id(2), QStringLiteral("Brown rice")));
        r.AddProp(StoreProperty::MakeText(id(3), QStringLiteral("Broccoli")));
        r.AddProp(StoreProperty::MakeText(id(4), QStringLiteral("Apple")));
    }
    for (std::uint16_t id = 1100; id < 1116; ++id)
        r.AddProp(StoreProperty::MakeUInt16(id, static_cast<std::uint16_t>(seed % 200)));
    r.AddProp(StoreProperty::MakeText(1132, QStringLiteral("Ate well.")));
    return r;
}

}  // namespace

QStringList UserDatabases() {
    return {"Zel2AUpperBody", "Zel2BUpperBody", "Zel2ALowerBody",
            "Zel2BLowerBody", "Zel2Aerobic",    "Zel2Food"};
}

StoreRecord StrengthRecord(const QDate& date, int firstBase) {
    StoreRecord r;
    const auto seed = static_cast<std::uint32_t>(date.toJulianDay());
    AddHeader(r, date, seed);
    AddSetGroup(r, firstBase, seed);
    AddSetGroup(r, firstBase + 100, seed);
    return r;
}

bool GenerateUserStore(const QString& path, const QDate& first, const QDate& last, QString* error) {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    auto store = RecordStore::Open(path, RecordStore::Mode::ReadWrite, error);
    if (!store)
        return false;
    const QStringList names = UserDatabases();
    StoreTransaction tx(*store);
    for (int i = 0; i < names.size(); ++i) {
        if (!StoreDatabase::Create(*store, names[i], kDatabaseType, PropKind::FileTime, 64))
            return false;
        StoreDatabase db(*store);
        if (!db.Open(names[i]) || !db.AddRecord(SeedRecord()))
            return false;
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
