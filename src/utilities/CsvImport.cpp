#include "utilities/CsvImport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <map>
#include <optional>

#include "aerobic/AerobicRecords.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "utilities/CsvExport.h"
#include "utilities/UtilityHost.h"
#include "workout/DayDatabase.h"

namespace zel {

namespace {

constexpr QChar kLineEnd = QLatin1Char('\r');
constexpr QChar kQuote = QLatin1Char('"');

// The days of one database, by day key (the order of the database).
using DayRecords = std::map<FileTime, StoreRecord>;

struct Refusal {
    QString text;
};

QString Where(const QString& file, int line) {
    return QStringLiteral("%1, line %2").arg(file).arg(line);
}

std::optional<std::uint16_t> ParseUInt16(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\A[0-9]{1,5}\\z"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    const int value = text.toInt();
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

std::optional<FileTime> ParseDate(const QString& text) {
    static const QRegularExpression date(
        QStringLiteral("\\A([0-9]{1,2})/([0-9]{1,2})/([0-9]{4,5})\\z"));
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    // The day keys a file time can hold.
    if (!d.isValid() || d.year() < 1601 || d.year() > 30827)
        return std::nullopt;
    return DayKey(d);
}

// One field into the record; an empty field writes nothing. The reason when it cannot be read.
std::optional<QString> ParseField(const CsvColumn& c, const QString& text, StoreRecord& record) {
    if (text.isEmpty())
        return std::nullopt;
    switch (c.format) {
        case CsvFormat::Date:
            return QStringLiteral("the date was already read");  // not reached: taken apart
        case CsvFormat::StartTime: {
            const QStringList parts = text.split(QLatin1Char(':'));
            if (parts.size() != 3)
                return QStringLiteral("is not a time of hour:minute:seconds");
            std::optional<std::uint16_t> v[3];
            for (int i = 0; i < 3; ++i) {
                v[i] = ParseUInt16(parts[i]);
                if (!v[i])
                    return QStringLiteral("is not a time of hour:minute:seconds");
            }
            record.AddProp(StoreProperty::MakeUInt16(c.ident, *v[0]));
            record.AddProp(StoreProperty::MakeUInt16(c.minute, *v[1]));
            record.AddProp(StoreProperty::MakeUInt16(c.seconds, *v[2]));
            return std::nullopt;
        }
        case CsvFormat::Decimal: {
            const std::optional<std::uint16_t> v = ParseUInt16(text);
            if (!v)
                return QStringLiteral("is not a whole number from 0 to 65535");
            record.AddProp(StoreProperty::MakeUInt16(c.ident, *v));
            return std::nullopt;
        }
        case CsvFormat::Fixed2: {
            static const QRegularExpression number(QStringLiteral("\\A-?[0-9]+\\.[0-9]{2}\\z"));
            bool ok = false;
            const double v = text.toDouble(&ok);
            if (!ok || !number.match(text).hasMatch())
                return QStringLiteral("is not a number with two decimals");
            record.AddProp(StoreProperty::MakeDouble(c.ident, v));
            return std::nullopt;
        }
        case CsvFormat::Text:
            record.AddProp(StoreProperty::MakeText(c.ident, text));
            return std::nullopt;
        case CsvFormat::Completed:
            if (text != QLatin1String("True") && text != QLatin1String("False"))
                return QStringLiteral("is neither True nor False");
            record.AddProp(
                StoreProperty::MakeInt32(c.ident, text == QLatin1String("True") ? 1 : 0));
            return std::nullopt;
        case CsvFormat::MealTime: {
            static const QRegularExpression time(QStringLiteral("\\A([0-9]{1,2}):([0-9]{1,2})\\z"));
            const QRegularExpressionMatch m = time.match(text);
            if (!m.hasMatch() || m.captured(1).toInt() > 23 || m.captured(2).toInt() > 59)
                return QStringLiteral("is not a time of hour:minute");
            record.AddProp(StoreProperty::MakeFileTime(
                c.ident, TimeOfDayValue(m.captured(1).toInt(), m.captured(2).toInt())));
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// A file as lines checked against its header and field count.
struct CsvFileRead {
    QString name;
    std::vector<CsvLineRead> lines;  // the data lines
    bool empty = false;              // no bytes: what the export writes for nothing to export
};

std::optional<Refusal> ReadFile(const QString& dir, const QString& name, const QStringList& header,
                                bool extraField, bool mayBeMissing, CsvFileRead& out) {
    out.name = name;
    QFile file(QDir(dir).filePath(name));
    if (!file.exists()) {
        if (mayBeMissing) {
            out.empty = true;
            return std::nullopt;
        }
        return Refusal{
            QStringLiteral("%1 was not found in %2.").arg(name, QDir::toNativeSeparators(dir))};
    }
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    if (bytes.isEmpty()) {
        out.empty = true;
        return std::nullopt;
    }
    std::vector<CsvLineRead> lines;
    int bad = 0;
    QString why;
    if (!ReadCsvLines(bytes, &lines, &bad, &why))
        return Refusal{QStringLiteral("%1: %2.").arg(Where(name, bad), why)};
    if (lines.front().fields != header || lines.front().extra)
        return Refusal{
            QStringLiteral("%1: the header is not the one Zelmora writes.").arg(Where(name, 1))};
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const CsvLineRead& line = lines[i];
        if (line.fields.size() != header.size() || line.extra != extraField)
            return Refusal{QStringLiteral("%1: %2 fields where Zelmora writes %3.")
                               .arg(Where(name, static_cast<int>(i) + 1))
                               .arg(line.fields.size() + (line.extra ? 1 : 0))
                               .arg(header.size() + (extraField ? 1 : 0))};
        out.lines.push_back(line);
    }
    return std::nullopt;
}

// The columns of one line into the records of its sources; a slot or a set group with any
// field gets its texts written even when empty, so that the pages find it.
std::optional<Refusal> ParseLine(const CsvFileRead& file, int index, const QStringList& header,
                                 const std::vector<CsvColumn>& columns, CsvSource only,
                                 StoreRecord& record) {
    const CsvLineRead& line = file.lines[static_cast<std::size_t>(index)];
    std::map<int, bool> usedBlocks;  // slot or set group -> has a field
    auto blockOf = [](const CsvColumn& c) {
        if (c.slot > 0)
            return c.slot;
        if (c.format == CsvFormat::Text || c.format == CsvFormat::Fixed2 ||
            c.format == CsvFormat::Decimal) {
            if (c.ident >= SetFieldIdent(1, 1, SetField::Exercise) &&
                c.ident < SetGroupBase(kSetGroupCount + 1) && c.source != CsvSource::Record)
                return 100 + (c.ident - 6) / 100;
        }
        return 0;
    };
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        if (c.source != only)
            continue;
        const QString& text = line.fields[static_cast<qsizetype>(i)];
        if (const std::optional<QString> why = ParseField(c, text, record))
            return Refusal{QStringLiteral("%1: %2 '%3' %4.")
                               .arg(Where(file.name, index + 2), header[static_cast<qsizetype>(i)],
                                    text, *why)};
        if (!text.isEmpty())
            usedBlocks[blockOf(c)] = true;
    }
    for (std::size_t i = 1; i < columns.size(); ++i) {
        const CsvColumn& c = columns[i];
        const int block = blockOf(c);
        if (c.source == only && block != 0 && usedBlocks.count(block) &&
            c.format == CsvFormat::Text && !record.FindProp(c.ident))
            record.AddProp(StoreProperty::MakeText(c.ident, QString()));
    }
    return std::nullopt;
}

void Merge(DayRecords& days, FileTime key, const StoreRecord& record) {
    StoreRecord& day = days[key];
    for (const StoreProperty& p : record.Props())
        day.AddProp(p);
}

struct Target {
    UserDb db;
    DayRecords days;
};

std::optional<Refusal> ReadStrength(const QString& dir, bool upper, Target& a, Target& b,
                                    int* skipped) {
    CsvFileRead first;
    CsvFileRead second;
    const QString& firstName = upper ? kCsvUpper : kCsvLower;
    const QString& secondName = upper ? kCsvUpper2 : kCsvLower2;
    const QStringList header = StrengthHeader();
    if (auto r = ReadFile(dir, firstName, header, false, false, first))
        return r;
    if (first.empty)
        return std::nullopt;
    if (auto r = ReadFile(dir, secondName, header, false, false, second))
        return r;
    if (second.empty || second.lines.size() != first.lines.size())
        return Refusal{QStringLiteral("%1 has %2 lines of days where %3 has %4: they are not "
                                      "of one export.")
                           .arg(secondName)
                           .arg(second.lines.size())
                           .arg(firstName)
                           .arg(first.lines.size())};
    for (int i = 0; i < static_cast<int>(first.lines.size()); ++i) {
        // The date and the workout come in both files.
        for (int f = 0; f < 5; ++f) {
            if (first.lines[static_cast<std::size_t>(i)].fields[f] !=
                second.lines[static_cast<std::size_t>(i)].fields[f])
                return Refusal{QStringLiteral("%1: the %2 is not the one of %3, line %4.")
                                   .arg(Where(secondName, i + 2), header[f], firstName)
                                   .arg(i + 2)};
        }
        const QString& dateText = first.lines[static_cast<std::size_t>(i)].fields[0];
        if (dateText.isEmpty()) {
            ++*skipped;
            continue;
        }
        const std::optional<FileTime> key = ParseDate(dateText);
        if (!key)
            return Refusal{QStringLiteral("%1: Date '%2' is not a date of month/day/year.")
                               .arg(Where(firstName, i + 2), dateText)};
        StoreRecord ra;
        StoreRecord rb;
        for (const CsvFileRead* file : {&first, &second}) {
            const std::vector<CsvColumn>& columns = StrengthColumns(file == &second);
            if (auto r = ParseLine(*file, i, header, columns, CsvSource::StrengthA, ra))
                return r;
            if (auto r = ParseLine(*file, i, header, columns, CsvSource::StrengthB, rb))
                return r;
        }
        // Both records of the day, as the pages make them, even when one has nothing.
        Merge(a.days, *key, ra);
        Merge(b.days, *key, rb);
    }
    return std::nullopt;
}

std::optional<Refusal> ReadSingle(const QString& dir, const QString& name,
                                  const QStringList& header, const std::vector<CsvColumn>& columns,
                                  Target& target, int* skipped) {
    CsvFileRead file;
    if (auto r = ReadFile(dir, name, header, true, false, file))
        return r;
    for (int i = 0; i < static_cast<int>(file.lines.size()); ++i) {
        const QString& dateText = file.lines[static_cast<std::size_t>(i)].fields[0];
        if (dateText.isEmpty()) {
            ++*skipped;
            continue;
        }
        const std::optional<FileTime> key = ParseDate(dateText);
        if (!key)
            return Refusal{QStringLiteral("%1: Date '%2' is not a date of month/day/year.")
                               .arg(Where(name, i + 2), dateText)};
        StoreRecord record;
        if (auto r = ParseLine(file, i, header, columns, CsvSource::Record, record))
            return r;
        Merge(target.days, *key, record);
    }
    return std::nullopt;
}

// The days into one database, each merged into the day that exists.
bool WriteDays(RecordStore& store, const CurrentUser& user, const Target& target, UtilityHost& host,
               QString* error) {
    if (target.days.empty())
        return true;
    const QString name = user.DbName(target.db);
    if (!EnsureDayDatabase(store, name, SeedRecord(), error))
        return false;
    StoreDatabase db(store);
    if (!db.Open(name, PropKind::FileTime, kDayKeyIdent)) {
        *error = db.LastError();
        return false;
    }
    for (const auto& [key, record] : target.days) {
        const StoreProperty keyProp = StoreProperty::MakeFileTime(kDayKeyIdent, key);
        if (!db.SeekEqual(keyProp)) {
            StoreRecord day;
            day.AddProp(keyProp);
            if (!db.AddRecord(day) || !db.SeekEqual(keyProp)) {
                *error = db.LastError();
                return false;
            }
        }
        if (!db.WriteCurrent(record)) {
            *error = db.LastError();
            return false;
        }
        host.StepIt();
    }
    return true;
}

}  // namespace

bool ReadCsvLines(const QByteArray& bytes, std::vector<CsvLineRead>* lines, int* badLine,
                  QString* why) {
    lines->clear();
    *badLine = 1;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        *why = QStringLiteral("the file begins with a byte-order mark, which Zelmora never writes");
        return false;
    }
    // Decoded piece by piece between the bytes 13 (never part of a character in an 8-bit
    // encoding), so that a byte that is no character can be placed on its line.
    QString text;
    qsizetype firstBad = -1;
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = bytes.indexOf('\r', from);
        to = to < 0 ? bytes.size() : to + 1;
        // A byte-order mark after a line end is a character of a field, not to be skipped.
        // Stateless: a character cut off at a piece's end is an error, not held for the next.
        QStringDecoder decoder(
            QStringConverter::System,
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        const QString piece = decoder(bytes.mid(from, to - from));
        if (decoder.hasError() && firstBad < 0)
            firstBad = text.size();
        text += piece;
        from = to;
    }
    const qsizetype n = text.size();
    qsizetype pos = 0;
    int line = 1;
    while (pos < n) {
        *badLine = line;
        CsvLineRead read;
        for (;;) {
            if (pos >= n || text[pos] != kQuote) {
                *why = pos >= n ? QStringLiteral("the line has no end")
                                : QStringLiteral("a field is not in double quotes");
                return false;
            }
            ++pos;
            QString field;
            for (;;) {
                if (pos >= n) {
                    *why = QStringLiteral("a quote is not closed");
                    return false;
                }
                if (text[pos] == kQuote) {
                    if (pos + 1 < n && text[pos + 1] == kQuote) {
                        field += kQuote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                field += text[pos++];
            }
            read.fields << field;
            if (pos >= n) {
                *why = QStringLiteral("the line has no end");
                return false;
            }
            if (text[pos] == kLineEnd) {
                ++pos;
                break;
            }
            if (text[pos] != QLatin1Char(',')) {
                *why = QStringLiteral("a quote inside a field is not doubled");
                return false;
            }
            ++pos;
            if (pos < n && text[pos] == kLineEnd) {
                read.extra = true;
                ++pos;
                break;
            }
        }
        if (firstBad >= 0 && firstBad < pos) {
            *why = QStringLiteral("a character is not in the system's encoding");
            return false;
        }
        lines->push_back(read);
        ++line;
    }
    if (firstBad >= 0) {
        *badLine = line;
        *why = QStringLiteral("a character is not in the system's encoding");
        return false;
    }
    return true;
}

CsvImportResult ImportCsv(RecordStore& store, const CurrentUser& user, const QString& dir,
                          UtilityHost& host) {
    CsvImportResult result;
    host.SetPos(0);
    host.SetStep(1);
    host.SetStatus(QStringLiteral("Reading the csv files..."));
    Target upperA{UserDb::UpperA, {}};
    Target upperB{UserDb::UpperB, {}};
    Target lowerA{UserDb::LowerA, {}};
    Target lowerB{UserDb::LowerB, {}};
    Target aerobic{UserDb::Aerobic, {}};
    Target food{UserDb::Food, {}};
    int skipped = 0;
    std::optional<Refusal> refusal = ReadStrength(dir, true, upperA, upperB, &skipped);
    if (!refusal)
        refusal = ReadStrength(dir, false, lowerA, lowerB, &skipped);
    if (!refusal)
        refusal =
            ReadSingle(dir, kCsvAerobic, AerobicHeader(), AerobicColumns(), aerobic, &skipped);
    if (!refusal)
        refusal = ReadSingle(dir, kCsvFood, FoodHeader(), FoodColumns(), food, &skipped);
    if (refusal) {
        result.outcome = CsvImportOutcome::Refused;
        result.message = refusal->text + QStringLiteral("  Nothing was imported.");
        host.SetStatus(QStringLiteral("Import refused."));
        host.Message(result.message);
        return result;
    }

    const Target* targets[] = {&upperA, &upperB, &lowerA, &lowerB, &aerobic, &food};
    int total = 0;
    for (const Target* t : targets)
        total += static_cast<int>(t->days.size());
    host.SetStatus(QStringLiteral("Importing..."));
    host.SetRange(0, total);
    QString error;
    StoreTransaction transaction(store);
    for (const Target* t : targets) {
        if (!WriteDays(store, user, *t, host, &error))
            break;
    }
    if (!error.isEmpty() || !transaction.Commit()) {
        result.outcome = CsvImportOutcome::StoreFailed;
        result.message = QStringLiteral("Data access error");
        host.SetStatus(QStringLiteral("Data access error"));
        host.Message(result.message);
        return result;
    }
    result.outcome = CsvImportOutcome::Imported;
    result.days = total;
    host.ReloadPages();
    host.SetRange(0, 100);
    host.SetPos(100);
    host.SetStatus(QStringLiteral("Import successful."));
    result.message = QStringLiteral("Import successful!");
    if (skipped > 0)
        result.message += QStringLiteral(
                              "  %1 line(s) without a date were left out: a day's "
                              "data needs its date.")
                              .arg(skipped);
    host.Message(result.message);
    return result;
}

}  // namespace zel
