// A volume: a store file of its own (the backup's .zel file) holding named databases, read and
// written database by database with StoreDatabase.
//
// Create() builds a new volume beside the file it is to replace; the old file stays until
// Commit() has synced the new one and renamed it into place, so that a failed or interrupted
// backup never leaves a half-written file behind. Mount() opens an existing volume read-only, as
// untrusted input.
//
// Every committed volume gets a checksum file beside it, NAME.sha256 in the format of sha256sum
// (so that "sha256sum -c" checks it too), put in place right after the volume itself.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "store/RecordStore.h"

namespace zel {

// path + ".sha256"
QString ChecksumPath(const QString& volumePath);
// The SHA-256 of the file, in lower-case hex; nullopt when it cannot be read.
std::optional<QByteArray> FileSha256(const QString& path);
// One line of sha256sum's output for the volume: digest, two blanks, the file's name.
QByteArray ChecksumLine(const QByteArray& hexDigest, const QString& volumePath);

// What a look at a volume file before it is mounted finds: its size against the page count and
// page size of its header, and its checksum when a checksum file is beside it.
enum class VolumeFileCheck { Sound, NotOurs, Damaged, ChecksumMismatch };
VolumeFileCheck CheckVolumeFile(const QString& path);

class StoreVolume {
public:
    // Starts a new, empty volume that is to replace the file at path, after removing the
    // temporary files that a killed backup of the same path left. nullptr and *error when the
    // folder cannot take it.
    static std::unique_ptr<StoreVolume> Create(const QString& path, QString* error);
    // Opens the volume at path read-only. nullptr and *error when it is missing, not ours or
    // damaged; the file is left as it was.
    static std::unique_ptr<StoreVolume> Mount(const QString& path, QString* error);

    // Removes a created volume that was not committed; the old file stays as it was.
    ~StoreVolume();
    StoreVolume(const StoreVolume&) = delete;
    StoreVolume& operator=(const StoreVolume&) = delete;

    const QString& Path() const { return path_; }
    // The volume's store, for StoreDatabase. Precondition: not yet committed.
    RecordStore& Store() { return *store_; }

    // Created volumes only: closes the volume, syncs it to disk and puts it in place of the file
    // at Path(), its checksum file with it. On failure the old file stays, the new one is removed
    // and *error says why.
    bool Commit(QString* error);

private:
    StoreVolume() = default;
    void Discard();

    QString path_;
    QString tempPath_;  // empty for a mounted volume
    std::unique_ptr<RecordStore> store_;
};

}  // namespace zel
