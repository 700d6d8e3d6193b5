// A second start on a data folder that is in use: the real program started a second time,
// against the running program's lock and socket held here.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "shell/SingleInstance.h"
#include "store/DataFolder.h"

namespace zel {
namespace {

const QString kInUse = QStringLiteral("Zelmora is already running with the data folder");

struct Started {
    int status = -1;  // -1 while it waits at its message box
    QString err;
};

// Runs zelmora on the folder while this process's event loop keeps serving the socket. A start
// that says the folder is in use waits at its message box for a click: it is ended here.
Started RunSecondStart(const QString& data) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ZELMORA_BINARY), {QStringLiteral("--data-dir"), data});
    QByteArray err;
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::readyReadStandardError, &loop, [&] {
        err += p.readAllStandardError();
        if (err.contains(kInUse.toLocal8Bit()))
            loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    const bool ended = p.state() == QProcess::NotRunning;
    if (!ended) {
        p.kill();
        p.waitForFinished();
    }
    err += p.readAllStandardError();
    if (!ended && !err.contains(kInUse.toLocal8Bit()))
        ADD_FAILURE() << "the second start did not end";
    return {ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(err)};
}

class SecondStart : public ::testing::Test {
protected:
    SecondStart() {
        QDir().mkpath(data());
        EXPECT_EQ(lock_.TryLock(), DataFolderLock::Result::Locked);
    }
    QString data() const { return dir_.filePath(QStringLiteral("data")); }

    QTemporaryDir dir_;
    DataFolderLock lock_{dir_.filePath(QStringLiteral("data"))};
};

TEST_F(SecondStart, BringsTheRunningWindowToTheFrontAndEndsWithoutAMessage) {
    QDialog window;
    window.setWindowTitle(QStringLiteral("Zelmora - Ann"));
    window.show();
    window.showMinimized();
    InstanceServer server(data());
    // A socket file left behind by a program that died is no obstacle.
    if (QDir::isAbsolutePath(InstanceSocketName(data()))) {
        QFile stale(InstanceSocketName(data()));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(server.Listen());
    server.SetWindow(&window);
    QSignalSpy raised(&server, &InstanceServer::raised);

    const Started second = RunSecondStart(data());
    EXPECT_EQ(second.status, 0);
    EXPECT_FALSE(second.err.contains(kInUse)) << second.err.toStdString();
    EXPECT_EQ(raised.count(), 1);
    EXPECT_FALSE(window.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(window.isVisible());
    // The second start made no store of its own.
    EXPECT_FALSE(QFile::exists(QDir(data()).filePath(QStringLiteral("store.db"))));
}

TEST_F(SecondStart, AFolderHeldWithoutAProgramToRaiseIsStillInUse) {
    // As zelmora-cli holds it: the lock, no socket. The message stays.
    const Started second = RunSecondStart(data());
    EXPECT_TRUE(second.err.contains(kInUse)) << second.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(data()).filePath(QStringLiteral("store.db"))));
}

TEST_F(SecondStart, ThePeerIsHeardOnlyForItsOneWord) {
    QDialog window;
    window.show();
    InstanceServer server(data());
    ASSERT_TRUE(server.Listen());
    server.SetWindow(&window);
    QSignalSpy raised(&server, &InstanceServer::raised);
    for (const QByteArray& message :
         {QByteArray("close\n"), QByteArray("raise"), QByteArray("raise --data-dir /tmp\n"),
          QByteArray(4096, 'x')}) {
        QLocalSocket peer;
        peer.connectToServer(InstanceSocketName(data()));
        ASSERT_TRUE(peer.waitForConnected(3000));
        peer.write(message);
        peer.flush();
        QTest::qWait(50);
        peer.disconnectFromServer();
        QTest::qWait(20);
        EXPECT_EQ(raised.count(), 0) << message.left(30).toStdString();
    }
    EXPECT_TRUE(window.isVisible());
}

// Named after the folder itself, not after the way it was written, and never another folder's.
TEST(InstanceSocket, IsOneNameForOneFolder) {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("a"));
    QDir().mkpath(dir.filePath("b"));
    EXPECT_EQ(InstanceSocketName(dir.filePath("a")), InstanceSocketName(dir.filePath("b/../a")));
    EXPECT_NE(InstanceSocketName(dir.filePath("a")), InstanceSocketName(dir.filePath("b")));
}

}  // namespace
}  // namespace zel
