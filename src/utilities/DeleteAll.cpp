/*
 * Asks for a typed confirmation, writes a safety copy and then deletes a fixed list of databases
 * in one transaction. The order matters: nothing is touched until the person has agreed and the
 * copy has succeeded, and each way out before the commit leaves the transaction uncommitted.
 * Progress, questions and errors go through the host, so the same steps run with or without a
 * window. The caller learns from the outcome whether the program has to end.
 */
#include "utilities/DeleteAll.h"

#include <QFileInfo>

#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "utilities/BackupRestore.h"
#include "utilities/UtilityHost.h"

namespace zel {

// The first name has a second use: DeleteAll takes its absence to mean that there is no database
// to delete. Keep it first when changing the list. The list is built on the first call and lives
// until the program ends, so callers may hold the reference.
const QStringList& DeleteAllDatabases() {
    static const QStringList kNames = {
        "Zel2AUpperBody", "Zel2BUpperBody", "Zel2ALowerBody",    "Zel2BLowerBody", "Zel2Food",
        "Zel2Aerobic",    "ZelAerobicList", "ZelCarbList",       "ZelProList",     "ZelVegList",
        "ZelSuppList",    "ZelChestList",   "ZelShldrList",      "ZelBackList",    "ZelBicepsList",
        "ZelTricepsList", "ZelQuadsList",   "ZelHamstringsList", "ZelCalvesList",  "ZelAbsList",
        "MiscUpperList",  "MiscLower1List", "MiscLower2List",
    };
    return kNames;
}

QString DeleteAllConfirmText() {
    return QStringLiteral(
        "This will delete all Zelmora data for the Default user. If you are using the multi user "
        "edition, it does not delete data for users other than Default (use the Manage Users "
        "menu choice to delete users other than Default).  This operation cannot be undone.  To "
        "proceed, type 'yes' in the box and click OK.");
}

DeleteAllOutcome DeleteAll(RecordStore& store, const QString& documentsDir, UtilityHost& host) {
    host.SetStatus(QStringLiteral("Deleting..."));
    // The second argument demands the typed word, so OK alone does not confirm.
    if (!host.Confirm(DeleteAllConfirmText(), true)) {
        host.SetStatus(QStringLiteral("Cancelled."));
        host.Message(QStringLiteral("Operation cancelled"));
        return DeleteAllOutcome::Cancelled;
    }
    const QStringList& names = DeleteAllDatabases();
    if (!StoreDatabase::Exists(store, names.front())) {
        host.Message(QStringLiteral("Zelmora database not found"));
        return DeleteAllOutcome::NotFound;
    }
    QString backupPath;
    QString error;
    // The lists too: they are the person's own exercises and foods, and Delete removes them.
    if (!TakeSafetyCopy(store, QString(), documentsDir, kBeforeDelete, host.Now(), &backupPath,
                        &error, true)) {
        host.SetStatus(QStringLiteral("Cancelled."));
        host.Message(QStringLiteral("Nothing was deleted: the Default user's data could not be "
                                    "saved first.  ") +
                     error);
        return DeleteAllOutcome::BackupFailed;
    }
    // Opened only after the copy is written. Leaving the function before Commit gives up the
    // deletions made so far, so a refusal at the tenth database does not cost the person the first
    // nine.
    StoreTransaction transaction(store);
    for (const QString& name : names) {
        // A database that does not exist is no error, since the aim is that it be gone.
        if (!StoreDatabase::Exists(store, name))
            continue;
        StoreDatabase db(store);
        if (!db.Open(name) || !db.DeleteDatabase()) {
            host.SetStatus(QStringLiteral("Cancelled."));
            // A failed open or delete leaves its reason with this database object, a failed commit
            // with the store.
            host.Message(db.LastError());
            return DeleteAllOutcome::Failed;
        }
    }
    if (!transaction.Commit()) {
        host.SetStatus(QStringLiteral("Cancelled."));
        host.Message(store.LastError());
        return DeleteAllOutcome::Failed;
    }
    host.Message(QStringLiteral(
        "Database Deleted.  Zelmora will now close.  If you restart Zelmora, blank databases "
        "will be recreated.  Or you may now remove the program."));
    // Only the file name is shown, as the message itself says that the file is in the documents
    // folder.
    const QString saved = QFileInfo(backupPath).fileName();
    host.Message(QStringLiteral("Your data was saved first in ") + saved +
                 QStringLiteral(" in your documents folder, with your lists.  To bring it back, "
                                "rename it to Default.zel and ") +
                 saved +
                 QStringLiteral(".sha256 to Default.zel.sha256, then choose Restore and click OK "
                                "when asked about the lists."));
    return DeleteAllOutcome::Deleted;
}

}  // namespace zel
