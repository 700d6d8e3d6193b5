// zelmora-cli, run as a script would run it, on stores made with the record files and by the
// program itself.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include "cli/StoreCheck.h"
#include "cli/TerminalHost.h"
#include "store/NamedLists.h"
#include "store/Users.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvExport.h"
#include "utilities/ShownPath.h"
#include "utilities/UtilitiesTestData.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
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
    EXPECT_FALSE(QFile::exists(f.doc("Ann.before-restore.zel")));
    r = f.Cli({"--yes", "restore", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err,
              "Restoring...\nRestore successful!\nPrevious data saved in Ann.before-restore.zel\n");
    {
        auto store = f.Open();
        ASSERT_TRUE(store);
        EXPECT_EQ(Snapshot(*store, "Ann"), before);
        EXPECT_EQ(Snapshot(*store), ownDefault);
    }
    EXPECT_TRUE(QFile::exists(f.doc("Ann.before-restore.zel")));

    r = f.Cli({"check"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(": all is well (13 databases, 27 records read).\n"))
        << r.out.toStdString();

    // Quiet: nothing at all when it goes well.
    r = f.Cli({"-q", "backup", "Ann"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out + r.err, "");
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
         1,
         "There is no user named 'Bob'.  'zelmora-cli users' lists the users.\n"},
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
    EXPECT_FALSE(QFile::exists(f.doc("Ann.before-restore.zel")));
    EXPECT_EQ(f.LastUser(), "Ann");

    // A folder without a store stays without one.
    QTemporaryDir empty;
    const Outcome r = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", empty.path(), "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("There is no Zelmora data in %1.\n")
                         .arg(QDir::toNativeSeparators(empty.path())));
    EXPECT_FALSE(QFile::exists(QDir(empty.path()).filePath("store.db")));
}

// export-csv asks as restore does; import-csv reads what it wrote into another user, and refuses
// a file that is not the export's, naming it and its line.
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
    }
    ASSERT_TRUE(QDir().mkpath(f.docs()));
    r = f.Cli({"--yes", "export-csv", "Ann"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Exporting Food\n")) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Export successful!\n")) << r.err.toStdString();
    for (const QString& name : {kCsvUpper, kCsvLower, kCsvAerobic, kCsvFood})
        EXPECT_TRUE(QFile::exists(f.doc(name))) << name.toStdString();

    r = f.Cli({"import-csv", "Default", f.docs()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith("Import successful!\n")) << r.err.toStdString();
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

    // A documents folder that cannot be written: the export fails, naming the files.
    r = RunProgram(ZELMORA_CLI_BINARY, {"--data-dir", f.data(), "--documents-dir", f.doc("nowhere"),
                                        "--yes", "export-csv"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Export incomplete!")) << r.err.toStdString();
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
