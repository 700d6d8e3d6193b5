/*
 * Checks the delete-all operation against a temporary store and a host that replays queued answers
 * and records what was shown. Each test fills the store, queues answers, calls DeleteAll and then
 * compares database names, messages and files in the documents folder. The three tests cover
 * refusal, success and the cases where deletion must not begin. The success test also restores
 * from the copy made before deletion, so it covers the path from saved file back to live data.
 * Answers have to be queued before the call, because they are used up while it runs.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/NamedLists.h"
#include "store/Users.h"
#include "support/TempStore.h"
#include "utilities/BackupRestore.h"
#include "utilities/DeleteAll.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::Snapshot;
using test::TempStore;

// DeleteAll's first message after a success, compared word for word, so the double spaces between
// sentences count.
const QString kClosing = QStringLiteral(
    "Database Deleted.  Zelmora will now close.  If you restart Zelmora, blank databases will be "
    "recreated.  Or you may now remove the program.");

// The default user's data, Ann's, every named list and the course list.
void FillDevice(RecordStore& store) {
    // The order of these calls matters: the records added below go into databases that these two
    // lines create.
    CreateUserDbs(store);
    CreateUserDbs(store, "Ann");
    AddRecord(store, test::UserDbName(UserDb::Food), Day(QDate(2024, 1, 2)));
    AddRecord(store, test::UserDbName(UserDb::UpperB), Day(QDate(2024, 1, 3)));
    // The ASSERT macros return from the function they stand in, so this helper has to return void,
    // and a failure here leaves the calling test running.
    for (const NamedListInfo& list : NamedLists())
        ASSERT_TRUE(EnsureNamedList(store, list.name));
    ASSERT_TRUE(CreateListIfMissing(store, "ZelCourseList", {"Park loop"}));
    ASSERT_TRUE(EnsureUserList(store));
}

TEST(DeleteAll, AnythingButAnExactYesCancelsAndDeletesNothing) {
    // Each entry misses "yes" in one way: empty, wrong case, or a trailing space. The null entry
    // queues no answer at all, which stands for pressing Cancel.
    for (const char* typed :
         std::initializer_list<const char*>{"", "Yes", "YES", "yes ", nullptr}) {
        SCOPED_TRACE(typed ? typed : "<Cancel>");
        TempStore t;
        QTemporaryDir docs;
        FillDevice(t.store());
        const QStringList before = StoreDatabase::Names(t.store());
        RecordingHost host;
        if (typed)
            host.AnswerOk(typed);
        EXPECT_EQ(DeleteAll(t.store(), docs.path(), host), DeleteAllOutcome::Cancelled);
        EXPECT_EQ(StoreDatabase::Names(t.store()), before);
        // The question is asked once; a wrong word does not bring it up again.
        EXPECT_EQ(host.confirmations, QStringList{DeleteAllConfirmText()});
        EXPECT_EQ(host.statuses, (QStringList{"Deleting...", "Cancelled."}));
        EXPECT_EQ(host.messages, QStringList{"Operation cancelled"});
        // An empty folder shows that the safety copy is made only after the confirmation, so
        // cancelling leaves no file behind.
        EXPECT_TRUE(QDir(docs.path()).isEmpty());
    }
}

TEST(DeleteAll, DeletesTheDefaultUsersDataAndSeventeenListsAfterSavingThem) {
    TempStore t;
    QTemporaryDir docs;
    FillDevice(t.store());
    // A person's own entry, which no default list brings back.
    ASSERT_EQ(AddListItem(t.store(), "ZelCarbList", "Spelt"), ListEdit::Done);
    // These three are read before the deletion because they are the reference for both restores
    // below.
    const auto defaults = Snapshot(t.store());
    const auto ann = Snapshot(t.store(), "Ann");
    const QStringList carbs = ReadListItems(t.store(), "ZelCarbList");
    RecordingHost host;
    // A fixed clock makes the name of the copy predictable: 21:15:30 becomes T211530 in the file
    // name.
    host.now = QDateTime(QDate(2026, 12, 18), QTime(21, 15, 30));
    host.AnswerOk("yes");
    ASSERT_EQ(DeleteAll(t.store(), docs.path(), host), DeleteAllOutcome::Deleted);

    // Six databases of the default user plus seventeen lists make 23.
    EXPECT_EQ(DeleteAllDatabases().size(), 23);
    for (const QString& name : DeleteAllDatabases())
        EXPECT_FALSE(StoreDatabase::Exists(t.store(), name)) << name.toStdString();
    QStringList left = StoreDatabase::Names(t.store());
    // The comparison is ordered. Ann's six databases stay, and so do the course list and the user
    // list, which are not among the 23.
    EXPECT_EQ(left, (QStringList{"Zel2ALowerBodyAnn", "Zel2AUpperBodyAnn", "Zel2AerobicAnn",
                                 "Zel2BLowerBodyAnn", "Zel2BUpperBodyAnn", "Zel2FoodAnn",
                                 "ZelCourseList", "ZelUserList"}));
    EXPECT_EQ(Snapshot(t.store(), "Ann"), ann);
    const QString copy = "Default.before-delete-2026-12-18T211530.zel";
    EXPECT_EQ(host.messages,
              (QStringList{kClosing,
                           "Your data was saved first in " + copy +
                               " in your documents folder, with your lists.  To bring it back, "
                               "rename it to Default.zel and " +
                               copy +
                               ".sha256 to Default.zel.sha256, then choose Restore and click OK "
                               "when asked about the lists."}));

    // After the restart has made blank databases and default lists, the copy brings the data
    // back, and the lists only when asked.
    CreateUserDbs(t.store());
    for (const NamedListInfo& list : NamedLists())
        ASSERT_TRUE(EnsureNamedList(t.store(), list.name));
    // Read before restoring, so that a restore which declines the lists can be shown to leave them
    // as they were.
    const QStringList fresh = ReadListItems(t.store(), "ZelCarbList");
    ASSERT_FALSE(fresh.contains("Spelt"));
    // Restore looks for the plain name, so the data file and its checksum file are both renamed,
    // just as the message tells the user.
    ASSERT_TRUE(QFile::rename(docs.filePath(copy), docs.filePath("Default.zel")));
    ASSERT_TRUE(
        QFile::rename(docs.filePath(copy + ".sha256"), docs.filePath("Default.zel.sha256")));
    RecordingHost dataOnly;
    // The first answer accepts the restore and the second declines the lists.
    dataOnly.AnswerOk();
    dataOnly.AnswerCancel();
    ASSERT_TRUE(Restore(t.store(), CurrentUser(), docs.path(), dataOnly));
    EXPECT_EQ(dataOnly.confirmations.size(), 2);
    // value(1) gives an empty string if the second question never came, so the check fails instead
    // of reading past the end.
    EXPECT_EQ(dataOnly.confirmations.value(1), RestoreListsConfirmText());
    EXPECT_EQ(Snapshot(t.store()), defaults);
    EXPECT_EQ(ReadListItems(t.store(), "ZelCarbList"), fresh);

    // The same file serves again: the first restore left it in place, and only the second answer
    // differs.
    RecordingHost withLists;
    withLists.AnswerOk();
    withLists.AnswerOk();
    ASSERT_TRUE(Restore(t.store(), CurrentUser(), docs.path(), withLists));
    EXPECT_EQ(Snapshot(t.store()), defaults);
    // The list read before the deletion is back, with "Spelt" in it.
    EXPECT_EQ(ReadListItems(t.store(), "ZelCarbList"), carbs);
    EXPECT_EQ(Snapshot(t.store(), "Ann"), ann);
}

TEST(DeleteAll, WithoutUpperBodyAOrWithoutASafetyBackupNothingIsDeleted) {
    TempStore t;
    QTemporaryDir docs;
    FillDevice(t.store());
    {
        // The database is opened first because DeleteDatabase takes no name and acts on the open
        // one. The block ends the handle's life before the names are read.
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open("Zel2AUpperBody"));
        ASSERT_TRUE(db.DeleteDatabase());
    }
    QStringList before = StoreDatabase::Names(t.store());
    // Even an exact "yes" ends in NotFound when this one database is absent, although the others
    // still exist.
    RecordingHost missing;
    missing.AnswerOk("yes");
    EXPECT_EQ(DeleteAll(t.store(), docs.path(), missing), DeleteAllOutcome::NotFound);
    EXPECT_EQ(missing.messages, QStringList{"Zelmora database not found"});
    EXPECT_EQ(StoreDatabase::Names(t.store()), before);

    // Puts the missing database back so that the next call gets past that check and reaches the
    // backup step.
    ASSERT_TRUE(StoreDatabase::Create(t.store(), "Zel2AUpperBody", kDatabaseType,
                                      PropKind::FileTime, kDayKeyIdent));
    // Taken again, because the earlier list lacks the database just created.
    before = StoreDatabase::Names(t.store());
    // A documents folder that cannot be made: the copy fails.
    const QString taken = docs.filePath("taken");
    {
        // A plain file now occupies the path, so no folder of that name can be created.
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    RecordingHost blocked;
    blocked.AnswerOk("yes");
    EXPECT_EQ(DeleteAll(t.store(), taken, blocked), DeleteAllOutcome::BackupFailed);
    EXPECT_EQ(StoreDatabase::Names(t.store()), before);
    // ASSERT rather than EXPECT, since the next line indexes the first message.
    ASSERT_EQ(blocked.messages.size(), 1);
    EXPECT_TRUE(blocked.messages[0].startsWith("Nothing was deleted"));
}

}  // namespace
}  // namespace zel
