// Reads comma-separated text one line at a time, in the form the export writes (every field
// quoted, a quote inside doubled, lines ended by 13 alone) and in RFC 4180 as a spreadsheet saves
// it (quotes only where a field needs them, lines ended by 13, 10 or 13 10). A field in quotes
// may hold commas, quotes (doubled) and line breaks.
//
// The bytes are in the system's 8-bit encoding, or in UTF-8 when they begin with its byte-order
// mark (a spreadsheet's "CSV UTF-8"). Lines are counted as a spreadsheet counts its rows: a line
// break inside quotes does not start a line, an empty line does. Empty lines give no fields and
// are passed over. The last line must end with a line break: a file cut off in its last line
// would otherwise read as a whole one.
//
// Nothing but the fields of the current line is held: the bytes are read where they lie.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <vector>

namespace zel {

class CsvReader {
public:
    // More fields than this on one line is not a file of Zelmora's (its widest has 186).
    static constexpr int kMaxFields = 1024;

    // The bytes must outlive the reader.
    explicit CsvReader(QByteArrayView bytes);

    // The fields of the next line. False at the end of the bytes, or when they are not CSV:
    // then Failed() and Why() says what is wrong on line Line().
    bool Next(QStringList& fields);

    bool Failed() const { return !why_.isEmpty(); }
    const QString& Why() const { return why_; }
    // The 1-based line last read or refused.
    int Line() const { return line_; }

private:
    bool Fail(const QString& why);
    bool Decode(QByteArrayView bytes, QString& out);

    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    int line_ = 0;
    QString why_;
    QStringDecoder decoder_;
    QByteArray unquoted_;  // a quoted field's bytes with its doubled quotes made single
};

// All lines of one file. False with the 1-based line and the reason when it is not CSV.
bool ReadCsvLines(const QByteArray& bytes, std::vector<QStringList>* lines, int* badLine,
                  QString* why);

}  // namespace zel
