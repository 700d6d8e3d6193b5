// The day databases of every log (strength, aerobic, food): keyed by day, with a seed record that
// the walks over earlier days expect to find.
#pragma once

#include <QString>

namespace zel {

class RecordStore;
class StoreRecord;

// Creates the database name with its seed record in one transaction, unless it exists. False
// with the store's message in *error when it could not.
bool EnsureDayDatabase(RecordStore& store, const QString& name, const StoreRecord& seed,
                       QString* error);

}  // namespace zel
