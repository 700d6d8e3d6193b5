#include "cli/CliCommands.h"

#include <QDir>
#include <QFileInfo>
#include <limits>
#include <memory>

#include "cli/StoreCheck.h"
#include "cli/TerminalHost.h"
#include "shell/DataFolder.h"
#include "store/CurrentUser.h"
#include "store/NamedLists.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"

namespace zel {

namespace {

struct CliOptions {
    QString dataDir;
    QString documentsDir;
    bool yes = false;
    bool quiet = false;
    QStringList words;  // the command and its arguments
};

struct CliContext {
    RecordStore& store;
    RegistryValues& registry;
    const Folders& folders;
    TerminalHost& host;
    QIODevice& out;
    const CliOptions& options;
};

// A command: an optional USER first when takesUser, then exactly `arguments` more. True when it
// did what was asked.
using CommandRun = bool (*)(CliContext& context, const CurrentUser& user,
                            const QStringList& arguments);

struct CliCommand {
    const char* name;
    const char* usage;  // its arguments, as the help shows them
    const char* summary;
    bool takesUser;
    int arguments;
    CommandRun run;
};

// The names of the user list, but for its "<add new user>" entry; a store that never had the
// list knows only the default user.
QStringList UserNames(RecordStore& store) {
    QStringList names = ReadListItems(store, kUserList, std::numeric_limits<int>::max());
    names.removeAll(kAddNewUserEntry);
    if (names.isEmpty())
        names << kDefaultUserEntry;
    return names;
}

void Print(QIODevice& device, const QString& text) {
    device.write(text.toLocal8Bit());
}

bool RunUsers(CliContext& context, const CurrentUser&, const QStringList&) {
    for (const QString& name : UserNames(context.store))
        Print(context.out, name + QLatin1Char('\n'));
    return true;
}

bool RunBackup(CliContext& context, const CurrentUser& user, const QStringList&) {
    return Backup(context.store, user, context.folders.documents, context.host);
}

bool RunRestore(CliContext& context, const CurrentUser& user, const QStringList&) {
    return Restore(context.store, user, context.folders.documents, context.host);
}

// Asks as the Export button does, like restore: --yes answers for a script.
bool RunExportCsv(CliContext& context, const CurrentUser& user, const QStringList&) {
    return ExportCsv(context.store, user, context.folders.documents, context.host).Complete();
}

bool RunImportCsv(CliContext& context, const CurrentUser& user, const QStringList& arguments) {
    const QString dir = QFileInfo(arguments.first()).absoluteFilePath();
    if (!QFileInfo(dir).isDir()) {
        context.host.Line(
            QStringLiteral("There is no folder %1.").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    return ImportCsv(context.store, user, dir, context.host).outcome == CsvImportOutcome::Imported;
}

bool RunCheck(CliContext& context, const CurrentUser&, const QStringList&) {
    const StoreCheckResult result = CheckStore(context.store, context.host);
    for (const QString& problem : result.problems)
        context.host.Line(problem);
    const QString path = QDir::toNativeSeparators(context.store.Path());
    if (!result.Sound()) {
        context.host.Line(
            QStringLiteral("%1: %2 problem(s) found.").arg(path).arg(result.problems.size()));
        return false;
    }
    if (!context.options.quiet)
        Print(context.out, QStringLiteral("%1: all is well (%2 databases, %3 records read).\n")
                               .arg(path)
                               .arg(result.databases)
                               .arg(result.records));
    return true;
}

// To add a command, add its row and its function.
const CliCommand kCommands[] = {
    {"users", "", "list the users, one a line", false, 0, RunUsers},
    {"backup", "[USER]", "save USER's data in USER.zel in the documents folder", true, 0,
     RunBackup},
    {"restore", "[USER]",
     "replace USER's data with USER.zel from the documents folder; asks\n"
     "first, unless --yes, and keeps the data it replaces in\n"
     "USER.before-restore.zel",
     true, 0, RunRestore},
    {"export-csv", "[USER]",
     "write USER's data in the six .csv files in the documents folder;\n"
     "asks first, unless --yes",
     true, 0, RunExportCsv},
    {"import-csv", "[USER] DIR",
     "read the six .csv files of an export in DIR into USER's data, day\n"
     "by day; nothing is imported unless all six are as export-csv\n"
     "writes them",
     true, 1, RunImportCsv},
    {"check", "",
     "check the whole store and read every record: the exit status is 0\n"
     "only when all is well",
     false, 0, RunCheck},
};

QString HelpText() {
    QString text = QStringLiteral(
        "Usage: zelmora-cli [options] COMMAND [ARGUMENTS]\n"
        "Zelmora's data utilities, for the command line and for scripts. They work on the\n"
        "data folder while the program is not running with it.\n"
        "\n"
        "Commands:\n");
    for (const CliCommand& command : kCommands) {
        QString head = QLatin1String(command.name);
        if (*command.usage)
            head += QLatin1Char(' ') + QLatin1String(command.usage);
        QString summary = QLatin1String(command.summary);
        summary.replace(QLatin1Char('\n'), QStringLiteral("\n") + QString(19, QLatin1Char(' ')));
        // A long head gets a line of its own, the summary under it.
        if (head.size() > 16)
            head += QLatin1Char('\n') + QString(19, QLatin1Char(' '));
        else
            head = head.leftJustified(16) + QLatin1Char(' ');
        text += QStringLiteral("  ") + head + summary + QLatin1Char('\n');
    }
    text += QStringLiteral(
        "\n"
        "USER is a name of the user list (see 'users'), \"Default\" for the default user;\n"
        "without it, the user Zelmora last ran with.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR       the data folder, as zelmora --data-dir DIR\n"
        "  --documents-dir DIR  the folder of the backups, as zelmora --documents-dir DIR\n"
        "  -y, --yes            answer yes to the questions of restore, export-csv\n"
        "  -q, --quiet          write nothing unless the command fails\n"
        "  -h, --help           show this text\n"
        "  --version            show the version\n"
        "\n"
        "Exit status: 0 done, 1 failed or cancelled (the message says why), 2 a command line\n"
        "that cannot be run, 3 Zelmora is running with the data folder.\n");
    return text;
}

const CliCommand* FindCommand(const QString& name) {
    for (const CliCommand& command : kCommands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

enum class Parsed { Run, Help, Version, Error };

Parsed ParseArguments(const QStringList& args, CliOptions& options, QString* error) {
    bool optionsEnd = false;
    for (int i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        if (optionsEnd || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
            options.words << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h"))
            return Parsed::Help;
        if (arg == QLatin1String("--version"))
            return Parsed::Version;
        if (arg == QLatin1String("--yes") || arg == QLatin1String("-y")) {
            options.yes = true;
            continue;
        }
        if (arg == QLatin1String("--quiet") || arg == QLatin1String("-q")) {
            options.quiet = true;
            continue;
        }
        QString value;
        bool hasValue = false;
        if (const int eq = arg.indexOf(QLatin1Char('=')); eq > 0) {
            value = arg.mid(eq + 1);
            arg = arg.left(eq);
            hasValue = true;
        }
        QString* target = arg == QLatin1String("--data-dir")        ? &options.dataDir
                          : arg == QLatin1String("--documents-dir") ? &options.documentsDir
                                                                    : nullptr;
        if (!target) {
            *error = QStringLiteral("Unknown option: %1").arg(args[i]);
            return Parsed::Error;
        }
        if (!hasValue && i + 1 < args.size())
            value = args[++i];
        if (value.isEmpty()) {
            *error = QStringLiteral("%1 needs a folder").arg(arg);
            return Parsed::Error;
        }
        *target = value;
    }
    return Parsed::Run;
}

int UsageError(CliStreams& io, const QString& message) {
    Print(io.err, QStringLiteral("zelmora-cli: %1\nTry 'zelmora-cli --help'.\n").arg(message));
    return kCliUsage;
}

}  // namespace

int RunCli(const QStringList& args, CliStreams& io) {
    CliOptions options;
    QString error;
    switch (ParseArguments(args, options, &error)) {
        case Parsed::Help:
            Print(io.out, HelpText());
            return kCliOk;
        case Parsed::Version:
            Print(io.out, QStringLiteral("zelmora-cli " ZELMORA_VERSION "\n"));
            return kCliOk;
        case Parsed::Error:
            return UsageError(io, error);
        case Parsed::Run:
            break;
    }
    if (options.words.isEmpty())
        return UsageError(io, QStringLiteral("no command given"));
    const CliCommand* command = FindCommand(options.words.first());
    if (!command)
        return UsageError(io, QStringLiteral("unknown command: %1").arg(options.words.first()));
    QStringList arguments = options.words.mid(1);
    const int most = command->arguments + (command->takesUser ? 1 : 0);
    if (arguments.size() < command->arguments || arguments.size() > most)
        return UsageError(
            io, QStringLiteral("%1 takes %2")
                    .arg(QLatin1String(command->name), most == 0 ? QStringLiteral("no arguments")
                                                                 : QLatin1String(command->usage)));

    TerminalHost host(io.err, io.in,
                      {io.errIsTerminal, !io.inIsTerminal, options.quiet, options.yes});
    auto fail = [&host](const QString& message, int status = kCliFailed) {
        host.Line(message);
        host.Fail();
        return status;
    };

    SetApplicationIdentity();
    const Folders folders = ResolveFolders(options.dataDir, options.documentsDir);
    const QString storePath = QDir(folders.data).filePath(kStoreFileName);
    // A command never starts a store of its own: that is the program's first start. A link to
    // a store that is not there is the store's to refuse, naming it.
    if (!QFileInfo(storePath).isFile() && !QFileInfo(storePath).isSymLink())
        return fail(QStringLiteral("There is no Zelmora data in %1.")
                        .arg(QDir::toNativeSeparators(folders.data)));
    DataFolderLock lock(folders.data);
    if (const DataFolderLock::Result locked = lock.TryLock();
        locked != DataFolderLock::Result::Locked)
        return fail(lock.Message(locked),
                    locked == DataFolderLock::Result::InUse ? kCliFolderInUse : kCliFailed);
    std::unique_ptr<RegistryValues> registry =
        OpenSettings(!options.dataDir.isEmpty(), folders.data, &error);
    if (!registry)
        return fail(error);
    std::unique_ptr<RecordStore> store = RecordStore::Open(
        storePath, RecordStore::Mode::ReadWrite, &error, RecordStore::Check::TrustCleanClose);
    if (!store)
        return fail(error);

    CurrentUser user;
    if (command->takesUser) {
        // The USER comes before the command's own arguments.
        const bool given = arguments.size() == most;
        const QString name = given ? arguments.takeFirst() : registry->GetString(kLastUserValue);
        if (!name.isEmpty() && name != kDefaultUserName && !UserNames(*store).contains(name))
            return fail(QStringLiteral("There is no user named '%1'.  'zelmora-cli users' lists "
                                       "the users.")
                            .arg(name));
        // Acting on a user's data does not change whom the program opens next.
        user.SetName(name);
    }

    CliContext context{*store, *registry, folders, host, io.out, options};
    if (!command->run(context, user, arguments)) {
        host.Fail();
        return kCliFailed;
    }
    host.Finish();
    return kCliOk;
}

}  // namespace zel
