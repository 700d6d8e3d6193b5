#include "cli/StoreCheck.h"

#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

// Reads every record of the database; a record that does not decode is reported and passed.
void CheckDatabase(RecordStore& store, const QString& name, StoreCheckResult& result) {
    const StoreReadTransaction snapshot(store);
    StoreDatabase db(store);
    if (!db.Open(name)) {
        result.problems << db.LastError();
        return;
    }
    StoreRecord record;
    while (!db.AtEnd()) {
        if (db.ReadCurrent(record))
            ++result.records;
        else
            result.problems << db.LastError();
        // At the end the error stays empty; a cursor that cannot move ends this database's check.
        if (!db.SeekNext() && !db.LastError().isEmpty()) {
            result.problems << db.LastError();
            return;
        }
    }
}

}  // namespace

StoreCheckResult CheckStore(RecordStore& store, UtilityHost& host) {
    StoreCheckResult result;
    const QStringList names = StoreDatabase::Names(store);
    host.SetRange(0, static_cast<int>(names.size()) + 1);
    host.SetStep(1);
    host.SetPos(0);
    host.SetStatus(QStringLiteral("Checking..."));
    if (!store.IntegrityCheck())
        result.problems << store.LastError();
    host.StepIt();
    for (const QString& name : names) {
        ++result.databases;
        CheckDatabase(store, name, result);
        host.StepIt();
    }
    host.SetPos(0);
    host.SetStatus(QString());
    return result;
}

}  // namespace zel
