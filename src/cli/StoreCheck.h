// The check of a whole store: SQLite's full integrity check, then every record of every
// database read and decoded. Reads only; a damaged record is reported and the check goes on, so
// that one run names every problem.
#pragma once

#include <QStringList>

namespace zel {

class RecordStore;
class UtilityHost;

struct StoreCheckResult {
    int databases = 0;
    int records = 0;       // records that were read
    QStringList problems;  // one line each; empty when all is well

    bool Sound() const { return problems.isEmpty(); }
};

// Progress on the host's bar ("Checking..."), one step per database.
StoreCheckResult CheckStore(RecordStore& store, UtilityHost& host);

}  // namespace zel
