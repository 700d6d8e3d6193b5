/*
 * Walks a user's day records, deletes those whose tested properties are all absent or hold their
 * kind's empty value, then has SQLite shrink the file. The test tables feed PassesAll, which asks
 * IsEmptyProp about one property at a time. Aerobic and food share one walk, while strength walks
 * two databases and joins their records by day key. A routine opens its transaction once its
 * databases have proved usable and commits after its last record, so an early return undoes its
 * deletions. Compact carries on past a failed routine and vacuums after the transactions have
 * ended.
 */
#include "utilities/Compact.h"

#include <sqlite3.h>
#include <QStringList>

#include <array>
#include <optional>
#include <set>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

constexpr std::array<EmptinessTest, 4> kStrengthA = {{
    {106, EmptyKind::Text},    // set 1 of set group 1
    {206, EmptyKind::Text},    // set 1 of set group 2
    {1132, EmptyKind::Notes},  // notes
    {105, EmptyKind::Flag},    // completed
}};

// A day without a B record passes all of these, because an absent property counts as empty.
constexpr std::array<EmptinessTest, 4> kStrengthB = {{
    {306, EmptyKind::Text},
    {406, EmptyKind::Text},
    {506, EmptyKind::Text},
    {606, EmptyKind::Text},
}};

// Per exercise slot 1, 2, 3: completed, exercise, distance, notes, course, average heart rate.
constexpr std::array<EmptinessTest, 18> kAerobic = {{
    {105, EmptyKind::Flag},
    {1144, EmptyKind::Flag},
    {1145, EmptyKind::Flag},
    {701, EmptyKind::Text},
    {801, EmptyKind::Text},
    {901, EmptyKind::Text},
    {722, EmptyKind::Double},
    {822, EmptyKind::Double},
    {922, EmptyKind::Double},
    {1132, EmptyKind::Notes},
    {1142, EmptyKind::Notes},
    {1143, EmptyKind::Notes},
    {724, EmptyKind::Text},
    {824, EmptyKind::Text},
    {924, EmptyKind::Text},
    {723, EmptyKind::UInt16},
    {823, EmptyKind::UInt16},
    {923, EmptyKind::UInt16},
}};

// A measurement stored as 0 counts as not recorded, but a stored first meal time keeps the day
// whatever its value, so a meal at midnight is not mistaken for an empty field.
constexpr std::array<EmptinessTest, 16> kFood = {{
    {1001, EmptyKind::UInt16},    // water
    {1002, EmptyKind::UInt16},    // weight
    {1003, EmptyKind::Double},    // body fat
    {1010, EmptyKind::Presence},  // time of the first meal
    {1132, EmptyKind::Notes},     // notes
    {1147, EmptyKind::Double},    // sleep
    {1153, EmptyKind::UInt16},    // sleep quality
    {1154, EmptyKind::UInt16},    // systolic
    {1155, EmptyKind::UInt16},    // diastolic
    {1156, EmptyKind::UInt16},    // resting heart rate
    {1152, EmptyKind::UInt16},    // overall feeling
    {1151, EmptyKind::Double},    // chest
    {1150, EmptyKind::Double},    // biceps
    {1146, EmptyKind::Double},    // waist
    {1148, EmptyKind::Double},    // quads
    {1149, EmptyKind::Double},    // calves
}};

std::optional<FileTime> DayKeyOf(const StoreRecord& record) {
    return record.FileTimeAt(kDayKeyIdent);
}

bool IsSeed(const StoreRecord& record) {
    // A record without a day key compares unequal to the seed key and so is not reported as the
    // seed; callers have to check for a missing key themselves.
    return DayKeyOf(record) == SeedDayKey();
}

// A read or a delete the store refused: the routine's transaction rolls back, nothing of it is
// deleted, and the user is told.
int StoreFailed(UtilityHost& host) {
    // The rollback is not done here: it comes from the caller's StoreTransaction leaving scope
    // uncommitted, so callers must return this result at once and not go on to Commit.
    host.Message(QStringLiteral("Data access error"));
    host.SetStatus(QStringLiteral("Data access error"));
    return kCompactFailed;
}

// Opens a database for a walk: missing and empty are reported and end the routine.
enum class Opened { Ok, Missing, Empty };
Opened OpenForWalk(RecordStore& store, StoreDatabase& db, const QString& name) {
    // A database that exists but cannot be opened is reported as Missing too. One that holds
    // nothing but its seed record is Ok, and its walk simply deletes nothing.
    if (!StoreDatabase::Exists(store, name) || !db.Open(name))
        return Opened::Missing;
    return db.RecordCount() == 0 ? Opened::Empty : Opened::Ok;
}

// The walk of one database: every record but the seed (and those without a day key, which
// nothing can be paired with) examined once, deleted when empty by the tests.
int CompactSingle(RecordStore& store, const QString& name, std::span<const EmptinessTest> tests,
                  const QString& working, const QString& notFound, const QString& empty,
                  UtilityHost& host) {
    host.SetStatus(working);
    host.SetPos(0);
    host.SetStep(1);
    StoreDatabase db(store);
    switch (OpenForWalk(store, db, name)) {
        case Opened::Missing:
            host.SetStatus(notFound);
            return -1;
        case Opened::Empty:
            host.SetStatus(empty);
            return -1;
        case Opened::Ok:
            break;
    }
    // The range is fixed before the first deletion. The bar steps once per record examined, kept
    // or deleted, so with 40 records it reaches 40 however many of them go.
    host.SetRange(0, db.RecordCount());
    // Begun after the early returns above, so a missing or empty database opens no transaction.
    StoreTransaction transaction(store);
    int deleted = 0;
    StoreRecord record;
    for (bool on = db.SeekFirst(); on && !db.AtEnd(); on = db.SeekNext()) {
        if (!db.ReadCurrent(record))
            return StoreFailed(host);
        // The key and the seed are checked before the tests, since a seed record with no content
        // would otherwise pass them and be deleted.
        if (DayKeyOf(record) && !IsSeed(record) && PassesAll(record, tests)) {
            // The loop goes on with SeekNext after a deletion, so it relies on the cursor still
            // finding the record that follows the deleted one.
            if (!db.DeleteCurrent())
                return StoreFailed(host);
            ++deleted;
        }
        host.StepIt();
    }
    // A refused commit counts as a failure like any other step, and the number of deletions is
    // dropped because none of them lasts.
    if (!transaction.Commit())
        return StoreFailed(host);
    host.SetStatus(QStringLiteral("Done."));
    return deleted;
}

}  // namespace

std::span<const EmptinessTest> StrengthATests() {
    return kStrengthA;
}
std::span<const EmptinessTest> StrengthBTests() {
    return kStrengthB;
}
std::span<const EmptinessTest> AerobicTests() {
    return kAerobic;
}
std::span<const EmptinessTest> FoodTests() {
    return kFood;
}

bool IsEmptyProp(const StoreRecord& record, const EmptinessTest& test) {
    // An absent property is empty for every kind, which is what lets an empty record stand in for
    // a missing one.
    const StoreProperty* prop = record.FindProp(test.ident);
    if (!prop)
        return true;
    // The kind is compared before the value is read. A mismatch gives false, so data stored in an
    // unexpected form keeps its record instead of losing it.
    switch (test.kind) {
        case EmptyKind::Text:
            return prop->Kind() == PropKind::Text && prop->TextValue().isEmpty();
        case EmptyKind::Notes:
            return prop->Kind() == PropKind::Text &&
                   (prop->TextValue().isEmpty() || prop->TextValue() == kNotesPlaceholder);
        case EmptyKind::UInt16:
            return prop->Kind() == PropKind::UInt16 && prop->UInt16Value() == 0;
        case EmptyKind::Flag:
            return prop->Kind() == PropKind::Int32 && prop->Int32Value() == 0;
        case EmptyKind::Double:
            return prop->Kind() == PropKind::Double && prop->DoubleValue() == 0.0;
        case EmptyKind::Presence:
            return false;
    }
    // Reached only with a value outside the enumerators; the answer is again the one that keeps
    // the record.
    return false;
}

bool PassesAll(const StoreRecord& record, std::span<const EmptinessTest> tests) {
    // Stops at the first property with content. An empty list of tests would pass any record, so a
    // table must not be left empty.
    for (const EmptinessTest& test : tests) {
        if (!IsEmptyProp(record, test))
            return false;
    }
    return true;
}

bool IsEmptyStrengthDay(const StoreRecord& a, const StoreRecord& b) {
    // The short tables go first, so a day with a note or a completed mark is settled without
    // looking at every set.
    if (!PassesAll(a, kStrengthA) || !PassesAll(b, kStrengthB))
        return false;
    // The tests look at set 1 only; a set recorded further down keeps the day all the same.
    for (int group = 1; group <= kSetGroupCount; ++group) {
        // Each group is looked up in the record that stores it; asking the other record would find
        // the property absent and take a recorded set for an empty one.
        const StoreRecord& record = GroupInDatabaseA(group) ? a : b;
        for (int set = 1; set <= kSetsPerGroup; ++set) {
            const EmptinessTest test{SetFieldIdent(group, set, SetField::Exercise),
                                     EmptyKind::Text};
            if (!IsEmptyProp(record, test))
                return false;
        }
    }
    return true;
}

int CompactStrength(RecordStore& store, const CurrentUser& user, BodyRegion region,
                    UtilityHost& host) {
    const bool upper = region == BodyRegion::Upper;
    const QString nameA = user.DbName(upper ? UserDb::UpperA : UserDb::LowerA);
    const QString nameB = user.DbName(upper ? UserDb::UpperB : UserDb::LowerB);
    host.SetStatus(upper ? QStringLiteral("Compacting Upper Body...")
                         : QStringLiteral("Compacting Lower Body..."));
    host.SetPos(0);
    host.SetStep(1);
    StoreDatabase a(store);
    StoreDatabase b(store);
    const Opened openedA = OpenForWalk(store, a, nameA);
    const Opened openedB = OpenForWalk(store, b, nameB);
    // Missing is tested before empty, so an empty A beside a missing B is reported as not found.
    // Either case ends the routine, as days cannot be paired with one side unavailable.
    if (openedA == Opened::Missing || openedB == Opened::Missing) {
        host.SetStatus(QStringLiteral("Strength database not found"));
        return -1;
    }
    if (openedA == Opened::Empty || openedB == Opened::Empty) {
        host.SetStatus(QStringLiteral("Strength database empty"));
        return -1;
    }
    // Only the walk over A moves the bar; the later walk over B takes no steps.
    host.SetRange(0, a.RecordCount());
    // One transaction spans both databases, so a failure between deleting an A record and its B
    // record cannot leave half a day behind.
    StoreTransaction transaction(store);
    int deleted = 0;
    std::set<FileTime> daysOfA;
    StoreRecord recordA;
    StoreRecord recordB;
    // Each day of A with the record of B that carries the same day key.
    for (bool on = a.SeekFirst(); on && !a.AtEnd(); on = a.SeekNext()) {
        if (!a.ReadCurrent(recordA))
            return StoreFailed(host);
        const std::optional<FileTime> key = DayKeyOf(recordA);
        // Days that are kept are remembered as well as deleted ones. If A holds a note and B is
        // blank, the day stays; without its key here, the second walk would judge B alone and
        // delete it.
        if (key)
            daysOfA.insert(*key);
        if (key && *key != SeedDayKey()) {
            // B has its own cursor, so this search leaves the walk over A where it is. A match
            // also becomes B's current record, the one read and deleted below.
            const bool hasB = b.SeekEqual(StoreProperty::MakeFileTime(kDayKeyIdent, *key));
            // Without the clear, a day lacking a B record would be judged by the B content of an
            // earlier day.
            recordB.Clear();
            if (hasB && !b.ReadCurrent(recordB))
                return StoreFailed(host);
            if (IsEmptyStrengthDay(recordA, recordB)) {
                if (!a.DeleteCurrent() || (hasB && !b.DeleteCurrent()))
                    return StoreFailed(host);
                ++deleted;
            }
        }
        host.StepIt();
    }
    // Days that B holds without an A record (left uneven by a restore or an import).
    const StoreRecord none;
    // The searches above moved B's cursor, so this walk starts again from the first record.
    for (bool on = b.SeekFirst(); on && !b.AtEnd(); on = b.SeekNext()) {
        if (!b.ReadCurrent(recordB))
            return StoreFailed(host);
        const std::optional<FileTime> key = DayKeyOf(recordB);
        if (!key || *key == SeedDayKey() || daysOfA.contains(*key))
            continue;
        // The blank record passes all the A tests, leaving the decision to B's own content.
        if (IsEmptyStrengthDay(none, recordB)) {
            if (!b.DeleteCurrent())
                return StoreFailed(host);
            ++deleted;
        }
    }
    if (!transaction.Commit())
        return StoreFailed(host);
    host.SetStatus(QStringLiteral("Done."));
    // Reached only after a successful commit, so the pages reload from what the store now holds.
    host.ReloadPages();
    return deleted;
}

int CompactAerobic(RecordStore& store, const CurrentUser& user, UtilityHost& host) {
    // One used property in any of the three exercise slots keeps the whole day, since the slots
    // share a single record.
    return CompactSingle(
        store, user.DbName(UserDb::Aerobic), kAerobic, QStringLiteral("Compacting Aerobic..."),
        QStringLiteral("Aerobic db not found"), QStringLiteral("Aerobic db empty"), host);
}

int CompactFood(RecordStore& store, const CurrentUser& user, UtilityHost& host) {
    return CompactSingle(store, user.DbName(UserDb::Food), kFood,
                         QStringLiteral("Compacting Food..."), QStringLiteral("Food db not found."),
                         QStringLiteral("Food db empty"), host);
}

bool VacuumStore(RecordStore& store, QString* error) {
    // SQLite refuses VACUUM while a transaction is open on the connection, so this must run after
    // the routines have committed or rolled back.
    sqlite3* db = store.Handle();
    // In WAL mode the file itself shrinks only when the log is checkpointed.
    for (const char* sql : {"VACUUM", "PRAGMA wal_checkpoint(TRUNCATE)"}) {
        char* message = nullptr;
        // A failed VACUUM returns before the checkpoint is tried. The message text is allocated by
        // SQLite and must be released with sqlite3_free, after it has been copied into the error
        // string.
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            *error = QStringLiteral("%1: %2").arg(store.Path(), QString::fromUtf8(message));
            sqlite3_free(message);
            return false;
        }
    }
    return true;
}

bool Compact(RecordStore& store, const CurrentUser& user, UtilityHost& host) {
    host.SetStatus(QStringLiteral("Compacting..."));
    host.MovePagesTo(QDate(2000, 1, 1));
    // Only kCompactFailed adds a name. A result of -1 does not, so a user without an aerobic
    // database still gets the completed message.
    QStringList failed;
    if (CompactStrength(store, user, BodyRegion::Upper, host) == kCompactFailed)
        failed << QStringLiteral("Upper Body");
    if (CompactStrength(store, user, BodyRegion::Lower, host) == kCompactFailed)
        failed << QStringLiteral("Lower Body");
    if (CompactAerobic(store, user, host) == kCompactFailed)
        failed << QStringLiteral("Aerobic");
    if (CompactFood(store, user, host) == kCompactFailed)
        failed << QStringLiteral("Food");
    // Space is a nicety: a failed vacuum loses nothing, the deletions are committed.
    QString error;
    VacuumStore(store, &error);
    // The range still stems from the last routine's record count, so it is reset to make position
    // 100 mean a full bar.
    host.SetRange(0, 100);
    host.SetPos(100);
    // Done before the outcome is examined, so the pages come back from the parking date after a
    // failure too.
    host.MovePagesToNow();
    if (!failed.isEmpty()) {
        // Each failed routine rolled back: what it would have removed is all still there.
        const QString names = failed.join(QStringLiteral(", "));
        host.Message(QStringLiteral("Compact incomplete!  These could not be compacted: %1.  "
                                    "Nothing was removed from them.")
                         .arg(names));
        // With Upper Body and Food refused, the line reads "Not compacted: Upper Body, Food". It
        // stays on show, and the bar stays full, whereas success clears both.
        host.SetStatus(QStringLiteral("Not compacted: %1").arg(names));
        return false;
    }
    host.Message(QStringLiteral("Compact complete!"));
    host.SetStatus(QString());
    host.SetPos(0);
    return true;
}

}  // namespace zel
