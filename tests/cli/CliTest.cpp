// zelmora-cli, run as a script would run it, on stores made with the record files and by the
// program itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

#include "cli/StoreCheck.h"
#include "cli/TerminalHost.h"
#include "store/NamedLists.h"
#include "store/Users.h"
#include "support/StoreFiles.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvExport.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilitiesTestData.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::FileBytes;
using test::Snapshot;
using test::UserDbName;

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

Outcome RunProgram(const QString& binary, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.start(binary, args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << binary.toStdString() << " did not end";
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// A data folder with the users Ann and Default, a day of each in all six databases, and
// settings naming Ann as the last user.
class CliFolder {
public:
    CliFolder() {
        QDir().mkpath(data());
        QString error;
        auto store = RecordStore::Open(storePath(), RecordStore::Mode::ReadWrite, &error);
        EXPECT_TRUE(store) << error.toStdString();
        EXPECT_TRUE(EnsureUserList(*store));
        EXPECT_EQ(AddListItem(*store, kUserList, "Ann"), ListEdit::Done);
        for (const QString& user : {QString(), QStringLiteral("Ann")}) {
            CreateUserDbs(*store, user);
            for (int i = 0; i < 6; ++i)
                AddRecord(*store, UserDbName(static_cast<UserDb>(i), user),
                          Day(QDate(2026, 3, 14),
                              {StoreProperty::MakeText(106, user + QStringLiteral(" day"))}));
        }
        auto settings = RegistryValues::OpenIniFile(settingsPath(), &error);
        EXPECT_TRUE(settings && settings->SetString(kLastUserValue, "Ann"));
    }

    QString data() const { return dir_.filePath("data"); }
    QString docs() const { return dir_.filePath("docs"); }
    QString storePath() const { return QDir(data()).filePath("store.db"); }
    QString settingsPath() const { return QDir(data()).filePath("settings.ini"); }
    QString doc(const QString& name) const { return QDir(docs()).filePath(name); }

    Outcome Cli(QStringList args, const QByteArray& input = {}) const {
        args = QStringList{"--data-dir", data(), "--documents-dir", docs()} + args;
        return RunProgram(QStringLiteral(ZELMORA_CLI_BINARY), args, input);
    }
    // Opens the store as a new run would, for a look or a change between commands.
    std::unique_ptr<RecordStore> Open() const {
        QString error;
        return RecordStore::Open(storePath(), RecordStore::Mode::ReadWrite, &error);
    }
    QString LastUser() const {
        QString error;
        auto settings = RegistryValues::OpenIniFile(settingsPath(), &error);
        return settings ? settings->GetString(kLastUserValue) : QStringLiteral("<unreadable>");
    }

private:
    QTemporaryDir dir_;
};

TEST(Cli, UsersBackupRestoreAndCheckTellWhatTheUtilitiesDialogTells) {
    CliFolder f;
    Outcome r = f.Cli({"users"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Ann\nDefault\n");

    // Without a USER: the last user; "Default": the default user. LastUser stays Ann.
    r = f.Cli({"backup"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "Backing up...\nBackup complete!\n");
    EXPECT_TRUE(QFile::exists(f.doc("Ann.zel")));
    EXPECT_FALSE(QFile::exists(f.doc("Default.zel")));
    r = f.Cli({"backup", "Default"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(f.doc("Default.zel")));
    EXPECT_EQ(f.LastUser(), "Ann");

    std::vector<std::vector<StoreRecord>> before, ownDefault;
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        before = Snapshot(*store, "Ann");
        ownDefault = Snapshot(*store);
        AddRecord(*store, UserDbName(UserDb::Food, "Ann"), Day(QDate(2026, 3, 15)));
    }
    // Answered no: nothing changes. Answered with --yes: Ann's data as backed up, the default
    // user's untouched, the replaced data kept.
    r = f.Cli({"restore", "Ann"}, "n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(RestoreConfirmText("Ann", f.doc("Ann.zel")))) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Cancelled.\n")) << r.err.toStdString();
    EXPECT_TRUE(SafetyCopies(f.docs(), "Ann", kBeforeRestore).isEmpty());
    r = f.Cli({"--yes", "restore", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(SafetyCopies(f.docs(), "Ann", kBeforeRestore).size(), 1);
    EXPECT_EQ(r.err, "Restoring...\nRestore successful!\nPrevious data saved in " +
                         QFileInfo(SafetyCopies(f.docs(), "Ann", kBeforeRestore)[0]).fileName() +
                         "\n");
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(Snapshot(*store, "Ann"), before);
        EXPECT_EQ(Snapshot(*store), ownDefault);
    }

    r = f.Cli({"check"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(": all is well (13 databases, 27 records read).\n"))
        << r.out.toStdString();

    // Quiet: nothing at all when it goes well.
    r = f.Cli({"-q", "backup", "Ann"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
    // Short options go together: restored without a question, in silence.
    const qsizetype copies = SafetyCopies(f.docs(), "Ann", kBeforeRestore).size();
    r = f.Cli({"-yq", "restore", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(SafetyCopies(f.docs(), "Ann", kBeforeRestore).size(), copies + 1);
}

TEST(Cli, FailuresExitWithTheirMessageAndChangeNothing) {
    CliFolder f;
    const QByteArray store = test::FileBytes(f.storePath());
    struct Case {
        QStringList args;
        int status;
        QString err;  // what standard error ends with
    } cases[] = {
        {{"restore", "--yes"},
         1,
         "Error mounting file volume.  Be sure the 'Ann.zel' file is in the My Documents folder "
         "of your Pocket PC.\n" +
             ShownPath(f.doc("Ann.zel")) + "\n"},
        {{"--quiet", "restore", "--yes", "Default"},
         1,
         "Pocket PC.\n" + ShownPath(f.doc("Default.zel")) + "\n"},
        {{"backup", "Bob"},
         2,
         "There is no user named 'Bob'.  'zelmora-cli users' lists the users.\n"},
        {{"--quiet", "restore", "Bob"},
         2,
         "There is no user named 'Bob'.  'zelmora-cli users' lists the users.\n"},
        {{"backup", ""},
         2,
         "USER is empty; the default user is 'Default'\nTry 'zelmora-cli --help'.\n"},
        // The option's value is missing: the next option is not taken for the folder.
        {{"--documents-dir", "--yes", "backup"},
         2,
         "--documents-dir needs a folder\nTry 'zelmora-cli --help'.\n"},
        {{"--documents-dir"}, 2, "--documents-dir needs a folder\nTry 'zelmora-cli --help'.\n"},
        {{"-yx", "check"}, 2, "Unknown option: -x\nTry 'zelmora-cli --help'.\n"},
        {{"backup", "Ann", "Default"}, 2, "backup takes [USER]\nTry 'zelmora-cli --help'.\n"},
        {{"users", "Ann"}, 2, "users takes no arguments\nTry 'zelmora-cli --help'.\n"},
        {{"frobnicate"}, 2, "unknown command: frobnicate\nTry 'zelmora-cli --help'.\n"},
        {{"--force", "check"}, 2, "Unknown option: --force\nTry 'zelmora-cli --help'.\n"},
        {{}, 2, "no command given\nTry 'zelmora-cli --help'.\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = f.Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.endsWith(c.err)) << r.err.toStdString();
    }
    EXPECT_EQ(test::FileBytes(f.storePath()), store);
    EXPECT_TRUE(SafetyCopies(f.docs(), "Ann", kBeforeRestore).isEmpty());
    EXPECT_FALSE(QFile::exists(f.doc("Ann.zel")));
    EXPECT_FALSE(QFile::exists(QDir(f.data()).filePath("--yes")));
    EXPECT_EQ(f.LastUser(), "Ann");

    // A folder without a store stays without one.
    QTemporaryDir empty;
    const Outcome r = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", empty.path(), "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("There is no Zelmora data in %1.\n")
                         .arg(QDir::toNativeSeparators(empty.path())));
    EXPECT_FALSE(QFile::exists(QDir(empty.path()).filePath("store.db")));

    // A store on a drive that is not mounted is named, and its link left as it was.
    const QString link = QDir(empty.path()).filePath("store.db");
    const QString target = QDir(empty.path()).filePath("unmounted/store.db");
    ASSERT_TRUE(QFile::link(target, link));
    const Outcome linked = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", empty.path(), "check"});
    EXPECT_EQ(linked.status, 1);
    EXPECT_TRUE(linked.err.contains(QDir::toNativeSeparators(link) + ": is a link to " +
                                    QDir::toNativeSeparators(target)))
        << linked.err.toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
}

// export-csv asks as restore does; import-csv reads what it wrote into another user, and refuses
// a file that is not the export's, naming it and its line.
// A store that cannot be opened: the refusal names the way back, and --replace-damaged moves
// it aside whole and restores the user's backup into a new store; the other users with a
// backup are listed again, each to be restored on its own.
TEST(Cli, RestoreReplaceDamagedMovesTheStoreAsideAndRestoresIntoANewOne) {
    CliFolder f;
    ASSERT_EQ(f.Cli({"backup", "Ann"}).status, 0);
    ASSERT_EQ(f.Cli({"backup", "Default"}).status, 0);
    std::vector<std::vector<StoreRecord>> ann, own;
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        ann = Snapshot(*store, "Ann");
        own = Snapshot(*store);
    }
    // Sound: nothing is moved.
    Outcome r = f.Cli({"--yes", "restore", "--replace-damaged", "Ann"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("without --replace-damaged")) << r.err.toStdString();
    EXPECT_EQ(QDir(f.data()).entryList({"store.db.damaged-*"}, QDir::Files), QStringList());

    // Damaged everywhere but in its header.
    QByteArray bytes;
    {
        QFile file(f.storePath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.seek(100));
        ASSERT_GT(file.write(QByteArray(file.size() - 100, '\x77')), 0);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    r = f.Cli({"users"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("restore --replace-damaged")) << r.err.toStdString();

    // Answered no: nothing moved.
    r = f.Cli({"restore", "--replace-damaged", "Ann"}, "n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(FileBytes(f.storePath()), bytes);

    r = f.Cli({"--yes", "restore", "--replace-damaged", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList aside = QDir(f.data()).entryList({"store.db.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(FileBytes(QDir(f.data()).filePath(aside[0])), bytes);
    EXPECT_TRUE(r.err.contains("zelmora-cli restore Default")) << r.err.toStdString();
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(Snapshot(*store, "Ann"), ann);
    }
    r = f.Cli({"users"});
    EXPECT_EQ(r.out, "Ann\nDefault\n");
    r = f.Cli({"--yes", "restore", "Default"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    auto store = f.Open();
    ASSERT_TRUE(store);
    EXPECT_EQ(Snapshot(*store), own);
    EXPECT_EQ(Snapshot(*store, "Ann"), ann);
}

TEST(Cli, ExportCsvAndImportCsv) {
    CliFolder f;
    const QStringList files = {kCsvUpper, kCsvUpper2, kCsvLower, kCsvLower2, kCsvAerobic, kCsvFood};
    Outcome r = f.Cli({"export-csv"}, "n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(ExportConfirmText(f.docs()))) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Cancelled.\n")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(f.doc(kCsvFood)));

    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        AddRecord(*store, UserDbName(UserDb::Food, "Ann"),
                  Day(QDate(2026, 3, 15), {StoreProperty::MakeText(1132, "Felt \"fine\", ok")}));
        // Two days in each strength log: all of them go into the files.
        for (UserDb db : {UserDb::UpperA, UserDb::UpperB, UserDb::LowerA, UserDb::LowerB})
            AddRecord(*store, UserDbName(db, "Ann"),
                      Day(QDate(2026, 3, 15), {StoreProperty::MakeText(106, "Ann's 15th")}));
    }
    ASSERT_TRUE(QDir().mkpath(f.docs()));
    // The default user's strength logs hold one day each: the export leaves them out, as
    // Export does, and fails, so that a script copying the files notices; quiet or not.
    for (const QStringList& args : {QStringList{"--yes", "export-csv", "Default"},
                                    QStringList{"-qy", "export-csv", "Default"}}) {
        r = f.Cli(args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count("Not all databases were exported due to insufficient entries.\n"), 2)
            << r.err.toStdString();
        EXPECT_TRUE(
            r.err.endsWith("Not every log was exported: the files do not hold all of the "
                           "user's data.\n"))
            << r.err.toStdString();
    }

    r = f.Cli({"--yes", "export-csv", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Exporting Food\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Export successful!\n")) << r.err.toStdString();
    for (const QString& name : {kCsvUpper, kCsvLower, kCsvAerobic, kCsvFood})
        EXPECT_TRUE(QFile::exists(f.doc(name))) << name.toStdString();

    r = f.Cli({"import-csv", "Default", f.docs()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Import successful!\n")) << r.err.toStdString();
    // Default had a day of its own: it is saved before the import writes.
    const QStringList copies = SafetyCopies(f.docs(), "Default", kBeforeImport);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_GT(QFileInfo(copies.first()).size(), 0);
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        const std::vector<StoreRecord> food = test::ReadAll(*store, UserDbName(UserDb::Food));
        ASSERT_FALSE(food.empty());
        EXPECT_EQ(food.back().TextAt(1132), "Felt \"fine\", ok");
    }

    QFile bad(f.doc(kCsvFood));
    ASSERT_TRUE(bad.open(QIODevice::Append));
    bad.write("\"3/16/2026\",\"oops\r");
    bad.close();
    const QByteArray store = test::FileBytes(f.storePath());
    r = f.Cli({"import-csv", f.docs()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.err.contains("zelfood.csv, line 3: a quote is not closed.  Nothing was "
                       "imported.\n"))
        << r.err.toStdString();
    r = f.Cli({"import-csv", "Ann", f.doc("nowhere")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("There is no folder ")) << r.err.toStdString();
    r = f.Cli({"import-csv"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(test::FileBytes(f.storePath()), store);

    // A documents folder that is not there yet is made, as for a backup.
    r = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", f.data(), "--documents-dir", f.doc("nowhere"),
                                        "--yes", "export-csv"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(test::FileBytes(f.doc("nowhere/" + kCsvFood)).startsWith("\"Date\",\"Water\""));
    // One that cannot be made: the export fails saying so, and the store is left as it was.
    const QByteArray kept = test::FileBytes(f.storePath());
    r = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", f.data(), "--documents-dir",
                                        f.doc(kCsvFood + "/deeper"), "--yes", "export-csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Export failed!  The folder ")) << r.err.toStdString();
    EXPECT_EQ(test::FileBytes(f.storePath()), kept);
}

TEST(Cli, CheckNamesEveryDamagedRecordAndFails) {
    CliFolder f;
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        // Two records whose property lists do not decode, in two databases.
        test::Exec(*store,
                   "UPDATE records SET props = x'05000000' WHERE id IN "
                   "(SELECT MAX(r.id) FROM records r JOIN databases d ON r.db = d.id "
                   " WHERE d.name IN ('Zel2Food', 'Zel2AerobicAnn') GROUP BY d.id)");
    }
    const Outcome r = f.Cli({"check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.contains("Zel2Food")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Zel2AerobicAnn")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(": 2 problem(s) found.\n")) << r.err.toStdString();
}

// Whatever the check finds, the store's next open checks it in full: the check leaves no mark
// of a clean close, neither when the open trusted one nor when it checked in full.
TEST(Cli, ACheckThatFindsDamageLeavesNoMark) {
    struct Case {
        const char* name;
        std::function<void(CliFolder& f)> damage;
    };
    const Case cases[] = {
        {"a record that does not decode",
         [](CliFolder& f) {
             auto store = f.Open();
             ASSERT_TRUE(store);
             test::Exec(*store,
                        "UPDATE records SET props = x'05000000' WHERE id = "
                        "(SELECT MAX(id) FROM records)");
         }},
        {"an index that disagrees with its table, beneath a mark that fits",
         [](CliFolder& f) {
             // A command that writes closes the store cleanly and leaves the mark.
             ASSERT_EQ(f.Cli({"backup"}).status, 0);
             ASSERT_NO_FATAL_FAILURE(test::FlipUnseen(f.storePath()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CliFolder f;
        {
            auto store = f.Open();
            ASSERT_TRUE(store);
            QStringList items;
            for (int i = 0; i < 64; ++i)
                items << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(CreateListIfMissing(*store, QStringLiteral("ZelTestList"), items));
        }
        ASSERT_NO_FATAL_FAILURE(c.damage(f));
        const QString mark = f.storePath() + QStringLiteral("-closed");
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const Outcome r = f.Cli({"check"});
            EXPECT_EQ(r.status, 1) << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(f.storePath())))
                << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(mark));
        }
    }
}

TEST(Cli, TheProgramAndTheCommandNeverShareADataFolder) {
    CliFolder f;
    const QByteArray store = test::FileBytes(f.storePath());
    {
        // The program's lock, held as the running program holds it.
        QLockFile lock(QDir(f.data()).filePath("zelmora.lock"));
        ASSERT_TRUE(lock.tryLock(0));
        const Outcome r = f.Cli({"backup"});
        EXPECT_EQ(r.status, 3);
        EXPECT_EQ(r.err, QStringLiteral("Zelmora is already running with the data folder %1.\n")
                             .arg(QDir::toNativeSeparators(f.data())));
        EXPECT_FALSE(QFile::exists(f.doc("Ann.zel")));
        // Listing the users only reads: it runs beside the program.
        const Outcome users = f.Cli({"users"});
        EXPECT_EQ(users.status, 0) << users.err.toStdString();
        EXPECT_EQ(users.out, "Ann\nDefault\n");
    }
    // A restore waiting for its answer holds the folder: the program will not start on it.
    QProcess cli;
    cli.start(ZELMORA_CLI_BINARY,
              {"--data-dir", f.data(), "--documents-dir", f.docs(), "restore", "Default"});
    cli.setReadChannel(QProcess::StandardError);
    QByteArray asked;
    while (!asked.contains("[y/N]") && cli.waitForReadyRead(30000))
        asked += cli.readAllStandardError();
    ASSERT_TRUE(asked.contains("[y/N]")) << asked.toStdString();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZELMORA_BINARY,
                  {"--data-dir", f.data(), "--screenshots", QDir(f.docs()).filePath("shots")});
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitCode(), 3);
    EXPECT_TRUE(program.readAllStandardError().contains("already running"));
    cli.write("n\n");
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_EQ(test::FileBytes(f.storePath()), store);
}

TEST(Cli, WorksOnAStoreMadeByTheProgram) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data"), docs = dir.filePath("docs");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(ZELMORA_BINARY, {"--data-dir", data, "--documents-dir", docs, "--screenshots",
                                   dir.filePath("shots")});
    ASSERT_TRUE(program.waitForFinished(60000));
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    for (const QStringList& command : {QStringList{"users"}, QStringList{"backup"},
                                       QStringList{"restore", "--yes"}, QStringList{"check"}}) {
        const Outcome r = RunProgram(
            ZELMORA_CLI_BINARY, QStringList{"--data-dir", data, "--documents-dir", docs} + command);
        EXPECT_EQ(r.status, 0) << command.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    EXPECT_TRUE(QFile::exists(QDir(docs).filePath("Default.zel")));
}

TEST(Cli, LinksNeitherQtGuiNorQtWidgets) {
    QProcess ldd;
    ldd.start("ldd", {ZELMORA_CLI_BINARY});
    if (!ldd.waitForFinished(30000) || ldd.exitCode() != 0)
        GTEST_SKIP() << "no ldd here";
    const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
    EXPECT_TRUE(libraries.contains("libQt6Core")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libQt6Gui")) << libraries.toStdString();
    EXPECT_FALSE(libraries.contains("libQt6Widgets")) << libraries.toStdString();
}

TEST(Cli, HelpListsEveryCommandAndVersionNamesTheProgram) {
    Outcome r = RunProgram(ZELMORA_CLI_BINARY, {"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* command :
         {"\n  users ", "\n  backup [USER] ", "\n  restore [USER] ", "\n  export-csv [USER]\n",
          "\n  import-csv [USER] DIR\n", "\n  check ", "--data-dir DIR", "--documents-dir DIR"})
        EXPECT_TRUE(r.out.contains(command)) << command;
    r = RunProgram(ZELMORA_CLI_BINARY, {"--version"});
    EXPECT_EQ(r.out, "zelmora-cli " ZELMORA_VERSION "\n");
}

// On a terminal the bar is redrawn in place under the lines and gone before the next line.
TEST(TerminalHostBar, IsDrawnInPlaceAndClearedBeforeEachLine) {
    QBuffer err, in;
    err.open(QIODevice::WriteOnly);
    in.open(QIODevice::ReadOnly);
    TerminalHost host(err, in, {.bar = true});
    host.SetRange(0, 100);
    host.SetStep(50);
    host.SetStatus("Backing up...");
    host.StepIt();
    host.StepIt();
    host.Message("Backup complete!");
    host.SetPos(0);
    host.SetStatus(QString());
    host.Finish();
    const QString clear = "\r" + QString(TerminalHost::kBarWidth + 7, ' ') + "\r";
    const QString half = "\r[" + QString(15, '#') + QString(15, ' ') + "]  50%";
    const QString full = "\r[" + QString(30, '#') + "] 100%";
    EXPECT_EQ(QString::fromLocal8Bit(err.data()),
              "Backing up...\n" + half + full + clear + "Backup complete!\n");
}

}  // namespace
}  // namespace zel
