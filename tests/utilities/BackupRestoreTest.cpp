/*
 * Runs backup, restore and user deletion on real files and checks both the data and what the user
 * is told. A typical test fills a TempStore with FillRich, lets Backup write a volume and its
 * checksum into a Docs folder, then mounts that volume or restores it and compares records through
 * ReadAll or Snapshot. A RecordingHost supplies the answers and the time, and keeps messages,
 * statuses and progress for the checks. The failure suites first make a good backup, spoil one
 * thing through a function in the parameter, then require that the data and the file stay as they
 * were.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "store/NamedLists.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "support/FullDisk.h"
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

// The closing newline matters: the test of the confirmation appends the shown path of the file to
// this text and compares the whole question exactly.
const QString kRestoreAsk = QStringLiteral(
    "This operation will look for a file called 'Default.zel' in your My Documents folder, and "
    "if found, it will replace any existing Zelmora data with the data in that file.  OK to "
    "proceed?\n");
// Also serves as a marker: FailedRestore adds the file's shown path to each expected message that
// starts with this text, so the cases below leave the path out.
const QString kMountMessage = QStringLiteral(
    "Error mounting file volume.  Be sure the 'Default.zel' file is in the My Documents folder "
    "of your Pocket PC.");

// A user's data with every property kind, a text outside the Basic Multilingual Plane, and
// days added out of their order.
void FillRich(RecordStore& store, const QString& user) {
    CreateUserDbs(store, user);
    // 2024-03-08 goes in last and so gets the highest record id of its database. The
    // DamagedUserRecord case picks the record by that id and expects this very day in its message,
    // so the order here must not change.
    const QDate days[] = {QDate(2024, 3, 9), QDate(2003, 1, 1), QDate(2024, 3, 8)};
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        for (const QDate& day : days) {
            // Counts through all the databases, 1 to 18, so no two records are alike and a record
            // saved into the wrong database would show. The first one holds 1, -1, 0.1, a text
            // with 1 in it, the time 7:01 and an empty text.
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

// Stands for the documents folder. It starts empty and goes away with the object, so a test can
// demand an exact list of files in it.
struct Docs {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString file(const QString& name) const { return dir.filePath(name); }
};

// Runs once for the default user, whose name is empty, and once for Ann, because the file name and
// the database names both depend on the user. Each round has a store and a folder of its own.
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
        // A CurrentUser as constructed is the default user; only a named one has to be made
        // current.
        if (!user.isEmpty()) {
            ASSERT_TRUE(test::MakeCurrent(who, user));
        }
        ASSERT_TRUE(Backup(t.store(), who, docs.path(), host));

        const QString file = docs.file((user.isEmpty() ? "Default" : user) + ".zel");
        const QString name = QFileInfo(file).fileName();
        // An exact list, so a temporary file left behind by a successful backup fails here too.
        EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files), (QStringList{name, name + ".sha256"}));
        // In sha256sum's format, so that "sha256sum -c" checks it too.
        EXPECT_EQ(FileBytes(file + ".sha256"),
                  QCryptographicHash::hash(FileBytes(file), QCryptographicHash::Sha256).toHex() +
                      "  " + name.toUtf8() + "\n");
        QString error;
        // The saved file is read back through a mounted volume, independently of Restore, so that
        // a mistake made alike in both directions cannot hide.
        auto volume = StoreVolume::Mount(file, &error);
        ASSERT_TRUE(volume) << error.toStdString();
        EXPECT_EQ(
            StoreDatabase::Names(volume->Store()),
            (QStringList{"BkAerobic", "BkFood", "BkLowerA", "BkLowerB", "BkUpperA", "BkUpperB"}));
        for (int i = 0; i < 6; ++i) {
            StoreDatabase db(volume->Store());
            // Opened with 0 as the sort property, not the 64 under which the days are filed in the
            // user's store. The WrongSortOrder case further down changes this to 64 and expects a
            // refusal.
            ASSERT_TRUE(db.Open(QString::fromLatin1(kBackupDbNames[i]), PropKind::FileTime, 0));
            EXPECT_EQ(db.Type(), 0u);
            // The order inside a backup database means nothing: compare as sets.
            auto saved = ReadAll(volume->Store(), db.Name());
            auto original = ReadAll(t.store(), names[i]);
            // The count is half of the comparison. The loop only shows that each original is among
            // the saved records; as the four originals differ, a saved size of four leaves no room
            // for a stranger or a duplicate.
            ASSERT_EQ(saved.size(), 4u);  // the seed and three days
            for (const StoreRecord& r : original)
                EXPECT_NE(std::find(saved.begin(), saved.end(), r), saved.end());
        }
        EXPECT_EQ(host.messages, QStringList{"Backup complete!"});
        // The status is cleared at the end, and the bar goes back to 0 after it has reached 100.
        EXPECT_EQ(host.statuses, (QStringList{"Backing up...", ""}));
        EXPECT_TRUE(host.events.contains("pos: 100"));
        EXPECT_EQ(host.Pos(), 0);
    }
}

// Six databases share five steps of 20 between 0 and 100, so the bar is full before the last of
// the work is done. The final 0 is the reset after completion. A change to the number of databases
// or to the step shows here first.
TEST(Backup, ProgressStepsTwentyAndReachesTheEndAfterTheFourthDatabase) {
    TempStore t;
    Docs docs;
    CreateUserDbs(t.store());
    RecordingHost host;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    // Picks the progress events out of the mixed event list and keeps their order, so a missing,
    // repeated or swapped step fails.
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
    // This first file has four records in each database, which is what the second backup must not
    // let through.
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    // Aerobic emptied altogether, food down to its seed.
    {
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Aerobic)));
        // Goes back to the first record after each deletion, until there is none left to find.
        while (db.SeekFirst() && db.DeleteCurrent()) {
        }
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        // The seed comes first in the sort order, so one step past it reaches the first real day.
        // From there each deletion is followed by a move to the next record, and the loop ends
        // when there is no next one.
        ASSERT_TRUE(db.SeekFirst());
        ASSERT_TRUE(db.SeekNext());
        while (db.DeleteCurrent() && db.SeekNext()) {
        }
    }
    // If the new backup were merged into the old file, BkAerobic and BkFood would still show their
    // four records. BkUpperA, left alone in between, must keep its four, which shows that the
    // second file is a full backup and not just the changes.
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    QString error;
    auto volume = StoreVolume::Mount(docs.file("Default.zel"), &error);
    ASSERT_TRUE(volume);
    EXPECT_TRUE(ReadAll(volume->Store(), "BkAerobic").empty());
    EXPECT_EQ(ReadAll(volume->Store(), "BkFood"), std::vector<StoreRecord>{SeedRecord()});
    EXPECT_EQ(ReadAll(volume->Store(), "BkUpperA").size(), 4u);
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files),
              (QStringList{"Default.zel", "Default.zel.sha256"}));
    // The checksum has to be replaced along with the volume: the old one would not match the new
    // bytes.
    EXPECT_EQ(CheckVolumeFile(docs.file("Default.zel")), VolumeFileCheck::Sound);
}

// A killed backup leaves its temporary volume, journal and checksum; the next backup of that
// name removes them, and nobody else's.
TEST(Backup, RemovesTheTemporaryFilesAKilledBackupOfItsNameLeft) {
    TempStore t;
    Docs docs;
    CreateUserDbs(t.store());
    // Each name has six characters between the final file's name and ".tmp"; the second is the
    // journal SQLite keeps beside a database.
    const QStringList stale = {"Default.zel.Ab12cD.tmp", "Default.zel.Ab12cD.tmp-journal",
                               "Default.zel.sha256.x9Y8z7.tmp"};
    // Near misses that must survive: another user's file, a middle part of five characters instead
    // of six, and no middle part at all.
    const QStringList others = {"Ann.zel.Ab12cD.tmp", "Default.zel.notes.tmp", "Default.zel.tmp"};
    for (const QString& name : stale + others) {
        QFile f(docs.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Stale and foreign files get the same contents, so only their names can tell them apart.
        f.write(QByteArray(1000, 'x'));
    }
    RecordingHost host;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), host));
    // What remains is the three foreign files and the new backup with its checksum. Both lists are
    // sorted before the comparison, and hidden files are listed too.
    QStringList expected = others + QStringList{"Default.zel", "Default.zel.sha256"};
    expected.sort();
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// One way for a backup to fail. The spoil function runs after a good backup and before the one
// under test; status and messages are what the host must show at the end, and an empty list means
// that no message appears.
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
    // Makes the store differ from the first backup. Without this new day a backup that wrongly
    // went through could leave equal records in the file, and the byte comparison below would
    // prove less.
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(QDate(2025, 1, 1)));

    c.spoil(t, docs.path());
    RecordingHost host;
    EXPECT_FALSE(Backup(t.store(), CurrentUser(), docs.path(), host));
    EXPECT_EQ(host.Status(), c.status);
    EXPECT_EQ(host.Pos(), 0);
    // Joined into one string so that a failure prints both sides in readable form.
    EXPECT_EQ(host.messages.join("|").toStdString(), c.messages.join("|").toStdString());
    EXPECT_EQ(FileBytes(docs.file("Default.zel")), before);
    EXPECT_EQ(CheckVolumeFile(docs.file("Default.zel")), VolumeFileCheck::Sound);
    // Nothing half-written is left beside it.
    EXPECT_EQ(QDir(docs.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"Default.zel", "Default.zel.sha256"}));
}

// The last argument turns each label into the test's name. GoogleTest needs these to be unique and
// made of letters, digits and underscores, so a new case needs a label of that kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedBackup,
    ::testing::Values(BackupFailure{"UserDatabaseMissing",
                                    [](TempStore& t, const QString&) {
                                        // Removes one of the six databases through the store
                                        // itself, so the store stays consistent and just lacks
                                        // what Backup looks for. An ASSERT that fails in here
                                        // leaves only this lambda, not the test.
                                        StoreDatabase db(t.store());
                                        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
                                        ASSERT_TRUE(db.DeleteDatabase());
                                    },
                                    "Error opening object store volume",
                                    {}},
                      BackupFailure{
                          "DamagedUserRecord",
                          [](TempStore& t, const QString&) {
                              // Overwrites only the encoded properties of the last record added,
                              // 2024-03-08. Its sort_value stays, so the day in the expected
                              // message can still be found although the properties no longer
                              // decode.
                              test::Exec(t.store(),
                                         "UPDATE records SET props = x'ff00' WHERE id = (SELECT "
                                         "max(r.id) FROM records r JOIN databases d ON d.id = r.db "
                                         "WHERE d.name = 'Zel2BLowerBody')");
                          },
                          "Data access error",
                          // The day and the database, so that the user can find it.
                          {"Data access error\nThe record of 2024-03-08 in Zel2BLowerBody is "
                           "damaged, so nothing was saved and the previous file is kept.  Run "
                           "'zelmora-cli check' to find every damaged record."}}),
    [](const auto& info) { return std::string(info.param.label); });

// A plain file sits where the documents folder should be, so no folder can be made there and no
// volume opened in it.
TEST(Backup, ADocumentsFolderTakenByAFileReportsTheFailure) {
    TempStore t;
    CreateUserDbs(t.store());
    QTemporaryDir dir;
    const QString docs = dir.filePath("documents");
    {
        // The inner block closes the file, so its text is on disk before Backup runs.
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
    // The file in the way is the user's, and the backup must not clear it to make room.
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
    // Ann's data as it was at the moment of the backup, the state the other store must end up
    // with.
    const auto expected = Snapshot(source.store(), "Ann");

    TempStore target;
    CreateUserDbs(target.store(), "Ann");
    // A day the backup does not hold. It has to disappear with the restore and come back when the
    // restore is undone, so it shows replacement rather than merging.
    AddRecord(target.store(), UserDbName(UserDb::Food, "Ann"), Day(QDate(2026, 1, 1)));
    const auto previous = Snapshot(target.store(), "Ann");
    RecordingHost host;
    // The safety copy is named after this time: 2026-12-18 at 21:15:30 becomes 2026-12-18T211530
    // in the status checked below.
    host.now = QDateTime(QDate(2026, 12, 18), QTime(21, 15, 30));
    host.AnswerOk();
    ASSERT_TRUE(Restore(target.store(), ann, docs.path(), host));
    EXPECT_EQ(Snapshot(target.store(), "Ann"), expected);
    // Strictly rising values of property 64, from the seed on, rule out both the order in which
    // FillRich added the days and a day that came back twice.
    for (const auto& records : Snapshot(target.store(), "Ann")) {
        for (std::size_t i = 1; i < records.size(); ++i)
            EXPECT_LT(*records[i - 1].FileTimeAt(64), *records[i].FileTimeAt(64));
    }
    EXPECT_EQ(host.confirmations.size(), 1);
    EXPECT_EQ(host.messages, QStringList{"Restore successful!"});
    EXPECT_EQ(host.reloads, 1);
    // The pages must show the restored data before the message appears. indexOf gives -1 for a
    // missing event, which would pass here, but the count of one reload above excludes that.
    EXPECT_LT(host.events.indexOf("pages: reload"),
              host.events.indexOf("message: Restore successful!"));
    // Only the first six positions are compared, the climb from 0 to 100; what follows is left
    // open.
    EXPECT_EQ(host.events.filter("pos: ").mid(0, 6),
              (QStringList{"pos: 0", "pos: 20", "pos: 40", "pos: 60", "pos: 80", "pos: 100"}));
    EXPECT_EQ(host.Status(), "Previous data saved in Ann.before-restore-2026-12-18T211530.zel");

    // The safety file, renamed with its checksum, undoes the restore.
    const QString copy = docs.file("Ann.before-restore-2026-12-18T211530.zel");
    EXPECT_EQ(CheckVolumeFile(copy), VolumeFileCheck::Sound);
    // QFile::rename does not overwrite, so the old backup and its checksum have to go first. The
    // copy and its checksum must move together, or Restore would look for a checksum under the new
    // name and not find it.
    ASSERT_TRUE(QFile::remove(docs.file("Ann.zel")));
    ASSERT_TRUE(QFile::remove(docs.file("Ann.zel.sha256")));
    ASSERT_TRUE(QFile::rename(copy, docs.file("Ann.zel")));
    ASSERT_TRUE(QFile::rename(copy + ".sha256", docs.file("Ann.zel.sha256")));
    RecordingHost undo;
    undo.AnswerOk();
    ASSERT_TRUE(Restore(target.store(), ann, docs.path(), undo));
    // Back to the target's own data from before the first restore, the day 2026-01-01 included.
    EXPECT_EQ(Snapshot(target.store(), "Ann"), previous);
}

TEST(Restore, TheConfirmationAsksForTheDisplayNamesFile) {
    TempStore t;
    Docs docs;
    CreateUserDbs(t.store());
    RecordingHost host;  // no answer: Cancel
    // No backup was made in this folder, and still the question comes and the end is a
    // cancellation, not an error about the file: the user is asked before the file is looked for.
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), docs.path(), host));
    // The handheld's folder, and on a line of its own the file it means here.
    EXPECT_EQ(host.confirmations, QStringList{kRestoreAsk + ShownPath(docs.file("Default.zel"))});
    EXPECT_EQ(host.statuses, (QStringList{"Restoring...", "Cancelled."}));
}

// One way for a restore to fail. Status and messages are the expected outcome, and messages that
// start with kMountMessage are written without the path, which the test adds. Only the Cancelled
// case sets confirm to false; the others have to get past the question to reach their failure.
struct RestoreFailure {
    const char* label;
    // Spoils the good backup at path, or removes it.
    std::function<void(const QString& path)> spoil;
    QString status;
    QStringList messages;
    bool confirm = true;
};

// Edits the volume as a hand would, without its checksum: restore checks it in full.
void EditVolume(const QString& path, const char* sql, bool keepChecksum = false) {
    // With the old checksum still there, the edit would be reported as a mismatch and the checks
    // behind it would not be reached. keepChecksum is for the case that wants exactly that.
    if (!keepChecksum)
        QFile::remove(path + ".sha256");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    // EXPECT rather than ASSERT, so that the connection is closed even when the statement is
    // refused.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class FailedRestore : public ::testing::TestWithParam<RestoreFailure> {};

// Takes the snapshot after the extra days and the file's bytes after the spoiling, because those
// are the two states that a refused restore has to leave alone. The safety copy is checked as
// well: a restore that replaced nothing must not leave one.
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
    // Read only now: the spoiled file is the one that Restore must not repair, rewrite or delete.
    const QByteArray fileBefore = FileBytes(file);

    RecordingHost host;
    if (c.confirm)
        host.AnswerOk();
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), docs.path(), host));
    EXPECT_EQ(Snapshot(t.store()), before);
    EXPECT_EQ(FileBytes(file), fileBefore);
    EXPECT_EQ(host.Status(), c.status);
    // Builds up to three lines: the mount message, the reason where the case gives one, and the
    // path. Messages of the other kinds, such as "Data access error", stay as they are.
    QStringList expected = c.messages;
    // The reason, if any, comes on the second line; the file the program looked for on the last.
    for (QString& m : expected)
        if (m.startsWith(kMountMessage))
            m += QLatin1Char('\n') + ShownPath(file);
    EXPECT_EQ(host.messages, expected);
    EXPECT_EQ(host.Pos(), 0);
    EXPECT_EQ(host.reloads, 0);
    EXPECT_TRUE(SafetyCopies(docs.path(), "Default", kBeforeRestore).isEmpty());
}

// Changes one bit and keeps the size. With 0x10 the letter r (0x72) becomes b (0x62), so a changed
// text can still be a valid one. Reading the byte moves the position on by one, hence the second
// seek before writing.
void FlipByte(const QString& path, qint64 at) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    char c = 0;
    ASSERT_TRUE(f.getChar(&c));
    ASSERT_TRUE(f.seek(at));
    ASSERT_TRUE(f.putChar(static_cast<char>(c ^ 0x10)));
}

// A SQLite file is a whole number of pages, so a file of 40960 bytes cut by one has 40959, a size
// that no complete file has.
void CutTail(const QString& path, qint64 bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() - bytes));
}

// The expected status shows how far each restore got. It stays at "Restoring..." when the file
// cannot be mounted, and becomes "Error opening backup volume" when the volume mounts but one of
// its databases or records is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedRestore,
    ::testing::Values(
        RestoreFailure{"Cancelled", [](const QString&) {}, "Cancelled.", {}, false},
        RestoreFailure{
            "NoFile", [](const QString& p) { QFile::remove(p); }, "Restoring...", {kMountMessage}},
        RestoreFailure{"LacksBkLowerA",
                       [](const QString& p) {
                           // The records go first: their statement looks up the database's id by
                           // name, and would match nothing once that row was gone.
                           EditVolume(p,
                                      "DELETE FROM records WHERE db = (SELECT id FROM databases "
                                      "WHERE name = 'BkLowerA');"
                                      "DELETE FROM databases WHERE name = 'BkLowerA'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"LacksBkFood",
                       [](const QString& p) {
                           // There are still six databases with all their records, so counting
                           // them is not enough; each has to be found by its name.
                           EditVolume(p,
                                      "UPDATE databases SET name = 'BkFud' WHERE name = "
                                      "'BkFood'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"WrongSortOrder",
                       [](const QString& p) {
                           // Name and records stay right, and only the declared sort property
                           // differs from the 0 that a backup has.
                           EditVolume(p,
                                      "UPDATE databases SET sort_ident = 64 WHERE name = "
                                      "'BkAerobic'");
                       },
                       "Error opening backup volume",
                       {}},
        RestoreFailure{"DamagedRecord",
                       [](const QString& p) {
                           // Cuts the encoded properties short. The highest id is the record
                           // written last, so a check that stopped after the first few records or
                           // databases would miss it.
                           EditVolume(p,
                                      "UPDATE records SET props = substr(props, 1, 9) WHERE "
                                      "id = (SELECT max(id) FROM records)");
                       },
                       "Error opening backup volume",
                       {"Data access error"}},
        // Records are copied as they are stored: one filed under a value its properties do not
        // give would come back where no seek finds it.
        RestoreFailure{"RecordOutOfItsPlace",
                       [](const QString& p) {
                           // The properties themselves stay valid and decode; only a comparison of
                           // the filed value with the one they give finds this.
                           EditVolume(p,
                                      "UPDATE records SET sort_value = 5 WHERE "
                                      "id = (SELECT max(id) FROM records)");
                       },
                       "Error opening backup volume",
                       {"Data access error"}},
        RestoreFailure{"Truncated",
                       [](const QString& p) {
                           // The checksum still lies beside the file, yet the message speaks of
                           // damage and not of a mismatch.
                           QFile f(p);
                           ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                           ASSERT_TRUE(f.resize(f.size() / 2));
                       },
                       "Restoring...",
                       {kMountMessage + "\nthe file is damaged"}},
        // SQLite reads a missing last byte as zero: the size gives it away, checksum or not.
        RestoreFailure{"LastByteCut",
                       [](const QString& p) { CutTail(p, 1); },
                       "Restoring...",
                       {kMountMessage + "\nthe file is damaged"}},
        RestoreFailure{"LastByteCutWithoutChecksum",
                       [](const QString& p) {
                           // With the checksum gone, the size is the one sign left; the outcome
                           // must be the same as in the case before.
                           QFile::remove(p + ".sha256");
                           CutTail(p, 1);
                       },
                       "Restoring...",
                       {kMountMessage + "\nthe file is damaged"}},
        // A byte of a record's text changed: it still decodes, only the checksum tells.
        RestoreFailure{"ByteFlippedInARecord",
                       [](const QString& p) {
                           const qint64 at = FileBytes(p).lastIndexOf(QByteArray("r\0u\0n\0"));
                           ASSERT_GT(at, 0);
                           FlipByte(p, at);
                       },
                       "Restoring...",
                       {kMountMessage + "\nthe checksum does not match"}},
        RestoreFailure{"EditedBesideItsChecksum",
                       [](const QString& p) {
                           // The final true leaves the checksum of the unedited file in place. The
                           // mismatch has to be found before any database is opened, which is why
                           // the status is still "Restoring...".
                           EditVolume(p, "UPDATE records SET props = props || x'00'", true);
                       },
                       "Restoring...",
                       {kMountMessage + "\nthe checksum does not match"}},
        RestoreFailure{"NewerFormat",
                       [](const QString& p) { EditVolume(p, "PRAGMA user_version = 99"); },
                       "Restoring...",
                       {kMountMessage + "\nthe file was written by a newer Zelmora"}},
        RestoreFailure{"ForeignStore",
                       [](const QString& p) { EditVolume(p, "PRAGMA application_id = 7"); },
                       "Restoring...",
                       {kMountMessage + "\nthe file is not a Zelmora backup"}},
        RestoreFailure{"NotAStoreFile",
                       [](const QString& p) {
                           // 4096 bytes make a plausible size for a page, but they lack the header
                           // of a SQLite file. The old checksum is still there, so the message
                           // also shows that the kind of file is reported ahead of a mismatch.
                           QFile f(p);
                           ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                           f.write(QByteArray(4096, '\x5a'));
                       },
                       "Restoring...",
                       {kMountMessage + "\nthe file is not a Zelmora backup"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Restore, ASafetyCopyThatCannotBeWrittenStopsItBeforeAnythingIsReplaced) {
    // A small file system of its own, so that it can be filled without touching the real disk.
    // Mounting one may not be permitted where the tests run, and the test is then skipped, not
    // failed.
    test::FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    TempStore t;
    FillRich(t.store(), QString());
    RecordingHost backup;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), disk.Path(), backup));
    AddRecord(t.store(), UserDbName(UserDb::UpperA), Day(QDate(2026, 2, 2)));
    const auto before = Snapshot(t.store());
    // Filled only after the backup is written: the file to restore is good and readable, and the
    // write of the safety copy is what fails.
    disk.Fill();
    RecordingHost host;
    host.AnswerOk();
    EXPECT_FALSE(Restore(t.store(), CurrentUser(), disk.Path(), host));
    EXPECT_EQ(Snapshot(t.store()), before);
    // The single message has to say that nothing was replaced, why, and which file could not be
    // written; the three checks below look for these parts.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith("Nothing was restored"))
        << host.messages[0].toStdString();
    EXPECT_TRUE(host.messages[0].contains("the disk is full")) << host.messages[0].toStdString();
    EXPECT_TRUE(host.messages[0].contains("Default.before-restore-"))
        << host.messages[0].toStdString();
    EXPECT_EQ(host.reloads, 0);
    // No partial copy may remain, as it could be taken later for a whole one.
    EXPECT_TRUE(SafetyCopies(disk.Path(), "Default", kBeforeRestore).isEmpty());
}

// Every restore keeps the data it replaced in a copy of its own; the five latest stay, the
// oldest go only after a new one is whole, and nobody else's copies are touched.
TEST(Restore, KeepsTheLastFiveDatedCopiesOfEachUserAndNeverOverwritesOne) {
    TempStore t;
    Docs docs;
    FillRich(t.store(), QString());
    RecordingHost backup;
    ASSERT_TRUE(Backup(t.store(), CurrentUser(), docs.path(), backup));
    // Copies that are not this user's restore copies.
    for (const char* name :
         {"Default.before-restore.zel", "Default.before-delete-2020-01-01T000000.zel",
          "Ann.before-restore-2020-01-01T000000.zel"}) {
        QFile f(docs.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // The first two restores share 21:15:30 and the other five follow at 21:15:32 to 21:15:36,
    // which gives seven copies in all.
    const QDateTime start(QDate(2026, 12, 18), QTime(21, 15, 30));
    QStringList made;
    for (int i = 0; i < 7; ++i) {
        // Two restores within one second get two copies.
        const QDateTime when = start.addSecs(i < 2 ? 0 : i);
        // Each restore goes back to the backup's four food records, so every round starts from the
        // same state and adds one different day, which ends up in that round's safety copy alone.
        AddRecord(t.store(), UserDbName(UserDb::Food), Day(QDate(2025, 1, 1).addDays(i)));
        RecordingHost host;
        host.now = when;
        host.AnswerOk();
        ASSERT_TRUE(Restore(t.store(), CurrentUser(), docs.path(), host));
        // The status names the copy; cutting off the fixed words before it leaves the bare file
        // name.
        made << host.Status().mid(QStringLiteral("Previous data saved in ").size());
    }
    // The second copy of the same second gets "-2" instead of replacing the first.
    EXPECT_EQ(made.mid(0, 3), (QStringList{"Default.before-restore-2026-12-18T211530.zel",
                                           "Default.before-restore-2026-12-18T211530-2.zel",
                                           "Default.before-restore-2026-12-18T211532.zel"}));
    QStringList kept;
    for (const QString& path : SafetyCopies(docs.path(), "Default", kBeforeRestore)) {
        kept << QFileInfo(path).fileName();
        EXPECT_EQ(CheckVolumeFile(path), VolumeFileCheck::Sound);
        EXPECT_TRUE(QFile::exists(path + ".sha256"));
    }
    // Seven were made and five stay, so the first two are gone, the one with "-2" among them.
    // SafetyCopies has to list them from oldest to newest for this comparison to hold.
    EXPECT_EQ(kept, made.mid(2));
    // Each holds the data of the moment it was taken: the backup's and one new day.
    QString error;
    auto last = StoreVolume::Mount(docs.file(made.last()), &error);
    ASSERT_TRUE(last) << error.toStdString();
    // The seed, FillRich's three days and the one day added in the last round. Five more would
    // mean that earlier rounds had piled up.
    EXPECT_EQ(ReadAll(last->Store(), "BkFood").size(), 4u + 1u);
    for (const char* name :
         {"Default.before-restore.zel", "Default.before-delete-2020-01-01T000000.zel",
          "Ann.before-restore-2020-01-01T000000.zel"})
        EXPECT_EQ(FileBytes(docs.file(name)), QByteArray("kept")) << name;
    // A removed copy takes its checksum with it.
    EXPECT_FALSE(QFile::exists(docs.file(made[0] + ".sha256")));
}

// Bob's deletion is made to fail and Ann's to succeed, in the same store, so the test shows both
// that a failed save stops the deletion and that a good save can undo it.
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

    // A documents folder that cannot be made: Bob's copy fails.
    const QString blocked = docs.file("taken");
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString path, error;
    EXPECT_EQ(DeleteUserWithBackup(t.store(), "Bob", blocked, &path, &error),
              UserDeletion::BackupFailed);
    EXPECT_FALSE(error.isEmpty());
    // The records and the entry in the user list are checked separately, because a deletion has to
    // remove both and either could go too early.
    EXPECT_EQ(Snapshot(t.store(), "Bob"), bob);
    EXPECT_TRUE(ListHasItem(t.store(), kUserList, "Bob"));

    // The time is passed in, so the name of the copy is known: 07:00:09 becomes 070009.
    EXPECT_EQ(DeleteUserWithBackup(t.store(), "Ann", docs.path(), &path, &error,
                                   QDateTime(QDate(2026, 5, 1), QTime(7, 0, 9))),
              UserDeletion::Deleted);
    EXPECT_EQ(QFileInfo(path).fileName(), "Ann.before-delete-2026-05-01T070009.zel");
    EXPECT_FALSE(StoreDatabase::Exists(t.store(), UserDbName(UserDb::UpperA, "Ann")));

    // Renamed to Ann.zel, the file brings her back.
    ASSERT_TRUE(QFile::rename(path, docs.file("Ann.zel")));
    ASSERT_TRUE(QFile::rename(path + ".sha256", docs.file("Ann.zel.sha256")));
    CurrentUser who;
    ASSERT_TRUE(test::MakeCurrent(who, "Ann"));
    RecordingHost host;
    host.AnswerOk();
    // Her databases were deleted above, so this restore cannot rely on existing ones and has to
    // bring them back along with the records.
    ASSERT_TRUE(Restore(t.store(), who, docs.path(), host));
    EXPECT_EQ(Snapshot(t.store(), "Ann"), ann);
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(ShownPath, NamesTheHomeFolderWithATilde) {
    const QString home = QDir::homePath();
    // The path with ".." and a closing slash has to be cleaned before the home folder is replaced.
    // For a home of /home/ann, the fourth path is /home/ann2/Default.zel; a plain prefix test
    // would wrongly show it as ~2/Default.zel, so the match must end at a separator or at the end
    // of the path.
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
    // The expected texts are written with forward slashes and converted here, because ShownPath
    // answers with the separators of the platform.
    for (const auto& c : cases)
        EXPECT_EQ(ShownPath(c.path), QDir::toNativeSeparators(c.shown)) << c.path.toStdString();
}

}  // namespace
}  // namespace zel
