/*
 * Reads the arguments once, left to right, into AppOptions and reports the outcome as a
 * CommandLineAction. Help, version and the first error each end the pass at once, so later
 * arguments go unread, but options stored before that point stay set. A repeated option overwrites
 * its earlier value. Folder names are stored as typed, without a look at the disk.
 */
#include "shell/CommandLine.h"

namespace zel {

namespace {

const char kHelp[] =
    "Usage: zelmora [options]\n"
    "A personal fitness log: strength and aerobic workouts, food and body log.\n"
    "\n"
    "Options:\n"
    "  --data-dir DIR       keep the store, settings and goals in DIR (settings in an INI file)\n"
    "  --documents-dir DIR  put backups and CSV files in DIR\n"
    "  --scale N            enlarge the whole window N times (without it: a whole number\n"
    "                       that fits a large screen, unless QT_SCALE_FACTOR is set)\n"
    "  --screenshots DIR    start, save a PNG of every page and dialog into DIR, and exit\n"
    "  --help               show this text\n"
    "  --version            show the version\n";

}  // namespace

CommandLineAction ParseCommandLine(const QStringList& args, AppOptions& options, QString* text) {
    auto fail = [text](const QString& message) {
        *text = message + QStringLiteral("\nTry 'zelmora --help'.");
        return CommandLineAction::Error;
    };
    // args[0] is the program's own name.
    for (int i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        QString value;
        bool hasInlineValue = false;
        const int eq = arg.indexOf(QLatin1Char('='));
        // Splits at the first '=' only: "--data-dir=/a=b" gives "--data-dir" and "/a=b".
        if (arg.startsWith(QStringLiteral("--")) && eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasInlineValue = true;
        }
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            *text = QString::fromLatin1(kHelp);
            return CommandLineAction::ShowText;
        }
        if (arg == QStringLiteral("--version")) {
            *text = QStringLiteral("zelmora " ZELMORA_VERSION "\n");
            return CommandLineAction::ShowText;
        }
        QString* target = nullptr;
        if (arg == QStringLiteral("--data-dir"))
            target = &options.dataDir;
        else if (arg == QStringLiteral("--documents-dir"))
            target = &options.documentsDir;
        else if (arg == QStringLiteral("--screenshots"))
            target = &options.screenshotDir;
        const bool isScale = arg == QStringLiteral("--scale");
        if (!target && !isScale)
            return fail(QStringLiteral("Unknown option: %1").arg(args[i]));
        if (!hasInlineValue) {
            if (i + 1 >= args.size())
                return fail(QStringLiteral("%1 needs a value").arg(arg));
            // Steps past the value, so that the loop does not read it as an option.
            value = args[++i];
        }
        // Catches "--data-dir=" as well: an empty string in AppOptions means that the option was
        // not given.
        if (value.isEmpty())
            return fail(QStringLiteral("%1 needs a value").arg(arg));
        if (isScale) {
            bool ok = false;
            const double scale = value.toDouble(&ok);
            // Both ends are allowed. A 0 is refused, since in AppOptions it stands for no scale
            // chosen.
            if (!ok || scale < 0.5 || scale > 8)
                return fail(
                    QStringLiteral("--scale takes a number from 0.5 to 8, not %1").arg(value));
            options.scale = scale;
        } else {
            *target = value;
        }
    }
    return CommandLineAction::Run;
}

}  // namespace zel
