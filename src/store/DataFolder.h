// The folders a Zelmora process works in, and the lock that keeps two processes (the program,
// zelmora-cli) from writing one data folder at once. Shared by both, so that they find the same
// folders and settings and exclude each other with the same lock file. No widgets.
#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

#include "platform/Environment.h"

namespace zel {

class RegistryValues;

inline const QString kStoreFileName = QStringLiteral("store.db");
inline const QString kSettingsFileName = QStringLiteral("settings.ini");
inline const QString kLockFileName = QStringLiteral("zelmora.lock");

// The organization and application names behind the platform's folders and settings store.
// Needs a QCoreApplication (or one of its subclasses).
void SetApplicationIdentity();

// The data and documents folders: the options' folders made absolute, else the platform's
// (SetApplicationIdentity first). The program folder is left to the caller.
Folders ResolveFolders(const QString& dataDirOption, const QString& documentsDirOption);

// True when the folder exists (or could be made) and takes a new file.
bool FolderWritable(const QString& dir);
QString FolderNotWritableMessage(const QString& dir);

// The settings: an INI file in the data folder when the data folder was chosen on the command
// line, else the platform's native store. nullptr and *error when they cannot be read.
std::unique_ptr<RegistryValues> OpenSettings(bool dataDirChosen, const QString& dataDir,
                                             QString* error);

// The local socket of the program that holds the data folder: one name for one folder however
// its path is written, in a folder of the user's own (the runtime folder, else the data folder).
QString InstanceSocketName(const QString& dataDir);

// The lock file in the data folder, held for the life of the object once TryLock succeeded.
// A lock left behind by a process that died is taken over.
class DataFolderLock {
public:
    enum class Result {
        Locked,     // this process holds the folder now
        InUse,      // another process holds it
        CannotMake  // the lock file cannot be made (a folder that cannot be written ...)
    };

    explicit DataFolderLock(const QString& dataDir);
    Result TryLock();
    const QString& Path() const { return path_; }
    // The text for a failed TryLock, naming the folder or the file.
    QString Message(Result result) const;

private:
    QString dataDir_;
    QString path_;
    QLockFile lock_;
};

}  // namespace zel
