// The command line of zelmora.
#pragma once

#include <QString>
#include <QStringList>

namespace zel {

struct AppOptions {
    QString dataDir;        // empty: the platform's folder, and the native settings store
    QString documentsDir;   // empty: the platform's documents folder
    QString screenshotDir;  // empty: a normal run
    double scale = 0;       // 0: as Qt decides
};

enum class CommandLineAction { Run, ShowText, Error };

// ShowText: print *text (help, version) and exit 0. Error: print *text and exit 2.
CommandLineAction ParseCommandLine(const QStringList& args, AppOptions& options, QString* text);

}  // namespace zel
