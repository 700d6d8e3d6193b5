#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "store/NamedLists.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "support/TempStore.h"
#include "utilities/BackupRestore.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::FileBytes;
using test::ReadAll;
using test::Snapshot;
using test::TempStore;
using test::UserDbName;

const QString kRestoreAsk = QStringLiteral(
    "This operation will look for a file called 'Default.zel' in your My Documents folder, and "
    "if found, it will replace any existing Zelmora data with the data in that file.  OK to "
    "proceed?\n");
const QString kMountMessage = QStringLiteral(
    "Error mounting file volume.  Be sure the 'Default.zel' file is in the My Documents folder "
    "of your Pocket PC.\n");

// A user's data with every property kind, a text outside the Basic Multilingual Plane, and
// days added out of their order.
void FillRich(RecordStore& store, const QString& user) {
    CreateUserDbs(store, user);
    const QDate days[] = {QDate(2024, 3, 9), QDate(2003, 1, 1), QDate(2024, 3, 8)};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        for (const QDate& day : days) {
            ++n;
            AddRecord(store, UserDbName(static_cast<UserDb>(i), user),
                      Day(day, {StoreProperty::MakeUInt16(1001, static_cast<std::uint16_t>(n)),
                                StoreProperty::MakeInt32(105, -n),
                                StoreProperty::MakeDouble(722, 0.1 * n),
                                StoreProperty::MakeText(
                                    1132, QStringLiteral("run \U0001F3C3 %1 \U0001D11E").arg(n)),
                                StoreProperty::MakeFileTime(1010, TimeOfDayValue(7, n % 60)),
                                StoreProperty::MakeText(106, QString())}));
        }
    }
}

struct Docs {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
};

TEST(Backup, WritesSixDatabasesOfTypeZeroPropertyForPropertyIntoDisplayNameDotZel) {
    for (const QString& user : {QString(), QStringLiteral("Ann")}) {
        SCOPED_TRACE(user.toStdString());
        TempStore t;
        Docs docs;
        FillRich(t.store(), user);
        CreateUserDbs(t.store(), user == "Ann" ? QString("Bob") : QString("Ann"));  // not saved
        std::array<QString, 6> names;
        for (int i = 0; i < 6; ++i)
            names[i] = UserDbName(static_cast<UserDb>(i), user);
        RecordingHost host;
        CurrentUser who;
        if (!user.isEmpty()) {
            ASSERT_TRUE(test::MakeCurrent(who, user));
        }
        ASSERT_TRUE(Backup(t.store(), who, docs.path(), host));

        const QString file = docs.file((user.isEmpty() ? "Default" : user) + ".zel");
        EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files),
                  QStringList{QFileInfo(file).fileName()});
        QString error;
        auto volume = StoreVolume::Mount(file, &error);
        ASSERT_TRUE(volume) << error.toStdString();
        EXPECT_EQ(
            StoreDatabase::Names(volume->Store()),
            (QStringList{"BkAerobic", "BkFood", "BkLowerA", "BkLowerB", "BkUpperA", "BkUpperB"}));
        for (int i = 0; i < 6; ++i) {
            StoreDatabase db(volume->Store());
            ASSERT_TRUE(db.Open(QString::fromLatin1(kBackupDbNames[i]), PropKind::FileTime, 0));
            EXPECT_EQ(db.Type(), 0u);
            // The order inside a backup database means nothing: compare as sets.
            auto saved = ReadAll(volume->Store(), db.Name());
            auto original = ReadAll(t.store(), names[i]);
            ASSERT_EQ(saved.size(), 4u);  // the seed and three days
            for (const StoreRecord& r : original)
                EXPECT_NE(std::find(saved.begin(), saved.end(), r), saved.end());
        }
        EXPECT_EQ(host.messages, QStringList{"Backup complete!"});
        EXPECT_EQ(host.statuses, (QStringList{"Backing up...", ""}));
        EXPECT_TRUE(host.events.contains("pos: 100"));
        EXPECT_EQ(host.Pos(), 0);
    }
}

TEST(Backup, ProgressStepsTwentyAndReachesTheEndAfterTheFourthDatabase) {
    TempStore t;
    Docs docs;
    CreateUserDbs(t.store());
    RecordingHost host;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    QStringList positions = host.events.filter("pos: ");
    EXPECT_EQ(positions, (QStringList{"pos: 0", "pos: 20", "pos: 40", "pos: 60", "pos: 80",
                                      "pos: 100", "pos: 0"}));
    // Seed-only databases give one record each.
    QString error;
    auto volume = StoreVolume::Mount(docs.file("Default.zel"), &error);
    ASSERT_TRUE(volume);
    for (const char* name : kBackupDbNames)
        EXPECT_EQ(ReadAll(volume->Store(), name), std::vector<StoreRecord>{SeedRecord()}) << name;
}

TEST(Backup, ASecondBackupReplacesTheFirstEntirely) {
    TempStore t;
    Docs docs;
    FillRich(t.store(), QString());
    RecordingHost host;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    // Aerobic emptied altogether, food down to its seed.
    {
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Aerobic)));
        while (db.SeekFirst() && db.DeleteCurrent()) {
        }
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        ASSERT_TRUE(db.SeekFirst());
        ASSERT_TRUE(db.SeekNext());
        while (db.DeleteCurrent() && db.SeekNext()) {
        }
    }
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    QString error;
    auto volume = StoreVolume::Mount(docs.file("Default.zel"), &error);
    ASSERT_TRUE(volume);
    EXPECT_TRUE(ReadAll(volume->Store(), "BkAerobic").empty());
    EXPECT_EQ(ReadAll(volume->Store(), "BkFood"), std::vector<StoreRecord>{SeedRecord()});
    EXPECT_EQ(ReadAll(volume->Store(), "BkUpperA").size(), 4u);
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files), QStringList{"Default.zel"});
}

struct BackupFailure {
    const char* label;
    std::function<void(TempStore&, const QString& docs)> spoil;
    QString status;
    QStringList messages;
};

class FailedBackup : public ::testing::TestWithParam<BackupFailure> {};

TEST_P(FailedBackup, KeepsThePreviousFileByteForByteAndNeverReportsCompletion) {
    const BackupFailure& c = GetParam();
    TempStore t;
    Docs docs;
    FillRich(t.store(), QString());
    RecordingHost first;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), first));
    const QByteArray before = FileBytes(docs.file("Default.zel"));
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(QDate(2025, 1, 1)));

    c.spoil(t, docs.path());
    RecordingHost host;
    EXPECT_FALSE(Backup(t.store(), CurrentUser(), docs.path(), host));
    EXPECT_EQ(host.Status(), c.status);
    EXPECT_EQ(host.Pos(), 0);
    EXPECT_EQ(host.messages, c.messages);
    EXPECT_EQ(FileBytes(docs.file("Default.zel")), before);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Default.zel"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedBackup,
    ::testing::Values(BackupFailure{"UserDatabaseMissing",
                                    [](TempStore& t, const QString&) {
                                        StoreDatabase db(t.store());
                                        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
                                        ASSERT_TRUE(db.DeleteDatabase());
                                    },
                                    "Error opening object store volume",
                                    {}},
                      BackupFailure{
                          "DamagedUserRecord",
                          [](TempStore& t, const QString&) {
                              test::Exec(t.store(),
                                         "UPDATE records SET props = x'ff00' WHERE id = (SELECT "
                                         "max(r.id) FROM records r JOIN databases d ON d.id = r.db "
                                         "WHERE d.name = 'Zel2BLowerBody')");
                          },
                          "Data access error",
                          {"Data access error"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Backup, ADocumentsFolderTakenByAFileReportsTheFailure) {
    TempStore t;
    CreateUserDbs(t.store());
    QTemporaryDir dir;
    const QString docs = dir.filePath("documents");
    {
        QFile taken(docs);
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("not a folder");
    }
    RecordingHost host;
    EXPECT_FALSE(Backup(t.store(), CurrentUser(), docs, host));
    EXPECT_EQ(host.Status(), "Error mounting database file");
    // Why, in the store's words, naming the file the user knows.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].contains("Default.zel")) << host.messages[0].toStdString();
    EXPECT_EQ(FileBytes(docs), QByteArray("not a folder"));
}

// Restore into a fresh store of what a backup wrote: every record back, property for property,
// in day-key order.
TEST(Restore, BringsBackEveryRecordInDayKeyOrderAndKeepsASafetyBackup) {
    TempStore source;
    Docs docs;
    FillRich(source.store(), "Ann");
    CurrentUser ann;
    ASSERT_TRUE(test::MakeCurrent(ann, "Ann"));
    RecordingHost backup;
    ASSERT_TRUE(Backup(source.store(), ann, docs.path(), backup));
    const auto expected = Snapshot(source.store(), "Ann");

    TempStore target;
    CreateUserDbs(target.store(), "Ann");
    AddRecord(target.store(), UserDbName(UserDb::Food, "Ann"), Day(QDate(2026, 1, 1)));
    const auto previous = Snapshot(target.store(), "Ann");
    RecordingHost host;
    host.AnswerOk();
    ASSERT_TRUE(Restore(target.store(), ann, docs.path(), host));
    EXPECT_EQ(Snapshot(target.store(), "Ann"), expected);
    for (const auto& records : Snapshot(target.store(), "Ann")) {
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_LT(*records[i - 1].FileTimeAt(64), *records[i].FileTimeAt(64));
    }
    EXPECT_EQ(host.confirmations.size(), 1);
    EXPECT_EQ(host.messages, QStringList{"Restore successful!"});
    EXPECT_EQ(host.reloads, 1);
    EXPECT_LT(host.events.indexOf("pages: reload"),
              host.events.indexOf("message: Restore successful!"));
    EXPECT_EQ(host.events.filter("pos: ").mid(0, 6),
              (QStringList{"pos: 0", "pos: 20", "pos: 40", "pos: 60", "pos: 80", "pos: 100"}));
    EXPECT_EQ(host.Status(), "Previous data saved in Ann.before-restore.zel");

    // The safety file undoes the restore.
    ASSERT_TRUE(QFile::remove(docs.file("Ann.zel")));
    ASSERT_TRUE(QFile::rename(docs.file("Ann.before-restore.zel"), docs.file("Ann.zel")));
    RecordingHost undo;
    undo.AnswerOk();
    ASSERT_TRUE(Restore(target.store(), ann, docs.path(), undo));
    EXPECT_EQ(Snapshot(target.store(), "Ann"), previous);
}

TEST(Restore, TheConfirmationAsksForTheDisplayNamesFile) {
    TempStore t;
    Docs docs;
    CreateUserDbs(t.store());
    RecordingHost host;  // no answer: Cancel
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), docs.path(), host));
    // The handheld's folder, and on a line of its own the file it means here.
    EXPECT_EQ(host.confirmations, QStringList{kRestoreAsk + ShownPath(docs.file("Default.zel"))});
    EXPECT_EQ(host.statuses, (QStringList{"Restoring...", "Cancelled."}));
}

struct RestoreFailure {
    const char* label;
    // Spoils the good backup at path, or removes it.
    std::function<void(const QString& path)> spoil;
    QString status;
    QStringList messages;
    bool confirm = true;
};

void EditVolume(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class FailedRestore : public ::testing::TestWithParam<RestoreFailure> {};

TEST_P(FailedRestore, ChangesNothingOfTheUsersDataNorTheFile) {
    const RestoreFailure& c = GetParam();
    TempStore t;
    Docs docs;
    FillRich(t.store(), QString());
    RecordingHost backup;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), backup));
    // The data moves on after the backup; a failed restore must keep the new state.
    for (int i = 0; i < 6; ++i)
        AddRecord(t.store(), UserDbName(static_cast<UserDb>(i)), Day(QDate(2026, 2, 2)));
    const auto before = Snapshot(t.store());
    const QString file = docs.file("Default.zel");
    c.spoil(file);
    const QByteArray fileBefore = FileBytes(file);

    RecordingHost host;
    if (c.confirm)
        host.AnswerOk();
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), docs.path(), host));
    EXPECT_EQ(Snapshot(t.store()), before);
    EXPECT_EQ(FileBytes(file), fileBefore);
    EXPECT_EQ(host.Status(), c.status);
    QStringList expected = c.messages;
    for (QString& m : expected)
        if (m == kMountMessage)
            m += ShownPath(file);
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(host.Pos(), 0);
    EXPECT_EQ(host.reloads, 0);
    EXPECT_FALSE(QFile::exists(docs.file("Default.before-restore.zel")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRestore,
    ::testing::Values(
        RestoreFailure{"Cancelled", [](const QString&) {}, "Cancelled.", {}, false},
        RestoreFailure{
            "NoFile", [](const QString& p) { QFile::remove(p); }, "Restoring...", {kMountMessage}},
        RestoreFailure{"LacksBkLowerA",
                       [](const QString& p) {
                           EditVolume(p,
                                      "DELETE FROM records WHERE db = (SELECT id FROM databases "
                                      "WHERE name = 'BkLowerA');"
                                      "DELETE FROM databases WHERE name = 'BkLowerA'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"LacksBkFood",
                       [](const QString& p) {
                           EditVolume(p,
                                      "UPDATE databases SET name = 'BkFud' WHERE name = "
                                      "'BkFood'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"WrongSortOrder",
                       [](const QString& p) {
                           EditVolume(p,
                                      "UPDATE databases SET sort_ident = 64 WHERE name = "
                                      "'BkAerobic'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"DamagedRecord",
                       [](const QString& p) {
                           EditVolume(p,
                                      "UPDATE records SET props = substr(props, 1, 9) WHERE "
                                      "id = (SELECT max(id) FROM records)");
                       },
                       "Error opening backup volume",
                       {"Data access error"}},
        RestoreFailure{"Truncated",
                       [](const QString& p) {
                           QFile f(p);
                           ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                           ASSERT_TRUE(f.resize(f.size() / 2));
                       },
                       "Restoring...",
                       {kMountMessage}},
        RestoreFailure{"NotAStoreFile",
                       [](const QString& p) {
                           QFile f(p);
                           ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                           f.write(QByteArray(4096, '\x5a'));
                       },
                       "Restoring...",
                       {kMountMessage}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Restore, ASafetyBackupThatCannotBeWrittenStopsItBeforeAnythingIsReplaced) {
    TempStore t;
    Docs docs;
    FillRich(t.store(), QString());
    RecordingHost backup;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), backup));
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(QDate(2026, 2, 2)));
    const auto before = Snapshot(t.store());
    ASSERT_TRUE(QDir(docs.path()).mkdir("Default.before-restore.zel"));  // its place taken
    RecordingHost host;
    host.AnswerOk();
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), docs.path(), host));
    EXPECT_EQ(Snapshot(t.store()), before);
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith("Nothing was restored"))
        << host.messages[0].toStdString();
    EXPECT_EQ(host.reloads, 0);
}

TEST(DeleteUser, SavesTheUsersDataFirstAndKeepsItWhenTheSaveFails) {
    TempStore t;
    Docs docs;
    ASSERT_TRUE(EnsureUserList(t.store()));
    for (const char* name : {"Ann", "Bob"}) {
        ASSERT_EQ(AddListItem(t.store(), kUserList, name), ListEdit::Done);
        FillRich(t.store(), name);
    }
    const auto ann = Snapshot(t.store(), "Ann");
    const auto bob = Snapshot(t.store(), "Bob");

    ASSERT_TRUE(QDir(docs.path()).mkdir("Bob.before-delete.zel"));
    QString path, error;
    EXPECT_EQ(DeleteUserWithBackup(t.store(), "Bob", docs.path(), &path, &error),
              UserDeletion::BackupFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Snapshot(t.store(), "Bob"), bob);
    EXPECT_TRUE(ListHasItem(t.store(), kUserList, "Bob"));

    EXPECT_EQ(DeleteUserWithBackup(t.store(), "Ann", docs.path(), &path, &error),
              UserDeletion::Deleted);
    EXPECT_EQ(QFileInfo(path).fileName(), "Ann.before-delete.zel");
    EXPECT_FALSE(StoreDatabase::Exists(t.store(), UserDbName(UserDb::UpperA, "Ann")));

    // Renamed to Ann.zel, the file brings her back.
    ASSERT_TRUE(QFile::rename(path, docs.file("Ann.zel")));
    CurrentUser who;
    ASSERT_TRUE(test::MakeCurrent(who, "Ann"));
    RecordingHost host;
    host.AnswerOk();
    ASSERT_TRUE(Restore(t.store(), who, docs.path(), host));
    EXPECT_EQ(Snapshot(t.store(), "Ann"), ann);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(ShownPath, NamesTheHomeFolderWithATilde) {
    const QString home = QDir::homePath();
    const struct {
        QString path;
        QString shown;
    } cases[] = {
        {home + "/Documents/Default.zel", "~/Documents/Default.zel"},
        {home, "~"},
        {home + "/Documents/../Documents/", "~/Documents"},
        {home + "2/Default.zel", home + "2/Default.zel"},  // beside the home folder, not in it
        {"/srv/zelmora/Default.zel", "/srv/zelmora/Default.zel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownPath(c.path), QDir::toNativeSeparators(c.shown)) << c.path.toStdString();
}

}  // namespace
}  // namespace zel
