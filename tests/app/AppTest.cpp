// The program itself, started as a user would, on the offscreen platform.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "store/DataFolder.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "support/FullDisk.h"

namespace {

struct Outcome {
    int status = -1;
    QString err;
    QString out;
};

Outcome Zelmora(const QStringList& args, const QStringList& extraEnv = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& setting : extraEnv)
        env.insert(setting.section('=', 0, 0), setting.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZELMORA_BINARY), args);
    // Generous: a run that waited for a click would never end.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "zelmora did not exit by itself";
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError()),
            QString::fromLocal8Bit(p.readAllStandardOutput())};
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(App, ScreenshotsOfTheStartAndOfEveryTab) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data"), shots = dir.filePath("shots");
    Outcome r = Zelmora({"--data-dir", data, "--screenshots", shots});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList files = QDir(shots).entryList({"*.png"}, QDir::Files, QDir::Name);
    // The release notes of a first start come from inside the initializing dialog's run.
    EXPECT_TRUE(files.contains("dialog_01_CConfirmDlg_releaseNotes.png"))
        << files.join(' ').toStdString();
    EXPECT_TRUE(files.contains("dialog_02_CInitDlg.png")) << files.join(' ').toStdString();
    for (const char* name :
         {"main_0_today.png", "main_1_upper.png", "main_2_lower.png", "main_3_aerobic.png",
          "main_4_food.png", "main_5_reports.png", "main_6_calendar.png"})
        EXPECT_TRUE(files.contains(name)) << name;
    EXPECT_TRUE(QFile::exists(QDir(data).filePath("store.db")));
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("zelmora.lock")));
}

// A start as a user makes it, with no tour: the initializing dialog shows and runs the load, the
// today page paints (the first-paint probe then closes the window as its close box does), and
// the clean end leaves the mark that spares the next start the check of the whole store.
TEST(App, AStartShowsTheTodayPageAndEndsCleanly) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    ASSERT_TRUE(QDir().mkpath(data));
    {
        // The first-start notices would wait for a click.
        QString error;
        auto settings =
            zel::RegistryValues::OpenIniFile(QDir(data).filePath("settings.ini"), &error);
        ASSERT_TRUE(settings && settings->SetDword(QStringLiteral("DontShow"), 1))
            << error.toStdString();
    }
    for (int start = 1; start <= 2; ++start) {
        Outcome r = Zelmora({"--data-dir", data}, {"ZELMORA_FIRST_PAINT_PROBE=1"});
        ASSERT_EQ(r.status, 0) << "start " << start << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith("first-paint ")) << r.out.toStdString();
        EXPECT_TRUE(QFile::exists(QDir(data).filePath("store.db-closed"))) << "start " << start;
        EXPECT_FALSE(QFile::exists(QDir(data).filePath("store.db-wal")));
        EXPECT_FALSE(QFile::exists(QDir(data).filePath("zelmora.lock")));
    }
}

TEST(App, ABadStoreFileStopsTheStartAndIsLeftAsItWas) {
    QByteArray foreign;
    {
        // A SQLite file of someone else's.
        QTemporaryDir tmp;
        const QString path = tmp.filePath("other.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (42);", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
        foreign = ReadAll(path);
    }
    QByteArray random(8192, '\0');
    QRandomGenerator gen(7);
    for (char& c : random)
        c = static_cast<char>(gen.bounded(256));

    for (const QByteArray& bytes : {random, foreign}) {
        QTemporaryDir dir;
        const QString data = dir.filePath("data");
        QDir().mkpath(data);
        const QString store = QDir(data).filePath("store.db");
        WriteAll(store, bytes);
        Outcome r = Zelmora({"--data-dir", data, "--screenshots", dir.filePath("shots")});
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(store))) << r.err.toStdString();
        EXPECT_EQ(ReadAll(store), bytes);
        EXPECT_EQ(QDir(data).entryList({"store.db*"}, QDir::Files), QStringList{"store.db"});
    }
}

TEST(App, ADataFolderThatCannotBeMadeIsNamed) {
    QTemporaryDir dir;
    const QString blocker = dir.filePath("file");
    WriteAll(blocker, "not a folder");
    const QString data = QDir(blocker).filePath("data");
    Outcome r = Zelmora({"--data-dir", data, "--screenshots", dir.filePath("shots")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(QDir(data).absolutePath())))
        << r.err.toStdString();
}

TEST(App, ASecondProgramOnTheSameDataFolderExits) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QDir().mkpath(data);
    // Held as a running zelmora holds it.
    QLockFile lock(QDir(data).filePath("zelmora.lock"));
    ASSERT_TRUE(lock.tryLock(0));
    Outcome r = Zelmora({"--data-dir", data, "--screenshots", dir.filePath("shots")});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("already running")) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(data).filePath("store.db")));
}

// Two real programs on one folder: the second hands over to the first and ends; zelmora-cli
// still finds the folder in use, but may list its users.
TEST(App, ASecondStartHandsOverToTheRunningProgram) {
    QTemporaryDir dir;
    const QString data = dir.filePath("data");
    QProcess first;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    first.setProcessEnvironment(env);
    // The first start waits at its notices, listening all the while.
    first.start(QStringLiteral(ZELMORA_BINARY), {"--data-dir", data});
    ASSERT_TRUE(first.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    bool listening = false;
    while (!listening && waited.elapsed() < 30000) {
        QLocalSocket probe;
        probe.connectToServer(zel::InstanceSocketName(data));
        listening = probe.waitForConnected(100) && QFile::exists(QDir(data).filePath("store.db"));
        if (!listening)
            QThread::msleep(50);
    }
    ASSERT_TRUE(listening) << first.readAllStandardError().toStdString();

    const Outcome second = Zelmora({"--data-dir", data});
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.err.contains("already running")) << second.err.toStdString();
    EXPECT_EQ(first.state(), QProcess::Running);

    QProcess cli;
    cli.start(QStringLiteral(ZELMORA_CLI_BINARY), {"--data-dir", data, "backup"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 3);
    EXPECT_TRUE(cli.readAllStandardError().contains("already running"));
    cli.start(QStringLiteral(ZELMORA_CLI_BINARY), {"--data-dir", data, "users"});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_EQ(cli.readAllStandardOutput(), "Default\n");

    first.kill();
    first.waitForFinished();
    QLocalServer::removeServer(zel::InstanceSocketName(data));
}

TEST(App, HelpAndVersion) {
    EXPECT_EQ(Zelmora({"--help"}).status, 0);
    EXPECT_EQ(Zelmora({"--version"}).status, 0);
    EXPECT_EQ(Zelmora({"--no-such-option"}).status, 2);
}

// A full disk is named as such, whatever step meets it, with the file the user knows; never
// "already running", "disk I/O error" or SQLite's rollback chatter.
TEST(App, AFullDiskIsNamedAsSuch) {
    for (bool withStore : {false, true}) {
        for (qint64 leave : {0, 4096, 12288}) {
            SCOPED_TRACE(testing::Message() << "store " << withStore << ", free " << leave);
            zel::test::FullDisk disk(256);
            if (!disk.Mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            const QString data = disk.FilePath("data");
            QDir().mkpath(data);
            if (withStore) {
                QString error;
                ASSERT_TRUE(zel::RecordStore::Open(QDir(data).filePath("store.db"),
                                                   zel::RecordStore::Mode::ReadWrite, &error))
                    << error.toStdString();
            }
            disk.Fill(leave);
            QTemporaryDir shots;
            Outcome r = Zelmora({"--data-dir", data, "--screenshots", shots.path()});
            if (r.status == 0)
                continue;  // there was room enough after all
            EXPECT_TRUE(r.err.contains("disk is full")) << r.err.toStdString();
            for (const char* misleading :
                 {"already running", "disk I/O error", "no transaction is active", ".new"})
                EXPECT_FALSE(r.err.contains(misleading)) << r.err.toStdString();
        }
    }
}

}  // namespace
