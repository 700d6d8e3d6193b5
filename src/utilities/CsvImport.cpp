/*
 * Reads the csv files in a folder and merges their days into the current user's day databases,
 * either all of them or none. The loaded files are walked twice with the same merge: a check pass
 * that writes nothing, then a write pass inside one transaction. A safety copy of the store is
 * taken between the two, so input that is refused never leads to a copy or a write. Each pass has
 * its own UserDays, which finds a day by its key and remembers the position for the write that
 * follows. An error string shared by the passes tells a store failure from a refusal of the data.
 */
#include "utilities/CsvImport.h"

#include <QFileInfo>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "daily/FoodRecords.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvImportDayMerge.h"
#include "utilities/CsvImportFields.h"
#include "utilities/CsvImportFiles.h"
#include "utilities/UtilityHost.h"
#include "workout/DayDatabase.h"

namespace zel {

using namespace csvimport;

namespace {

// The user's day databases, each opened once when a day first needs it.
class UserDays {
public:
    UserDays(RecordStore& store, const CurrentUser& user) : store_(store), user_(user) {}

    // The stored day into *day (only the day key when there is none). *found: it is stored.
    bool Read(UserDb which, const QDate& date, StoreRecord* day, bool* found, bool create,
              QString* error) {
        StoreDatabase* db = Open(which, create, error);
        // A null database is normal when create is false, so the error text alone marks failure.
        // It must therefore be empty on entry: text left from an earlier call would make a good
        // read fail.
        if (!error->isEmpty())
            return false;
        const StoreProperty key = DayKeyProp(date);
        *found = db && db->SeekEqual(key);
        if (*found && !db->ReadCurrent(*day)) {
            *error = db->LastError();
            return false;
        }
        // A seek that failed also returns false. Taking it for an absent day would let Write add a
        // second record under the same key.
        if (db && !*found && !db->LastError().isEmpty()) {
            *error = db->LastError();
            return false;
        }
        if (!*found) {
            day->Clear();
            day->AddProp(key);
        }
        return true;
    }

    // After Read with create: the day written back, or added.
    bool Write(UserDb which, const StoreRecord& day, bool found, QString* error) {
        StoreDatabase* db = dbs_[static_cast<int>(which)].get();
        // ReplaceCurrent acts on the record where Read's seek left the database, so no other Read
        // of the same database may come between the two calls.
        if (found ? db->ReplaceCurrent(day) : db->AddRecord(day))
            return true;
        *error = db->LastError();
        return false;
    }

    const QString& Name(UserDb which) const { return user_.DbName(which); }

private:
    // Null without error when the database is not there and create is false.
    StoreDatabase* Open(UserDb which, bool create, QString* error) {
        std::unique_ptr<StoreDatabase>& db = dbs_[static_cast<int>(which)];
        if (db)
            return db.get();
        const QString& name = user_.DbName(which);
        if (!create && !StoreDatabase::Exists(store_, name))
            return nullptr;
        // A database created here gets the seed record, which day walks skip by its key. The check
        // pass passes create as false and so never reaches this.
        if (create && !EnsureDayDatabase(store_, name, SeedRecord(), error))
            return nullptr;
        db = std::make_unique<StoreDatabase>(store_);
        if (!db->Open(name, PropKind::FileTime, kDayKeyIdent)) {
            *error = db->LastError();
            // Without the reset, the next call would find the pointer set and return a database
            // that never opened.
            db.reset();
            return nullptr;
        }
        return db.get();
    }

    RecordStore& store_;
    const CurrentUser& user_;
    // Indexed by the numeric value of UserDb, which must stay below 6.
    std::array<std::unique_ptr<StoreDatabase>, 6> dbs_;
};

Refusal MealsRefusal(const DayVisit& v, const Refusal& why) {
    return Refusal{
        QStringLiteral("%1: Date '%2' %3.")
            .arg(Where(v.file, v.line), v.date.toString(QStringLiteral("M/d/yyyy")), why.text)};
}

}  // namespace

CsvImportResult ImportCsv(RecordStore& store, const CurrentUser& user, const QString& dir,
                          const QString& documentsDir, UtilityHost& host) {
    CsvImportResult result;
    host.SetPos(0);
    host.SetStep(1);
    host.SetStatus(QStringLiteral("Reading the csv files..."));
    // Both helpers fill the shared result, show the message and return a copy, so a caller can
    // leave with one return statement. This one adds that nothing was imported; failed expects its
    // caller to say so.
    const auto refused = [&](const QString& text) {
        result.outcome = CsvImportOutcome::Refused;
        result.message = text + QStringLiteral("  Nothing was imported.");
        host.SetStatus(QStringLiteral("Import refused."));
        host.Message(result.message);
        return result;
    };
    const auto failed = [&](const QString& message) {
        result.outcome = CsvImportOutcome::StoreFailed;
        result.message = message;
        host.SetStatus(QStringLiteral("Data access error"));
        host.Message(result.message);
        return result;
    };

    Files files;
    if (auto r = LoadAll(dir, files))
        return refused(r->text);

    // All of it is checked before anything is written; a food day against the stored one, whose
    // meals it joins.
    int total = 0;
    int skipped = 0;
    QString error;
    {
        UserDays days(store, user);
        const Visitor check = [&](const DayVisit& v) -> std::optional<Refusal> {
            ++total;
            // Only meals are merged with stored data in a way that can be refused here, so a day
            // without them needs no read. It still counts in total, which sets the progress range
            // of the write pass.
            if (v.patch->meals.empty())
                return std::nullopt;
            StoreRecord day;
            bool found = false;
            // An empty Refusal only stops the walk; the reason is in error, which is looked at
            // before the refusal's text.
            if (!days.Read(v.db, v.date, &day, &found, false, &error))
                return Refusal{};
            bool inOrder = true;
            if (auto r = MergeDay(*v.patch, day, &inOrder))
                return MealsRefusal(v, *r);
            return std::nullopt;
        };
        if (auto r = WalkAll(files, check, &skipped)) {
            if (!error.isEmpty())
                return failed(QStringLiteral("Nothing was imported.  ") + error);
            return refused(r->text);
        }
    }

    // The data as it was, so that an import of the wrong files can be undone.
    QString safetyPath;
    if (!TakeSafetyCopy(store, user.UserName(), documentsDir, kBeforeImport, host.Now(),
                        &safetyPath, &error))
        return failed(QStringLiteral("Nothing was imported: your current data could not be "
                                     "saved first.  ") +
                      error);

    host.SetStatus(QStringLiteral("Importing..."));
    host.SetRange(0, total);
    {
        // Declared before days, so on an early return the databases close before the uncommitted
        // transaction ends.
        StoreTransaction transaction(store);
        UserDays days(store, user);
        const Visitor write = [&](const DayVisit& v) -> std::optional<Refusal> {
            StoreRecord day;
            bool found = false;
            if (!days.Read(v.db, v.date, &day, &found, true, &error))
                return Refusal{};
            bool inOrder = true;
            if (auto r = MergeDay(*v.patch, day, &inOrder))
                return MealsRefusal(v, *r);  // not reached: the check saw the same day
            if (!days.Write(v.db, day, found, &error))
                return Refusal{};
            // ResortMeals is given only the date and works on the stored day, so the merged record
            // has to be written first.
            if (!inOrder) {
                FoodRecords food(store, days.Name(v.db));
                if (food.ResortMeals(v.date) != FoodOutcome::Done) {
                    error = food.Messages().join(QLatin1Char(' '));
                    return Refusal{};
                }
            }
            host.StepIt();
            return std::nullopt;
        };
        // Counted apart from skipped, so that the closing message reports the first walk's number
        // and not the same lines twice.
        int skippedAgain = 0;
        std::optional<Refusal> r = WalkAll(files, write, &skippedAgain);
        if (r && error.isEmpty())
            return refused(r->text);
        // A stopped walk skips the commit. With error still empty at this point, it was Commit
        // that failed, and the store holds the reason.
        if (r || !transaction.Commit())
            return failed(QStringLiteral("Nothing was imported.  ") +
                          (error.isEmpty() ? store.LastError() : error));
    }
    result.outcome = CsvImportOutcome::Imported;
    // One per visit, and a visit concerns a single database: a date with both aerobic and food
    // data counts as 2.
    result.days = total;
    host.ReloadPages();
    host.SetRange(0, 100);
    host.SetPos(100);
    host.SetStatus(QStringLiteral("Import successful.  Previous data saved in ") +
                   QFileInfo(safetyPath).fileName());
    result.message = QStringLiteral("Import successful!");
    if (skipped > 0)
        result.message += QStringLiteral(
                              "  %1 line(s) without a date were left out: a day's "
                              "data needs its date.")
                              .arg(skipped);
    host.Message(result.message);
    return result;
}

}  // namespace zel
