// Writing a backup volume from databases of the store: what backup, restore's safety copy and
// the copies before a delete share. Internal to the utilities.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "store/StoreProperty.h"
#include "utilities/BackupRestore.h"

namespace zel {
class RecordStore;
}

namespace zel::detail {

QString BackupDbName(int i);

// Why a volume could not be written, as the status line says it, and the store's own words.
struct VolumeFailure {
    QString status;
    QString detail;
    bool written = true;  // writing the volume failed, not reading the user's data
};

// A database to copy into a volume: from the store's database `from`, as the volume's `to`.
struct VolumeDb {
    QString from;
    QString to;
    std::uint32_t type = kBackupDbType;
    PropKind sortKind = kBackupSortKind;
    std::uint16_t sortIdent = kBackupSortIdent;
    bool missingAsEmpty = false;
};

// Writes the databases into a new volume at path and puts it in place of the old file only when
// all of it is written; afterEach runs after each of the first six.
bool WriteVolume(RecordStore& store, const std::vector<VolumeDb>& dbs, const QString& path,
                 const std::function<void()>& afterEach, VolumeFailure& failure);

// The six databases of a user, as a backup names them.
std::vector<VolumeDb> UserVolumeDbs(const std::array<QString, 6>& userDbs, bool missingAsEmpty);

}  // namespace zel::detail
