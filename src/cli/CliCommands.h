// zelmora-cli: Zelmora's data utilities for the command line and for scripts. One run parses
// its command line, takes the data folder's lock (the program's own, so that the two never
// write one store at once), opens the settings and the store as the program does, and runs one
// command through the same operations as the utilities dialog. No widgets.
#pragma once

#include <QIODevice>
#include <QStringList>

namespace zel {

// Exit statuses.
inline constexpr int kCliOk = 0;
inline constexpr int kCliFailed = 1;       // the command failed or was cancelled: see its message
inline constexpr int kCliUsage = 2;        // a command line that cannot be run
inline constexpr int kCliFolderInUse = 3;  // Zelmora (or another zelmora-cli) holds the folder

struct CliStreams {
    QIODevice& out;              // what a command gives: the user list, the check's result
    QIODevice& err;              // progress, messages, errors
    QIODevice& in;               // answers to questions
    bool errIsTerminal = false;  // progress as a bar
    bool inIsTerminal = false;   // answers are echoed when they come from elsewhere
};

// args[0] is the program's name. Needs a QCoreApplication.
int RunCli(const QStringList& args, CliStreams& io);

}  // namespace zel
