// CSV import: the six files of the CSV export read back into a user's six day databases, each
// day merged into the day that is there:
//  - a header or measurement field the file holds replaces the stored one; an empty field
//    leaves the stored one as it is;
//  - a set is the unit of a strength day: a set the file holds (any of its five fields) replaces
//    that set whole, every other set stays;
//  - the meals of a food day are the stored ones and the file's together, put in time order as
//    adding a meal does; a meal of the file replaces a stored meal at the same time (so that a
//    second import of the same files changes nothing). More than fifteen refuses the import.
//
// The files are read as the export writes them and as a spreadsheet saves them again (see
// CsvReader): quotes only where needed, numbers without quotes or decimals, any line end, the
// extra empty field dropped or added, TRUE and FALSE. The columns are read through the export's
// column tables; a value is refused when no page could enter it. Only regular files up to
// kCsvMaxFileBytes are read.
//
// All six files are read and checked (and each food day against the stored one) before
// anything is written; a file that is refused is named with its line, and nothing is imported.
// Then the user's data is saved as a dated "before-import" safety copy (TakeSafetyCopy at
// host.Now()), and the writing runs in
// one transaction. The files are read twice rather than held as records, so that the memory
// stays near the size of the files.
//
// An empty first file of a body part is what the export writes for too few days; its second
// file is then left over from an earlier export and is not read.
#pragma once

#include <QString>
#include <QtGlobal>

namespace zel {

class CurrentUser;
class RecordStore;
class UtilityHost;

// Far above a hundred years of one user's days.
inline constexpr qint64 kCsvMaxFileBytes = qint64(64) * 1024 * 1024;

enum class CsvImportOutcome {
    Imported,
    Refused,      // a file missing or not readable as the export's: nothing written
    StoreFailed,  // the safety copy or a write failed: the transaction rolled back
};

struct CsvImportResult {
    CsvImportOutcome outcome = CsvImportOutcome::StoreFailed;
    QString message;  // what the host was told last
    int days = 0;     // day records written, over all six databases
};

// Reads the six files from dir into the user's databases (created where missing), after the
// safety copy into documentsDir. Reports on the host's status line, bar and messages.
CsvImportResult ImportCsv(RecordStore& store, const CurrentUser& user, const QString& dir,
                          const QString& documentsDir, UtilityHost& host);

}  // namespace zel
