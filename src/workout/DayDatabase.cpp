/*
 * Sets up a day-keyed database together with its first record, or reports why that failed.
 */
#include "workout/DayDatabase.h"

#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"

namespace zel {

bool EnsureDayDatabase(RecordStore& store, const QString& name, const StoreRecord& seed,
                       QString* error) {
    // An existing database is accepted as it is; its seed record is not checked.
    if (StoreDatabase::Exists(store, name))
        return true;
    // A database without its seed record would break the walks that expect it.
    StoreTransaction transaction(store);
    StoreDatabase db(store);
    // The steps stop at the first failure, and each needs the one before it: a record can only be
    // added to a database that was created and opened.
    if (!StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent) ||
        !db.Open(name) || !db.AddRecord(seed)) {
        *error = db.LastError().isEmpty() ? store.LastError() : db.LastError();
        return false;
    }
    db.Close();
    if (!transaction.Commit()) {
        *error = store.LastError();
        return false;
    }
    return true;
}

}  // namespace zel
