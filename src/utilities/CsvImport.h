// CSV import: the six files of the CSV export read back into a user's six day databases, merged
// into the days that exist as the version-1 import does (the file's fields are written over the
// day's, every other property stays).
//
// Only the export's own format is read: every field quoted (a quote inside doubled), one comma
// between fields, each line ended by 13 alone, the extra empty field on the data lines of the
// aerobic and food files, the export's headers, and the system's 8-bit encoding. The columns are
// read through the export's column tables. All six files are read and checked before anything is
// written; a file that is not in the format is refused with its name and line (a line as the
// export wrote it, so a text with a line break inside counts once), and nothing is imported.
// The writing runs in one transaction.
//
// An empty first file of a body part is what the export writes for too few days; its second
// file is then left over from an earlier export and is not read.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zel {

class CurrentUser;
class RecordStore;
class UtilityHost;

// The lines of one file, split into fields. extra: the line ended with the extra empty field.
struct CsvLineRead {
    QStringList fields;
    bool extra = false;
};

// Splits the bytes of one file. False with the 1-based line and the reason when they are not in
// the export's format.
bool ReadCsvLines(const QByteArray& bytes, std::vector<CsvLineRead>* lines, int* badLine,
                  QString* why);

enum class CsvImportOutcome {
    Imported,
    Refused,      // a file missing or not in the format: nothing written
    StoreFailed,  // the store refused a write: the transaction rolled back
};

struct CsvImportResult {
    CsvImportOutcome outcome = CsvImportOutcome::StoreFailed;
    QString message;  // what the host was told last
    int days = 0;     // day records written, over all six databases
};

// Reads the six files from dir into the user's databases (created where missing). Reports on
// the host's status line, bar and messages.
CsvImportResult ImportCsv(RecordStore& store, const CurrentUser& user, const QString& dir,
                          UtilityHost& host);

}  // namespace zel
