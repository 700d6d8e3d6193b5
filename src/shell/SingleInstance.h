// One program per data folder: the program that holds the folder's lock listens on a local
// socket named after the folder, and a second start asks it to come to the front instead of
// refusing. The socket is this user's alone, and its one message is "raise": nothing a peer
// sends can make the running program do anything else.
#pragma once

#include <QLocalServer>
#include <QPointer>
#include <QString>

class QWidget;

namespace zel {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(const QString& dataDir, QObject* parent = nullptr);

    // Only while this process holds the data folder's lock: a socket left by a program that
    // died is taken over. False when the socket cannot be made (a second start then says the
    // folder is in use, as before).
    bool Listen();
    // The window to bring to the front; until it shows, a raise only answers.
    void SetWindow(QWidget* window) { window_ = window; }

signals:
    void raised();

private:
    void OnConnection();
    void Raise();

    QString name_;
    QLocalServer server_;
    QPointer<QWidget> window_;
};

// Asks the program holding the data folder to come to the front; true when it answered.
// False when nobody listens (zelmora-cli holds the folder, or the program is still starting).
bool AskRunningProgramToRaise(const QString& dataDir, int timeoutMs = 3000);

}  // namespace zel
