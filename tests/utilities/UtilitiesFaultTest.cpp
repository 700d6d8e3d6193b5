// Every write point of the data utilities, failing on a full disk and with write errors: backup,
// restore, the safety backups and the deletions they guard, compact's routines and vacuum, and
// the export's families, each a compact kept only with its files.
// Besides the store, the state holds every file in the documents folder: the backup, its previous
// version and the safety backups are whole and from before or after too, and nothing is left beside
// them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "store/NamedLists.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
#include "strength/StrengthRecords.h"
#include "support/FaultLoop.h"
#include "utilities/BackupRestore.h"
#include "utilities/Compact.h"
#include "utilities/CsvExport.h"
#include "utilities/DeleteAll.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel {
namespace {

using test::AddRecord;
using test::Day;
using test::DumpStore;
using test::FaultAction;
using test::FaultWorld;
using test::UserDbName;
using P = StoreProperty;

const QDate kDay(2024, 3, 5);
const QString kAnn = QStringLiteral("Ann");

// One more day with content in each of the user's six databases.
void AddDay(RecordStore& store, const QString& user, const QDate& day) {
    for (int i = 0; i < 6; ++i)
        AddRecord(store, UserDbName(static_cast<UserDb>(i), user),
                  Day(day, {P::MakeText(106, QStringLiteral("Bench")), P::MakeUInt16(1001, 8),
                            P::MakeText(1132, QString(200, QLatin1Char('n')))}));
}

void FillUser(RecordStore& store, const QString& user) {
    test::CreateUserDbs(store, user);
    AddDay(store, user, kDay);
    AddDay(store, user, kDay.addDays(1));
}

QString DumpVolume(const QString& path) {
    if (!QFileInfo::exists(path))
        return QStringLiteral("<absent>\n");
    QString error;
    auto volume = StoreVolume::Mount(path, &error);
    return volume ? DumpStore(volume->Store()) : QStringLiteral("<damaged> ") + error;
}

const QDateTime kEarlier(QDate(2026, 3, 1), QTime(8, 0, 0));
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 30, 15));

// A safety copy taken by the action is sound when it is a whole copy of the data as the action
// found it, or absent when the action ended before it; an earlier copy stays as it was.
struct Safety {
    QString file;  // in the documents folder, the name the action gives it
    QString copyOfBefore;
};

// Takes an earlier safety copy now, and the copy of the data as the action will find it after
// `change` has run.
void PrepareSafety(FaultWorld& w, const QString& user, const QString& kind, Safety& safety,
                   const std::function<void()>& change, bool withLists = false) {
    QString path, error;
    ASSERT_TRUE(TakeSafetyCopy(*w.store, user, w.dir, kind, kEarlier, &path, &error, withLists))
        << error.toStdString();
    const QString previous = DumpVolume(path);
    change();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(
        TakeSafetyCopy(*w.store, user, elsewhere.path(), kind, kNow, &path, &error, withLists))
        << error.toStdString();
    safety.file = QFileInfo(path).fileName();
    safety.copyOfBefore = DumpVolume(path);
    ASSERT_NE(previous, safety.copyOfBefore);
}

// A checksum file is sound when it is its volume's, whatever the volume's folder.
QString ChecksumState(const QString& sumPath) {
    const QString volume = sumPath.chopped(7);
    QFile file(sumPath);
    const std::optional<QByteArray> digest = FileSha256(volume);
    if (!file.open(QIODevice::ReadOnly) || !digest)
        return QStringLiteral("unreadable");
    return file.readAll() == ChecksumLine(*digest, volume) ? QStringLiteral("matches")
                                                           : QStringLiteral("does not match");
}

QString State(FaultWorld& w, const Safety* safety = nullptr) {
    QString out = DumpStore(*w.store);
    QStringList files = QDir(w.dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeIf([](const QString& f) { return f.startsWith(QLatin1String("store.db")); });
    // A run again after a failure takes its copy under the next free name (stem-2.zel).
    const QString stem = safety ? safety->file.chopped(4) : QString();
    for (const QString& f : QStringList(files)) {
        if (!safety || !f.startsWith(stem) || !f.endsWith(QLatin1String(".zel")))
            continue;
        const QString path = QDir(w.dir).filePath(f);
        if (DumpVolume(path) == safety->copyOfBefore &&
            ChecksumState(path + QStringLiteral(".sha256")) == QLatin1String("matches")) {
            files.removeAll(f);
            files.removeAll(f + QStringLiteral(".sha256"));
        }
    }
    out += QStringLiteral("files: ") + files.join(QLatin1Char(' ')) + QLatin1Char('\n');
    for (const QString& f : files) {
        const QString path = QDir(w.dir).filePath(f);
        if (f.endsWith(QLatin1String(".sha256")))
            out += f + QStringLiteral(": ") + ChecksumState(path) + QLatin1Char('\n');
        else
            out += f + QStringLiteral(":\n") + DumpVolume(path);
    }
    return out;
}

// What the user was told, status line last; never a temporary file's name.
QString Told(const RecordingHost& host) {
    QStringList told = host.messages;
    told << host.Status();
    const QString text = told.join(QLatin1Char('\n'));
    EXPECT_FALSE(text.contains(QLatin1String(".tmp"))) << text.toStdString();
    return text;
}

// A backup or a restore that failed says what happened.
void ExpectTheCause(bool ok, const QString& told) {
    if (!ok) {
        EXPECT_TRUE(told.contains(QLatin1String("the disk is full")) ||
                    told.contains(QLatin1String("disk I/O error")))
            << told.toStdString();
    }
}

TEST(UtilitiesFaultLoop, BackupKeepsThePreviousFileWhole) {
    FaultAction a;
    a.prepare = [](FaultWorld& w) {
        FillUser(*w.store, QString());
        RecordingHost host;
        ASSERT_TRUE(Backup(*w.store, CurrentUser(), w.dir, host));
        AddDay(*w.store, QString(), kDay.addDays(2));
    };
    a.run = [](FaultWorld& w, QString* error) {
        RecordingHost host;
        const bool ok = Backup(*w.store, CurrentUser(), w.dir, host);
        *error = Told(host);
        ExpectTheCause(ok, *error);
        return ok;
    };
    a.state = [](FaultWorld& w) { return State(w); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

TEST(UtilitiesFaultLoop, RestoreReplacesAllSixDatabasesOrNone) {
    auto safety = std::make_shared<Safety>();
    FaultAction a;
    a.prepare = [safety](FaultWorld& w) {
        FillUser(*w.store, QString());
        PrepareSafety(w, QString(), kBeforeRestore, *safety, [&w] {
            AddDay(*w.store, QString(), kDay.addDays(2));
            RecordingHost host;
            ASSERT_TRUE(Backup(*w.store, CurrentUser(), w.dir, host));
            AddDay(*w.store, QString(), kDay.addDays(3));
        });
    };
    a.run = [](FaultWorld& w, QString* error) {
        RecordingHost host;
        host.now = kNow;
        host.AnswerOk();
        const bool ok = Restore(*w.store, CurrentUser(), w.dir, host);
        *error = Told(host);
        ExpectTheCause(ok, *error);
        return ok;
    };
    a.state = [safety](FaultWorld& w) { return State(w, safety.get()); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

// The copy taken before Delete, brought back with its lists over data and lists that moved on.
TEST(UtilitiesFaultLoop, RestoreWithTheListsReplacesThemWithTheDataOrNone) {
    auto safety = std::make_shared<Safety>();
    FaultAction a;
    a.prepare = [safety](FaultWorld& w) {
        FillUser(*w.store, QString());
        ASSERT_TRUE(
            CreateListIfMissing(*w.store, QStringLiteral("ZelCarbList"), {QStringLiteral("Oats")}));
        QString path, error;
        ASSERT_TRUE(TakeSafetyCopy(*w.store, QString(), w.dir, kBeforeDelete, kEarlier, &path,
                                   &error, true));
        ASSERT_TRUE(QFile::rename(path, QDir(w.dir).filePath("Default.zel")));
        ASSERT_TRUE(QFile::rename(path + ".sha256", QDir(w.dir).filePath("Default.zel.sha256")));
        ASSERT_EQ(AddListItem(*w.store, QStringLiteral("ZelCarbList"), QStringLiteral("Rice")),
                  ListEdit::Done);
        PrepareSafety(
            w, QString(), kBeforeRestore, *safety,
            [&w] { AddDay(*w.store, QString(), kDay.addDays(2)); }, true);
    };
    a.run = [](FaultWorld& w, QString* error) {
        RecordingHost host;
        host.now = kNow;
        host.AnswerOk();
        host.AnswerOk();  // the lists too
        const bool ok = Restore(*w.store, CurrentUser(), w.dir, host);
        *error = Told(host);
        ExpectTheCause(ok, *error);
        return ok;
    };
    a.state = [safety](FaultWorld& w) { return State(w, safety.get()); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

TEST(UtilitiesFaultLoop, TakeSafetyCopyKeepsTheEarlierCopiesWhole) {
    FaultAction a;
    a.prepare = [](FaultWorld& w) {
        FillUser(*w.store, kAnn);
        QString path, error;
        ASSERT_TRUE(TakeSafetyCopy(*w.store, kAnn, w.dir, kBeforeImport, kEarlier, &path, &error));
        AddDay(*w.store, kAnn, kDay.addDays(2));
    };
    a.run = [](FaultWorld& w, QString* error) {
        QString path;
        const bool ok = TakeSafetyCopy(*w.store, kAnn, w.dir, kBeforeImport, kNow, &path, error);
        EXPECT_FALSE(error->contains(QLatin1String(".tmp"))) << error->toStdString();
        return ok;
    };
    a.state = [](FaultWorld& w) { return State(w); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

TEST(UtilitiesFaultLoop, DeleteUserWithBackupDeletesAllOrNothing) {
    auto safety = std::make_shared<Safety>();
    FaultAction a;
    a.prepare = [safety](FaultWorld& w) {
        ASSERT_TRUE(EnsureUserList(*w.store));
        ASSERT_EQ(AddListItem(*w.store, kUserList, kAnn), ListEdit::Done);
        FillUser(*w.store, kAnn);
        PrepareSafety(w, kAnn, kBeforeDelete, *safety,
                      [&w] { AddDay(*w.store, kAnn, kDay.addDays(2)); });
    };
    a.run = [](FaultWorld& w, QString* error) {
        QString path;
        const UserDeletion d = DeleteUserWithBackup(*w.store, kAnn, w.dir, &path, error, kNow);
        EXPECT_FALSE(error->contains(QLatin1String(".tmp"))) << error->toStdString();
        return d == UserDeletion::Deleted;
    };
    a.state = [safety](FaultWorld& w) { return State(w, safety.get()); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

TEST(UtilitiesFaultLoop, DeleteAllDeletesAllOrNothing) {
    auto safety = std::make_shared<Safety>();
    FaultAction a;
    a.prepare = [safety](FaultWorld& w) {
        FillUser(*w.store, QString());
        // A list with the user's own entries: the safety copy keeps it too.
        ASSERT_TRUE(CreateListIfMissing(*w.store, QStringLiteral("ZelCarbList"),
                                        {QStringLiteral("Oats"), QStringLiteral("Rice")}));
        PrepareSafety(
            w, QString(), kBeforeDelete, *safety,
            [&w] { AddDay(*w.store, QString(), kDay.addDays(2)); }, true);
    };
    a.run = [](FaultWorld& w, QString* error) {
        RecordingHost host;
        host.now = kNow;
        host.AnswerOk(QStringLiteral("yes"));
        const bool ok = DeleteAll(*w.store, w.dir, host) == DeleteAllOutcome::Deleted;
        *error = Told(host);
        return ok;
    };
    a.state = [safety](FaultWorld& w) { return State(w, safety.get()); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

// Each routine deletes its empty days in one transaction; the vacuum gives the pages back.
TEST(UtilitiesFaultLoop, CompactRoutinesAndVacuum) {
    using Run = std::function<bool(RecordStore&, QString*)>;
    auto routine = [](std::function<int(RecordStore&, RecordingHost&)> f) {
        return [f](RecordStore& store, QString* error) {
            RecordingHost host;
            const int deleted = f(store, host);
            *error = Told(host);
            return deleted >= 0;
        };
    };
    const std::pair<const char*, Run> cases[] = {
        {"upper body", routine([](RecordStore& s, RecordingHost& h) {
             return CompactStrength(s, CurrentUser(), BodyRegion::Upper, h);
         })},
        {"lower body", routine([](RecordStore& s, RecordingHost& h) {
             return CompactStrength(s, CurrentUser(), BodyRegion::Lower, h);
         })},
        {"aerobic", routine([](RecordStore& s, RecordingHost& h) {
             return CompactAerobic(s, CurrentUser(), h);
         })},
        {"food", routine([](RecordStore& s, RecordingHost& h) {
             return CompactFood(s, CurrentUser(), h);
         })},
        {"vacuum", [](RecordStore& s, QString* error) { return VacuumStore(s, error); }},
    };
    for (const auto& [name, run] : cases) {
        SCOPED_TRACE(name);
        FaultAction a;
        a.prepare = [](FaultWorld& w) {
            FillUser(*w.store, QString());
            for (int d = 10; d < 40; ++d) {
                for (int i = 0; i < 6; ++i)
                    AddRecord(*w.store, UserDbName(static_cast<UserDb>(i)), Day(kDay.addDays(d)));
            }
            // Pages for the vacuum to give back.
            test::Exec(*w.store,
                       "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "SELECT i + 1 FROM n WHERE i < 100) INSERT INTO filler "
                       "SELECT randomblob(1000) FROM n;");
            test::Exec(*w.store, "DROP TABLE filler");
        };
        a.run = [&run](FaultWorld& w, QString* error) { return run(*w.store, error); };
        a.state = [](FaultWorld& w) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(w.store->Handle(), "PRAGMA freelist_count", -1, &stmt, nullptr);
            const int free = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
            sqlite3_finalize(stmt);
            return DumpStore(*w.store) + QStringLiteral("free pages: %1\n").arg(free > 0);
        };
        test::ExpectSoundOnFullDiskAndWriteErrors(a);
    }
}

// A family's compact and its files go together: on a failure the store and the earlier files
// are as they were, and never a file without the compact or a compact without its files.
TEST(UtilitiesFaultLoop, ExportFamiliesKeepTheirCompactOnlyWithTheirFiles) {
    using Family = std::function<void(RecordStore&, const QString&, UtilityHost&, QStringList*)>;
    const std::tuple<const char*, QStringList, Family> cases[] = {
        {"upper body",
         {kCsvUpper, kCsvUpper2},
         [](RecordStore& s, const QString& docs, UtilityHost& h, QStringList* n) {
             ExportStrengthCsv(s, CurrentUser(), BodyRegion::Upper, docs, h, n);
         }},
        {"aerobic",
         {kCsvAerobic},
         [](RecordStore& s, const QString& docs, UtilityHost& h, QStringList* n) {
             ExportAerobicCsv(s, CurrentUser(), docs, h, n);
         }},
        {"food",
         {kCsvFood},
         [](RecordStore& s, const QString& docs, UtilityHost& h, QStringList* n) {
             ExportFoodCsv(s, CurrentUser(), docs, h, n);
         }},
    };
    for (const auto& [name, files, family] : cases) {
        SCOPED_TRACE(name);
        FaultAction a;
        a.prepare = [files](FaultWorld& w) {
            FillUser(*w.store, QString());
            for (int d = 10; d < 20; ++d) {
                for (int i = 0; i < 6; ++i)
                    AddRecord(*w.store, UserDbName(static_cast<UserDb>(i)), Day(kDay.addDays(d)));
            }
            for (const QString& file : files) {
                QFile earlier(w.dir + "/" + file);
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.write("\"earlier\"\r");
            }
        };
        a.run = [&family](FaultWorld& w, QString* error) {
            RecordingHost host;
            QStringList notWritten;
            family(*w.store, w.dir, host, &notWritten);
            *error = Told(host);
            return notWritten.isEmpty();
        };
        a.state = [files](FaultWorld& w) {
            QString out = DumpStore(*w.store);
            for (const QString& file : files)
                out += file + ": " + test::FileBytes(w.dir + "/" + file).toHex() + "\n";
            // No temporary file is left beside them.
            return out + QDir(w.dir).entryList({"zel*"}, QDir::Files).join(' ');
        };
        test::ExpectSoundOnFullDiskAndWriteErrors(a);
    }
}

}  // namespace
}  // namespace zel
