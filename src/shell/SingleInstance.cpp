#include "shell/SingleInstance.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QWidget>

#include "store/DataFolder.h"

namespace zel {

namespace {

const QByteArray kRaise = QByteArrayLiteral("raise\n");
const QByteArray kDone = QByteArrayLiteral("ok\n");

}  // namespace

InstanceServer::InstanceServer(const QString& dataDir, QObject* parent)
    : QObject(parent), name_(InstanceSocketName(dataDir)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &InstanceServer::OnConnection);
}

bool InstanceServer::Listen() {
    if (server_.listen(name_))
        return true;
    // The folder's lock is ours, so no live program listens here: what is left is stale.
    if (server_.serverError() != QAbstractSocket::AddressInUseError)
        return false;
    QLocalServer::removeServer(name_);
    return server_.listen(name_);
}

void InstanceServer::OnConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // One short line is all a peer may send; anything longer or else is dropped unread.
        socket->setReadBufferSize(kRaise.size());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < kRaise.size())
                return;
            const QByteArray message = socket->read(kRaise.size());
            if (message == kRaise) {
                Raise();
                socket->write(kDone);
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}

void InstanceServer::Raise() {
    // A window still starting shows itself in front once it is ready.
    if (QWidget* window = window_; window && window->isVisible()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
        // A dialog open over the window comes along: it is what the user was in.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window) {
            modal->raise();
            modal->activateWindow();
        }
    }
    emit raised();
}

bool AskRunningProgramToRaise(const QString& dataDir, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    auto left = [&] { return qMax(1, timeoutMs - static_cast<int>(clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(InstanceSocketName(dataDir));
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(kRaise);
    if (!socket.waitForBytesWritten(left()))
        return false;
    QByteArray answer;
    while (answer.size() < kDone.size() && socket.waitForReadyRead(left()))
        answer += socket.read(kDone.size() - answer.size());
    return answer == kDone;
}

}  // namespace zel
