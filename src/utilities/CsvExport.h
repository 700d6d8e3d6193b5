// CSV export: the current user's records in six comma-separated files in the documents folder
// (made when missing), for a desktop spreadsheet. Each family runs its compact first; when the
// store refuses the compact, that family's files are not written and count as not written, and
// when a file of the family cannot be written, the compact is rolled back.
//
// Format: every field in double quotes (a quote inside doubled), one comma between fields,
// each line ended by the byte 13 alone; data lines of the aerobic and food files carry one more
// empty field. Text is in the system's 8-bit encoding (UTF-8 on Linux and macOS, the ANSI code
// page on Windows), with no byte-order mark. A strength line joins the A and B records of one
// day key; an aerobic line carries all three exercise slots.
//
// Each file is written beside its place and renamed over it when complete, so that a file that
// cannot be written leaves the earlier one as it was; its name is reported and the export ends
// with a message that names what was not written.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace zel {

class CurrentUser;
class RecordStore;
class StoreRecord;
class UtilityHost;
enum class BodyRegion;

inline const QString kCsvUpper = QStringLiteral("zelupper.csv");
inline const QString kCsvUpper2 = QStringLiteral("zelupper2.csv");
inline const QString kCsvLower = QStringLiteral("zellower.csv");
inline const QString kCsvLower2 = QStringLiteral("zellower2.csv");
inline const QString kCsvAerobic = QStringLiteral("zelaerobic.csv");
inline const QString kCsvFood = QStringLiteral("zelfood.csv");

// The export confirmation; the files go into documentsDir (named on a line of its own).
QString ExportConfirmText(const QString& documentsDir);

// How one column is written from one property (or three, for a start time). The CSV import
// reads the columns back through the same tables, so that the two cannot drift apart.
enum class CsvFormat : std::uint8_t {
    Date,       // the day key as month/day/year
    StartTime,  // hour:minute:seconds, unpadded; empty without the hour
    Decimal,    // a 16-bit value
    Fixed2,     // a double with two decimals and a point
    Text,
    Completed,  // True for 1, False for any other value
    MealTime,   // a time of day as hour:minute
};

enum class CsvSource : std::uint8_t {
    Record,     // the line's record (aerobic, food)
    StrengthA,  // the day's A record
    StrengthB,  // the day's B record
    Either,     // the date: A's day key, else B's
};

struct CsvColumn {
    CsvFormat format;
    std::uint16_t ident;
    CsvSource source = CsvSource::Record;
    int slot = 0;               // aerobic: the exercise slot, written only while used (2 and 3)
    std::uint16_t minute = 0;   // StartTime
    std::uint16_t seconds = 0;  // StartTime
};

// The columns of each file, in their order (the extra empty field not included).
const std::vector<CsvColumn>& StrengthColumns(bool secondFile);
const std::vector<CsvColumn>& AerobicColumns();
const std::vector<CsvColumn>& FoodColumns();
// One column's text from a record (empty when the property is missing).
QString FormatCsvField(const StoreRecord& record, const CsvColumn& column);

// The header fields and the data fields of one line of each file, before quoting. A strength
// line takes the day's A and B records (either may be null: its columns stay empty); the second
// file of a body part takes set groups 4 to 6.
QStringList StrengthHeader();
QStringList StrengthFields(const StoreRecord* a, const StoreRecord* b, bool secondFile);
QStringList AerobicHeader();
QStringList AerobicFields(const StoreRecord& record);  // without the extra empty field
QStringList FoodHeader();
QStringList FoodFields(const StoreRecord& record);  // without the extra empty field

// One line: each field quoted, a quote doubled, joined by commas, in the 8-bit encoding, ended
// by 13 (after one more comma when extraField).
QByteArray CsvLine(const QStringList& fields, bool extraField);

// The data lines of the files, the same bytes as CsvLine of the fields above, built in one
// buffer kept from line to line.
class CsvLineWriter {
public:
    QByteArray Strength(const StoreRecord* a, const StoreRecord* b, bool secondFile);
    QByteArray Aerobic(const StoreRecord& record);
    QByteArray Food(const StoreRecord& record);

private:
    void Field(const StoreRecord* record, const CsvColumn& column);
    QByteArray End(bool extraField);
    QString line_;
};

// What an export did not write. A family that stopped on a missing, empty or too small database
// writes its file(s) empty, as the program always has, and does not count here.
struct ExportResult {
    bool cancelled = false;
    QStringList notWritten;  // file names, in the order tried
    bool Complete() const { return !cancelled && notWritten.isEmpty(); }
};

// The families on their own (no confirmation, no final message); each appends the names of
// the files it could not write.
void ExportStrengthCsv(RecordStore& store, const CurrentUser& user, BodyRegion region,
                       const QString& documentsDir, UtilityHost& host, QStringList* notWritten);
void ExportAerobicCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                      UtilityHost& host, QStringList* notWritten);
void ExportFoodCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                   UtilityHost& host, QStringList* notWritten);

// The Export button: the confirmation, the four families, the pages back on the current day,
// then "Export successful!" or the message naming the files not written.
ExportResult ExportCsv(RecordStore& store, const CurrentUser& user, const QString& documentsDir,
                       UtilityHost& host);

}  // namespace zel
