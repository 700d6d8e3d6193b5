// Delete all: the default user's six day databases and seventeen of the named lists go, in one
// transaction, after a typed "yes" and a safety copy of that user's data and of the lists
// ("Default.before-delete-<time>.zel" in the documents folder). The course list, the user list and
// the other users' data stay. The program ends afterwards, so that the next start builds blank
// databases.
#pragma once

#include <QString>
#include <QStringList>

namespace zel {

class RecordStore;
class UtilityHost;

// The databases deleted, in their order: the default user's six, then the lists.
const QStringList& DeleteAllDatabases();

// The require-yes confirmation.
QString DeleteAllConfirmText();

enum class DeleteAllOutcome {
    Cancelled,     // not confirmed
    NotFound,      // the default user has no upper-body database A
    BackupFailed,  // the safety backup could not be written: nothing deleted
    Failed,        // the store refused: nothing deleted
    Deleted,       // the program is to end now
};

DeleteAllOutcome DeleteAll(RecordStore& store, const QString& documentsDir, UtilityHost& host);

}  // namespace zel
