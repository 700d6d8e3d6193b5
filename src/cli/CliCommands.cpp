#include "cli/CliCommands.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <limits>
#include <memory>

#include "cli/StoreCheck.h"
#include "cli/TerminalHost.h"
#include "store/CurrentUser.h"
#include "store/DataFolder.h"
#include "store/NamedLists.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "store/StoreVolume.h"
#include "store/Users.h"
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
    bool replaceDamaged = false;  // restore only
    QStringList words;            // the command and its arguments
};

struct CliContext {
    RecordStore& store;
    RegistryValues* registry;  // null for a read-only command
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
    // Reads the store only: runs beside the program, without the data folder's lock.
    bool readOnly = false;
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

// The export's message for a strength log with too few days: that log is not in the files.
const QString kInsufficientEntries =
    QStringLiteral("Not all databases were exported due to insufficient entries.");

// Asks as the Export button does, like restore: --yes answers for a script. An export that
// left a log out fails, so that a script copying the files never drops the log unnoticed.
bool RunExportCsv(CliContext& context, const CurrentUser& user, const QStringList&) {
    if (!ExportCsv(context.store, user, context.folders.documents, context.host).Complete())
        return false;
    if (context.host.Messages().contains(kInsufficientEntries)) {
        context.host.Line(QStringLiteral(
            "Not every log was exported: the files do not hold all of the user's data."));
        return false;
    }
    return true;
}

bool RunImportCsv(CliContext& context, const CurrentUser& user, const QStringList& arguments) {
    const QString dir = QFileInfo(arguments.first()).absoluteFilePath();
    if (!QFileInfo(dir).isDir()) {
        context.host.Line(
            QStringLiteral("There is no folder %1.").arg(QDir::toNativeSeparators(dir)));
        return false;
    }
    return ImportCsv(context.store, user, dir, context.folders.documents, context.host).outcome ==
           CsvImportOutcome::Imported;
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
    {"users", "", "list the users, one a line (also while Zelmora runs)", false, 0, RunUsers, true},
    {"backup", "[USER]", "save USER's data in USER.zel in the documents folder", true, 0,
     RunBackup},
    {"restore", "[USER]",
     "replace USER's data with USER.zel from the documents folder; asks\n"
     "first, unless --yes, and keeps the data it replaces in\n"
     "USER.before-restore-DATE.zel. With --replace-damaged, a store\n"
     "that cannot be opened is moved aside as store.db.damaged-DATE\n"
     "and USER's backup is restored into a new one",
     true, 0, RunRestore},
    {"export-csv", "[USER]",
     "write USER's data in the six .csv files in the documents folder;\n"
     "asks first, unless --yes",
     true, 0, RunExportCsv},
    {"import-csv", "[USER] DIR",
     "read the six .csv files of an export in DIR into USER's data, day\n"
     "by day (a spreadsheet's re-saved files too); nothing is imported\n"
     "unless all six can be read; keeps the data it replaces in\n"
     "a dated USER.before-import-DATE.zel",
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
        "  --replace-damaged    restore only: start a new store in place of a damaged one\n"
        "  -h, --help           show this text\n"
        "  --version            show the version\n"
        "Short options go together: -yq.\n"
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

// A value that starts with a dash is the next option, not the folder: "--data-dir --yes" lacks
// its folder (write ./-name for a folder of that name).
bool IsValue(const QString& arg) {
    return !arg.isEmpty() && !arg.startsWith(QLatin1Char('-'));
}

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
        if (arg == QLatin1String("--help"))
            return Parsed::Help;
        if (arg == QLatin1String("--version"))
            return Parsed::Version;
        if (arg == QLatin1String("--yes")) {
            options.yes = true;
            continue;
        }
        if (arg == QLatin1String("--quiet")) {
            options.quiet = true;
            continue;
        }
        if (arg == QLatin1String("--replace-damaged")) {
            options.replaceDamaged = true;
            continue;
        }
        // Short options, alone or together: -y, -q, -h, -yq.
        if (!arg.startsWith(QLatin1String("--"))) {
            bool help = false;
            for (const QChar c : arg.mid(1)) {
                if (c == QLatin1Char('y')) {
                    options.yes = true;
                } else if (c == QLatin1Char('q')) {
                    options.quiet = true;
                } else if (c == QLatin1Char('h')) {
                    help = true;
                } else {
                    *error = QStringLiteral("Unknown option: -%1").arg(c);
                    return Parsed::Error;
                }
            }
            if (help)
                return Parsed::Help;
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
        if (!hasValue && i + 1 < args.size() && IsValue(args[i + 1]))
            value = args[++i];
        if (value.isEmpty()) {
            *error = QStringLiteral("%1 needs a folder").arg(arg);
            return Parsed::Error;
        }
        *target = value;
    }
    return Parsed::Run;
}

// Moves the store that cannot be opened aside, with the files SQLite keeps beside it, under a
// name that nothing has taken: nothing of it is deleted. The new name, or empty and *error.
QString MoveDamagedStore(const QString& storePath, QString* error) {
    const QString stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HHmmss"));
    QString aside;
    for (int n = 1;; ++n) {
        aside = storePath + QStringLiteral(".damaged-") + stamp +
                (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (!QFileInfo::exists(aside) && !QFileInfo::exists(aside + QStringLiteral("-wal")))
            break;
    }
    if (!QFile::rename(storePath, aside)) {
        *error = QStringLiteral("%1 cannot be moved aside, so nothing was changed.")
                     .arg(QDir::toNativeSeparators(storePath));
        return QString();
    }
    // A log or journal left beside store.db would be applied to the new store.
    for (const char* sidecar : {"-wal", "-shm", "-journal"}) {
        const QString from = storePath + QLatin1String(sidecar);
        if (QFileInfo::exists(from))
            QFile::rename(from, aside + QLatin1String(sidecar));
    }
    QFile::remove(storePath + QStringLiteral("-closed"));
    return aside;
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
    if (options.replaceDamaged && command->run != RunRestore)
        return UsageError(io, QStringLiteral("--replace-damaged goes with restore only"));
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

    // An empty USER is no name: the default user is "Default".
    if (command->takesUser && arguments.size() == most && arguments.first().isEmpty())
        return UsageError(
            io, QStringLiteral("USER is empty; the default user is '%1'").arg(kDefaultUserName));

    SetApplicationIdentity();
    const Folders folders = ResolveFolders(options.dataDir, options.documentsDir);
    const QString storePath = QDir(folders.data).filePath(kStoreFileName);
    // A command never starts a store of its own: that is the program's first start. A link to
    // a store that is not there is the store's to refuse, naming it.
    if (!QFileInfo(storePath).isFile() && !QFileInfo(storePath).isSymLink())
        return fail(QStringLiteral("There is no Zelmora data in %1.")
                        .arg(QDir::toNativeSeparators(folders.data)));
    const QString replaceHint = QStringLiteral(
        "\nTo start again from a backup, run 'zelmora-cli restore --replace-damaged [USER]'.");
    if (command->readOnly) {
        // Read-only and defensive, as a file from outside: it leaves the program's store and
        // its log as they are, whoever writes them meanwhile.
        std::unique_ptr<RecordStore> store =
            RecordStore::Open(storePath, RecordStore::Mode::ReadOnlyUntrusted, &error);
        if (!store)
            return fail(error + replaceHint);
        CliContext context{*store, nullptr, folders, host, io.out, options};
        if (!command->run(context, CurrentUser(), arguments)) {
            host.Fail();
            return kCliFailed;
        }
        host.Finish();
        return kCliOk;
    }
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
    if (options.replaceDamaged) {
        if (store)
            return fail(QStringLiteral("%1 opens as it is, so nothing was moved.  Run "
                                       "'zelmora-cli restore' without --replace-damaged.")
                            .arg(QDir::toNativeSeparators(storePath)));
        // Nothing is moved unless the backup is there to take its place.
        const QString name =
            arguments.size() == most ? arguments.first() : registry->GetString(kLastUserValue);
        CurrentUser who;
        who.SetName(name == kDefaultUserName ? QString() : name);
        if (!who.UserName().isEmpty() && !IsAcceptableUserName(who.UserName()))
            return fail(kBadUserNameMessage);
        const QString backup = BackupPath(folders.documents, who.DisplayName());
        if (!QFileInfo(backup).isFile() || CheckVolumeFile(backup) != VolumeFileCheck::Sound ||
            !StoreVolume::Mount(backup, &error))
            return fail(QStringLiteral("%1 cannot be restored, so the damaged store was left as "
                                       "it is.")
                            .arg(QDir::toNativeSeparators(backup)));
        if (!host.Confirm(QStringLiteral("%1 will be moved aside (nothing of it is deleted), a "
                                         "new store made, and %2's data restored into it from "
                                         "%3.  OK to proceed?")
                              .arg(QDir::toNativeSeparators(storePath), who.DisplayName(),
                                   QFileInfo(backup).fileName()),
                          false))
            return fail(QStringLiteral("Cancelled."));
        const QString aside = MoveDamagedStore(storePath, &error);
        if (aside.isEmpty())
            return fail(error);
        host.Line(QStringLiteral("The damaged store was moved to %1.")
                      .arg(QDir::toNativeSeparators(aside)));
        store = RecordStore::Open(storePath, RecordStore::Mode::ReadWrite, &error);
        if (!store)
            return fail(error);
        // The users of the old list are lost with it: each one with a backup comes back, so
        // that one restore each brings their data back too.
        if (!EnsureUserList(*store))
            return fail(store->LastError());
        QStringList others;
        for (const QString& file :
             QDir(folders.documents).entryList({QStringLiteral("*.zel")}, QDir::Files)) {
            const QString user = QFileInfo(file).completeBaseName();
            if (user == kDefaultUserName || !IsAcceptableUserName(user))
                continue;
            const ListEdit added = AddListItem(*store, kUserList, user);
            if (added != ListEdit::Done && added != ListEdit::Duplicate)
                return fail(store->LastError());
            if (user != who.UserName())
                others << user;
        }
        for (const QString& user : others)
            host.Line(
                QStringLiteral("To bring %1's data back too: zelmora-cli restore %1").arg(user));
        if (!who.UserName().isEmpty() &&
            QFileInfo(BackupPath(folders.documents, kDefaultUserName)).isFile())
            host.Line(
                QStringLiteral("To bring the Default user's data back too: zelmora-cli "
                               "restore Default"));
    }
    if (!store)
        return fail(error + replaceHint);

    CurrentUser user;
    if (command->takesUser) {
        // The USER comes before the command's own arguments.
        const bool given = arguments.size() == most;
        const QString name = given ? arguments.takeFirst() : registry->GetString(kLastUserValue);
        // A name on the command line that is no user is a command line that cannot run; a
        // last user since deleted is a failure of the run.
        if (!name.isEmpty() && name != kDefaultUserName && !UserNames(*store).contains(name))
            return fail(QStringLiteral("There is no user named '%1'.  'zelmora-cli users' lists "
                                       "the users.")
                            .arg(name),
                        given ? kCliUsage : kCliFailed);
        // Acting on a user's data does not change whom the program opens next.
        user.SetName(name);
    }

    CliContext context{*store, registry.get(), folders, host, io.out, options};
    if (!command->run(context, user, arguments)) {
        host.Fail();
        return kCliFailed;
    }
    host.Finish();
    return kCliOk;
}

}  // namespace zel
