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

const QString kClosing = QStringLiteral(
    "Database Deleted.  Zelmora will now close.  If you restart Zelmora, blank databases will be "
    "recreated.  Or you may now remove the program.");

// The default user's data, Ann's, every named list and the course list.
void FillDevice(RecordStore& store) {
    CreateUserDbs(store);
    CreateUserDbs(store, "Ann");
    AddRecord(store, test::UserDbName(UserDb::Food), Day(QDate(2024, 1, 2)));
    AddRecord(store, test::UserDbName(UserDb::UpperB), Day(QDate(2024, 1, 3)));
    for (const NamedListInfo& list : NamedLists())
        ASSERT_TRUE(EnsureNamedList(store, list.name));
    ASSERT_TRUE(CreateListIfMissing(store, "ZelCourseList", {"Park loop"}));
    ASSERT_TRUE(EnsureUserList(store));
}

TEST(DeleteAll, AnythingButAnExactYesCancelsAndDeletesNothing) {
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
        EXPECT_EQ(host.confirmations, QStringList{DeleteAllConfirmText()});
        EXPECT_EQ(host.statuses, (QStringList{"Deleting...", "Cancelled."}));
        EXPECT_EQ(host.messages, QStringList{"Operation cancelled"});
        EXPECT_TRUE(QDir(docs.path()).isEmpty());
    }
}

TEST(DeleteAll, DeletesTheDefaultUsersDataAndSeventeenListsAfterSavingThem) {
    TempStore t;
    QTemporaryDir docs;
    FillDevice(t.store());
    const auto defaults = Snapshot(t.store());
    const auto ann = Snapshot(t.store(), "Ann");
    RecordingHost host;
    host.AnswerOk("yes");
    ASSERT_EQ(DeleteAll(t.store(), docs.path(), host), DeleteAllOutcome::Deleted);

    EXPECT_EQ(DeleteAllDatabases().size(), 23);
    for (const QString& name : DeleteAllDatabases())
        EXPECT_FALSE(StoreDatabase::Exists(t.store(), name)) << name.toStdString();
    QStringList left = StoreDatabase::Names(t.store());
    EXPECT_EQ(left, (QStringList{"Zel2ALowerBodyAnn", "Zel2AUpperBodyAnn", "Zel2AerobicAnn",
                                 "Zel2BLowerBodyAnn", "Zel2BUpperBodyAnn", "Zel2FoodAnn",
                                 "ZelCourseList", "ZelUserList"}));
    EXPECT_EQ(Snapshot(t.store(), "Ann"), ann);
    EXPECT_EQ(host.messages,
              (QStringList{kClosing,
                           "Your data was saved first in Default.before-delete.zel in your "
                           "documents folder.  To bring it back, rename it to Default.zel and "
                           "choose Restore."}));

    // The safety file brings the data back after the restart has made blank databases.
    CreateUserDbs(t.store());
    ASSERT_TRUE(
        QFile::rename(docs.filePath("Default.before-delete.zel"), docs.filePath("Default.zel")));
    RecordingHost restore;
    restore.AnswerOk();
    ASSERT_TRUE(Restore(t.store(), CurrentUser(), docs.path(), restore));
    EXPECT_EQ(Snapshot(t.store()), defaults);
}

TEST(DeleteAll, WithoutUpperBodyAOrWithoutASafetyBackupNothingIsDeleted) {
    TempStore t;
    QTemporaryDir docs;
    FillDevice(t.store());
    {
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open("Zel2AUpperBody"));
        ASSERT_TRUE(db.DeleteDatabase());
    }
    QStringList before = StoreDatabase::Names(t.store());
    RecordingHost missing;
    missing.AnswerOk("yes");
    EXPECT_EQ(DeleteAll(t.store(), docs.path(), missing), DeleteAllOutcome::NotFound);
    EXPECT_EQ(missing.messages, QStringList{"Zelmora database not found"});
    EXPECT_EQ(StoreDatabase::Names(t.store()), before);

    ASSERT_TRUE(StoreDatabase::Create(t.store(), "Zel2AUpperBody", kDatabaseType,
                                      PropKind::FileTime, kDayKeyIdent));
    before = StoreDatabase::Names(t.store());
    ASSERT_TRUE(QDir(docs.path()).mkdir("Default.before-delete.zel"));
    RecordingHost blocked;
    blocked.AnswerOk("yes");
    EXPECT_EQ(DeleteAll(t.store(), docs.path(), blocked), DeleteAllOutcome::BackupFailed);
    EXPECT_EQ(StoreDatabase::Names(t.store()), before);
    ASSERT_EQ(blocked.messages.size(), 1);
    EXPECT_TRUE(blocked.messages[0].startsWith("Nothing was deleted"));
}

}  // namespace
}  // namespace zel
