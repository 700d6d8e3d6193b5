/*
 * Keeps a day's measurements, notes and meals as properties of one record in a database keyed by
 * day. Public operations clear messages_, and OpenDay then puts the database on the day's record;
 * the helpers append to messages_ what went wrong. Meals lie in numbered slots from 1, ordered by
 * time and without gaps, and every change to them goes through SortThroughTemp, which rebuilds
 * that order with the help of a temporary database. Meal changes run inside a transaction that is
 * committed as the last step, so an early return leaves it uncommitted. The database must exist
 * before a day record can be created, and the day record before anything can be saved to it.
 */
#include "daily/FoodRecords.h"

#include <algorithm>
#include <cmath>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "workout/DayDatabase.h"

namespace zel {

// InfoOf indexes this table by enumerator value, so the rows must stand in the order of the
// enumerators. The kind decides how a value is stored and read back; changing it for an existing
// identifier would make saved values read as absent, that is as zero.
const std::array<MeasureInfo, kMeasureCount> kMeasures = {{
    {Measure::Water, 1001, PropKind::UInt16, "Water (cups)", 0, 99, 0},
    {Measure::Weight, 1002, PropKind::UInt16, "Weight", 0, 999, 0},
    {Measure::BodyFat, 1003, PropKind::Double, "%Body Fat", 0, 99.9, 1},
    {Measure::Waist, 1146, PropKind::Double, "Waist", 0, 999.9, 1},
    {Measure::Sleep, 1147, PropKind::Double, "Sleep", 0, 24, 1},
    {Measure::Quads, 1148, PropKind::Double, "Quads", 0, 999.9, 1},
    {Measure::Calves, 1149, PropKind::Double, "Calves", 0, 999.9, 1},
    {Measure::Biceps, 1150, PropKind::Double, "Biceps", 0, 999.9, 1},
    {Measure::Chest, 1151, PropKind::Double, "Chest", 0, 999.9, 1},
    {Measure::Feeling, 1152, PropKind::UInt16, "Overall Feeling", 0, 10, 0},
    {Measure::SleepQuality, 1153, PropKind::UInt16, "Sleep Quality", 0, 10, 0},
    {Measure::Systolic, 1154, PropKind::UInt16, "BP sys", 0, 999, 0},
    {Measure::Diastolic, 1155, PropKind::UInt16, "BP dia", 0, 999, 0},
    {Measure::RestingHeartRate, 1156, PropKind::UInt16, "Rest HR", 0, 999, 0},
}};

const MeasureInfo& InfoOf(Measure m) {
    return kMeasures[static_cast<int>(m)];
}

namespace {

// Keeps hour and minute only; seconds are dropped.
FileTime MealTime(const QTime& t) {
    return TimeOfDayValue(t.hour(), t.minute());
}

// A value that gives no time of day becomes midnight.
QTime MealTimeOf(FileTime value) {
    return TimeOfDayFromValue(value).value_or(QTime(0, 0));
}

// Writes all five properties even when a text is empty, so that writing over a used slot leaves
// none of the old meal's items behind.
void AddMealProps(StoreRecord& record, int slot, const Meal& meal) {
    record.AddProp(StoreProperty::MakeFileTime(MealTimeIdent(slot), MealTime(meal.time)));
    record.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 0), meal.protein));
    record.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 1), meal.carbohydrate));
    record.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 2), meal.vegetable));
    record.AddProp(StoreProperty::MakeText(MealItemIdent(slot, 3), meal.other));
}

void RemoveMealProps(StoreRecord& record, int slot) {
    record.RemoveProp(MealTimeIdent(slot));
    for (int item = 0; item < 4; ++item)
        record.RemoveProp(MealItemIdent(slot, item));
}

// The slot's meal when its time property is present; absent items read as empty.
std::optional<Meal> MealAt(const StoreRecord& record, int slot) {
    // The time marks a slot as used: items without a time don't count as a meal.
    const auto time = record.FileTimeAt(MealTimeIdent(slot));
    if (!time)
        return std::nullopt;
    Meal meal;
    meal.time = MealTimeOf(*time);
    meal.protein = record.TextAt(MealItemIdent(slot, 0)).value_or(QString());
    meal.carbohydrate = record.TextAt(MealItemIdent(slot, 1)).value_or(QString());
    meal.vegetable = record.TextAt(MealItemIdent(slot, 2)).value_or(QString());
    meal.other = record.TextAt(MealItemIdent(slot, 3)).value_or(QString());
    return meal;
}

}  // namespace

// Stops at the first slot without a time: with times in slots 1, 2 and 4, two meals come back.
// This is why the slots have to be kept free of gaps.
std::vector<Meal> ReadMeals(const StoreRecord& record) {
    std::vector<Meal> meals;
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        auto meal = MealAt(record, slot);
        if (!meal)
            break;
        meals.push_back(std::move(*meal));
    }
    return meals;
}

void ReadMeasurements(const StoreRecord& record, DayMeasurements& m) {
    for (const MeasureInfo& info : kMeasures) {
        double& v = m[info.measure];
        if (info.kind == PropKind::UInt16)
            v = record.UInt16At(info.ident).value_or(0);
        else
            v = record.DoubleAt(info.ident).value_or(0.0);
    }
    // A day without stored notes shows the same placeholder that CreateDayRecord writes.
    m.notes = record.TextAt(kIdNotes).value_or(kNotesPlaceholder);
}

FoodRecords::FoodRecords(RecordStore& store, QString databaseName)
    : store_(store), dbName_(std::move(databaseName)) {}

FoodRecords::FoodRecords(RecordStore& store, const CurrentUser& user)
    : FoodRecords(store, user.DbName(UserDb::Food)) {}

FoodOutcome FoodRecords::Refuse(const QString& message) {
    messages_ << message;
    return FoodOutcome::Refused;
}

// The database's own error comes first; the store's is used when the database has none.
FoodOutcome FoodRecords::Failed(const StoreDatabase& db) {
    messages_ << (db.LastError().isEmpty() ? store_.LastError() : db.LastError());
    return FoodOutcome::StoreFailed;
}

bool FoodRecords::EnsureDatabase() {
    messages_.clear();
    QString error;
    if (EnsureDayDatabase(store_, dbName_, SeedRecord(), &error))
        return true;
    messages_ << error;
    return false;
}

FoodOutcome FoodRecords::Commit(StoreTransaction& transaction) {
    if (transaction.Commit())
        return FoodOutcome::Done;
    messages_ << store_.LastError();
    return FoodOutcome::StoreFailed;
}

// Without a message for a missing day record: each caller has its own text.
FoodOutcome FoodRecords::OpenDay(StoreDatabase& db, const QDate& day, const QString& notFound) {
    // Checked before opening, so that a missing database is told apart from a failure to open one.
    if (!StoreDatabase::Exists(store_, dbName_)) {
        if (!notFound.isEmpty())
            messages_ << notFound;
        return FoodOutcome::NoDatabase;
    }
    if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent))
        return Failed(db);
    // On Done the database stays on the day's record, which the callers' ReadCurrent, WriteCurrent
    // and ReplaceCurrent rely on. A false result means either no match or a failure; LastError
    // below tells which.
    if (db.SeekEqual(DayKeyProp(day)))
        return FoodOutcome::Done;
    if (!db.LastError().isEmpty())
        return Failed(db);
    if (!notFound.isEmpty())
        messages_ << notFound;
    return FoodOutcome::NoDayRecord;
}

// A missing database or record is reported by the outcome alone; store failures also leave a
// message.
FoodOutcome FoodRecords::HasDayRecord(const QDate& day) {
    messages_.clear();
    StoreDatabase db(store_);
    return OpenDay(db, day, QString());
}

// Doesn't look for an existing record of the day, so ask HasDayRecord first.
FoodOutcome FoodRecords::CreateDayRecord(const QDate& day) {
    messages_.clear();
    StoreDatabase db(store_);
    if (!db.Open(dbName_, PropKind::FileTime, kDayKeyIdent))
        return Failed(db);
    StoreRecord record;
    record.AddProp(DayKeyProp(day));
    record.AddProp(StoreProperty::MakeText(kIdNotes, kNotesPlaceholder));
    return db.AddRecord(record) ? FoodOutcome::Done : Failed(db);
}

FoodOutcome FoodRecords::SaveMeasurements(const QDate& day, const DayMeasurements& m) {
    messages_.clear();
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, QString()); found != FoodOutcome::Done)
        return found;
    // Holds just the measurements and notes. The meals survive because WriteCurrent merges
    // properties into the record, which EditMeal relies on as well.
    StoreRecord record;
    for (const MeasureInfo& info : kMeasures) {
        // Out-of-range values are clamped silently: a body fat of 120 is stored as 99.9. Clamping
        // before rounding also keeps whole numbers within their limit, so 99.7 cups of water
        // become 99, while 7.6 become 8.
        const double v = std::clamp(m[info.measure], info.lower, info.upper);
        if (info.kind == PropKind::UInt16)
            record.AddProp(
                StoreProperty::MakeUInt16(info.ident, static_cast<std::uint16_t>(std::lround(v))));
        else
            record.AddProp(StoreProperty::MakeDouble(info.ident, v));
    }
    record.AddProp(StoreProperty::MakeText(kIdNotes, m.notes));
    return db.WriteCurrent(record) ? FoodOutcome::Done : Failed(db);
}

FoodOutcome FoodRecords::ReadDay(const QDate& day, FoodDay& out) {
    messages_.clear();
    // Reset first, so a day that can't be read gives an empty FoodDay and not the caller's
    // previous one.
    out = FoodDay{};
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, QString()); found != FoodOutcome::Done)
        return found;
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);
    ReadMeasurements(record, out.measurements);
    out.meals = ReadMeals(record);
    return FoodOutcome::Done;
}

// Expects db on the day's record. An add passes the new meal as extra and clearFirst false; edit,
// delete and resort pass no extra and clearFirst true, which gathers meals across gaps and empties
// the slots before they are refilled.
FoodOutcome FoodRecords::SortThroughTemp(StoreDatabase& db, const Meal* extra, bool clearFirst) {
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);

    StoreDatabase temp(store_);
    if (StoreDatabase::Exists(store_, kTempDatabase)) {
        // Left from elsewhere: none of its records belongs to this day.
        messages_ << kMsgTempError;
        // The message doesn't stop the work: once the leftover is deleted the sort goes on, so a
        // Done outcome can still carry a message.
        if (!temp.Open(kTempDatabase) || !temp.DeleteDatabase())
            return Failed(temp);
    }
    if (!StoreDatabase::Create(store_, kTempDatabase, kDatabaseType, PropKind::FileTime,
                               kIdTempSort) ||
        !temp.Open(kTempDatabase))
        return Failed(temp);

    // In slot order: the sort keeps equal times in the order they were entered.
    std::vector<Meal> meals;
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        const auto meal = MealAt(record, slot);
        if (meal) {
            meals.push_back(*meal);
        } else if (!clearFirst) {
            break;  // adding: the meals end at the first slot without a time
        }
    }
    if (extra)
        meals.push_back(*extra);
    for (const Meal& meal : meals) {
        StoreRecord r;
        // Whatever slot a meal came from, it uses slot 1's identifiers here, so that one property
        // holds the time in all temporary records.
        AddMealProps(r, 1, meal);
        if (!temp.AddRecord(r))
            return Failed(temp);
    }

    // Without clearing, old slots would outlive a shorter list: after deleting meal 2 of 4, the
    // rest go to slots 1 to 3 and slot 4 would still hold its old meal. ReplaceCurrent is needed
    // because a merging write wouldn't remove properties. An add can skip this, since the list
    // grows by one and overwrites its old slots.
    if (clearFirst) {
        for (int slot = 1; slot <= kMaxMeals; ++slot)
            RemoveMealProps(record, slot);
        if (!db.ReplaceCurrent(record))
            return Failed(db);
    }

    if (!temp.SeekFirst()) {
        // Finding no first record is fine when there are no meals, as after deleting the last one;
        // with meals it is an error.
        if (!temp.LastError().isEmpty() || !meals.empty()) {
            messages_ << kMsgErrorWriting;
            return FoodOutcome::StoreFailed;
        }
    }
    StoreRecord sorted;
    // Makes ReadCurrent step to the next record, which is what moves the loop below forward.
    temp.SetAutoAdvance(true);
    for (int slot = 1; slot <= kMaxMeals && !temp.AtEnd(); ++slot) {
        StoreRecord r;
        if (!temp.ReadCurrent(r))
            return Failed(temp);
        if (const auto meal = MealAt(r, 1))
            AddMealProps(sorted, slot, *meal);
    }
    // With no meals left there is nothing to write; the slots were already cleared above.
    if (!sorted.IsEmpty() && !db.WriteCurrent(sorted))
        return Failed(db);
    // The day's database is closed from here on, so callers can do no more with it than commit.
    db.Close();
    if (!temp.DeleteDatabase())
        return Failed(temp);
    return FoodOutcome::Done;
}

FoodOutcome FoodRecords::AddMeal(const QDate& day, const Meal& meal) {
    messages_.clear();
    // Declared before the database so that it is destroyed after it, on early returns too.
    StoreTransaction transaction(store_);
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, kMsgRecordNotFound); found != FoodOutcome::Done)
        return found;
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);
    // Needed before the sort, whose refill loop ends at kMaxMeals and would silently drop the
    // latest meal of a list one too long.
    if (ReadMeals(record).size() >= static_cast<size_t>(kMaxMeals))
        return Refuse(kMsgMaxMeals);
    if (const FoodOutcome sorted = SortThroughTemp(db, &meal, false); sorted != FoodOutcome::Done)
        return sorted;
    return Commit(transaction);
}

// Slots count from 1. The edited meal may end up in another slot: with meals at 8:00, 12:00 and
// 18:00, moving the first to 13:00 makes it slot 2, so callers must read the day again before
// using slot numbers.
FoodOutcome FoodRecords::EditMeal(const QDate& day, int slot, const Meal& meal) {
    messages_.clear();
    StoreTransaction transaction(store_);
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, kMsgRecordNotFound); found != FoodOutcome::Done)
        return found;
    if (slot < 1 || slot > kMaxMeals)
        return Refuse(kMsgMaxMeals);
    StoreRecord slotProps;
    AddMealProps(slotProps, slot, meal);
    if (!db.WriteCurrent(slotProps))
        return Failed(db);
    if (const FoodOutcome sorted = SortThroughTemp(db, nullptr, true); sorted != FoodOutcome::Done)
        return sorted;
    return Commit(transaction);
}

FoodOutcome FoodRecords::DeleteMeal(const QDate& day, int slot) {
    messages_.clear();
    StoreTransaction transaction(store_);
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, kMsgDeleteAccess); found != FoodOutcome::Done)
        return found;
    if (slot < 1 || slot > kMaxMeals)
        return Refuse(kMsgMaxMeals);
    StoreRecord record;
    if (!db.ReadCurrent(record))
        return Failed(db);
    RemoveMealProps(record, slot);
    // Must be stored before sorting, because SortThroughTemp reads the record afresh from the
    // database.
    if (!db.ReplaceCurrent(record))
        return Failed(db);
    if (const FoodOutcome sorted = SortThroughTemp(db, nullptr, true); sorted != FoodOutcome::Done)
        return sorted;
    return Commit(transaction);
}

// Changes no meal's content; it orders the slots by time and closes gaps.
FoodOutcome FoodRecords::ResortMeals(const QDate& day) {
    messages_.clear();
    StoreTransaction transaction(store_);
    StoreDatabase db(store_);
    if (const FoodOutcome found = OpenDay(db, day, kMsgRecordNotFound); found != FoodOutcome::Done)
        return found;
    if (const FoodOutcome sorted = SortThroughTemp(db, nullptr, true); sorted != FoodOutcome::Done)
        return sorted;
    return Commit(transaction);
}

QString NextMealText(RecordStore& store, const CurrentUser& user, const QDate& today,
                     const QTime& now) {
    StoreDatabase db(store);
    const QString name = user.DbName(UserDb::Food);
    StoreRecord record;
    // A missing database, a missing day and a store error all give this same text.
    if (!StoreDatabase::Exists(store, name) || !db.Open(name, PropKind::FileTime, kDayKeyIdent) ||
        !db.SeekEqual(DayKeyProp(today)) || !db.ReadCurrent(record))
        return QStringLiteral("No meals planned today");
    // Every slot is looked at, gaps included, up to the first that gives an item.
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        const auto time = record.FileTimeAt(MealTimeIdent(slot));
        if (!time)
            continue;
        const QTime t = MealTimeOf(*time);
        // Strictly later by the minute: at 12:30 a meal at 12:30 is passed over and one at 12:31
        // counts. The first match is the next meal because the slots are in time order.
        if (!(t.hour() > now.hour() || (t.hour() == now.hour() && t.minute() > now.minute())))
            continue;
        QStringList items;
        for (int item = 0; item < 4; ++item) {
            const auto text = record.TextAt(MealItemIdent(slot, item));
            if (text && !text->isEmpty())
                items << *text;
        }
        // A later meal without any item text is skipped in favour of the one after it.
        if (!items.isEmpty())
            return items.join(QStringLiteral(", "));
    }
    return QStringLiteral("No remaining meals scheduled");
}

}  // namespace zel
