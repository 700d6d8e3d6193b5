/*
 * Loads the export's files into memory and walks them line by line, giving each dated day to a
 * visitor as a DayPatch. LoadAll must succeed before WalkAll runs. DataLines wraps the CSV reader
 * and brings each line to the header's width, LineDate reads the day and catches repeats, and
 * ParseLine fills the patch. The strength files are walked in pairs, in step, as one day is spread
 * over both; aerobic and food files are walked alone. Every step returns a refusal or nullopt, and
 * the first refusal ends the walk.
 */
#include "utilities/CsvImportFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"
#include "utilities/CsvReader.h"

namespace zel::csvimport {

namespace {

// The checks run from cheap to costly, and the file is opened only once it is known to be a
// regular file of permitted size.
std::optional<Refusal> LoadFile(const QString& dir, const QString& name, CsvFile& out) {
    out.name = name;
    const QString path = QDir(dir).filePath(name);
    const QFileInfo info(path);
    if (!info.exists())
        return Refusal{
            QStringLiteral("%1 was not found in %2.").arg(name, QDir::toNativeSeparators(dir))};
    // A device or a pipe could give bytes for ever, or none while it blocks.
    if (!info.isFile())
        return Refusal{
            QStringLiteral("%1 is not a file (a folder, a device or a pipe has its name).")
                .arg(name)};
    const auto tooLarge = [&name] {
        return Refusal{QStringLiteral("%1 is larger than %2 MB, the most Zelmora reads from one "
                                      "file: it is not one of an export.")
                           .arg(name)
                           .arg(kCsvMaxFileBytes / (1024 * 1024))};
    };
    if (info.size() > kCsvMaxFileBytes)
        return tooLarge();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    // It may grow after the look at its size: no more is read than the limit allows.
    out.bytes = file.read(kCsvMaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Refusal{QStringLiteral("%1 could not be read: %2").arg(name, file.errorString())};
    // One byte more than the limit was asked for, so a file of exactly kCsvMaxFileBytes passes and
    // a longer one shows itself by the extra byte.
    if (out.bytes.size() > kCsvMaxFileBytes) {
        out.bytes.clear();
        return tooLarge();
    }
    return std::nullopt;
}

// The data lines of one file after its header, each with the columns of the header. A
// spreadsheet may leave out the extra empty field or add empty ones up to its widest line.
class DataLines {
public:
    // Keeps references to the file and the header, so both must outlive this object; a temporary
    // header would dangle.
    DataLines(const CsvFile& file, const QStringList& header)
        : file_(file), header_(header), reader_(file.bytes) {}

    // Must be called once before Next, or the header would come back as the first data line. It
    // goes through Read as well, so empty fields that a spreadsheet added after the last column
    // are dropped before the comparison.
    std::optional<Refusal> ReadHeader() {
        bool got = false;
        if (auto r = Read(&got))
            return r;
        if (!got || fields_.mid(0, header_.size()) != header_)
            return Refusal{QStringLiteral("%1: the header is not the one Zelmora writes.")
                               .arg(Where(file_.name, reader_.Line()))};
        return std::nullopt;
    }

    // The next data line into Fields(); *got false at the end.
    std::optional<Refusal> Next(bool* got) { return Read(got); }

    const QStringList& Fields() const { return fields_; }
    int Line() const { return reader_.Line(); }
    const QString& Name() const { return file_.name; }

private:
    std::optional<Refusal> Read(bool* got) {
        *got = reader_.Next(fields_);
        if (reader_.Failed())
            return Refusal{QStringLiteral("%1: %2.").arg(Where(file_.name, Line()), reader_.Why())};
        if (!*got)
            return std::nullopt;
        // Too few fields are refused, not padded: ParseLine addresses fields by column number and
        // counts on the full width.
        if (fields_.size() < header_.size())
            return Refusal{QStringLiteral("%1: %2 fields where the header has %3.")
                               .arg(Where(file_.name, Line()))
                               .arg(fields_.size())
                               .arg(header_.size())};
        // With 10 columns, a line of 12 fields passes only if fields 11 and 12 are empty. A value
        // there may mean that a stray comma has shifted the line, so it is refused and not cut
        // off. The message counts fields from 1.
        for (qsizetype i = header_.size(); i < fields_.size(); ++i) {
            if (!fields_[i].isEmpty())
                return Refusal{QStringLiteral("%1: field %2 holds '%3' after the last column, "
                                              "%4, where Zelmora writes nothing.")
                                   .arg(Where(file_.name, Line()))
                                   .arg(i + 1)
                                   .arg(fields_[i], header_.last())};
        }
        fields_.resize(header_.size());
        return std::nullopt;
    }

    const CsvFile& file_;
    const QStringList& header_;
    CsvReader reader_;
    QStringList fields_;
};

// Reads the date of a line; nullopt with no refusal for a line without a date.
std::optional<Refusal> LineDate(const DataLines& lines, std::optional<QDate>* date,
                                std::map<QDate, int>& seen) {
    const QString& text = lines.Fields().front();
    *date = std::nullopt;
    if (text.isEmpty())
        return std::nullopt;
    QString why;
    const std::optional<QDate> d = ParseDateText(text, &why);
    if (!d)
        return Refusal{
            QStringLiteral("%1: Date '%2' %3.").arg(Where(lines.Name(), lines.Line()), text, why)};
    // The key is the parsed day, not its text, so 9/5/2024 and 09/05/2024 count as the same day.
    // The mapped line number is that of the first occurrence, for the message.
    const auto [at, added] = seen.emplace(*d, lines.Line());
    if (!added)
        return Refusal{QStringLiteral("%1: Date '%2' is on line %3 already; Zelmora writes each "
                                      "day once.")
                           .arg(Where(lines.Name(), lines.Line()), text)
                           .arg(at->second)};
    *date = d;
    return std::nullopt;
}

std::optional<Refusal> WalkStrength(const CsvFile& first, const CsvFile& second, bool upper,
                                    const Visitor& visit, int* skipped) {
    // An empty first file means no days, and this test has to come before the look at the second
    // file, which LoadAll does not load in that case.
    if (first.bytes.isEmpty())
        return std::nullopt;
    const QStringList header = StrengthHeader();
    DataLines a(first, header);
    DataLines b(second, header);
    if (second.bytes.isEmpty())
        return Refusal{QStringLiteral("%1 is empty where %2 has days: they are not of one export.")
                           .arg(second.name, first.name)};
    if (auto r = a.ReadHeader())
        return r;
    if (auto r = b.ReadHeader())
        return r;
    std::map<QDate, int> seen;
    for (;;) {
        bool gotA = false;
        bool gotB = false;
        if (auto r = a.Next(&gotA))
            return r;
        if (auto r = b.Next(&gotB))
            return r;
        // Lines are paired by position, not looked up by date, so both files must end together.
        // The message points at the line that has no partner.
        if (gotA != gotB) {
            const DataLines& longer = gotA ? a : b;
            const DataLines& shorter = gotA ? b : a;
            return Refusal{QStringLiteral("%1: %2 has no line for this day: they are not of one "
                                          "export.")
                               .arg(Where(longer.Name(), longer.Line()), shorter.Name())};
        }
        if (!gotA)
            return std::nullopt;
        // The date and the workout come in both files.
        for (int f = 0; f < 5; ++f) {
            // Texts are compared, not values: 80 in one file and 80.00 in the other would count as
            // different. Since the dates agree after this, only the first file's date is parsed
            // below.
            if (a.Fields()[f] != b.Fields()[f])
                return Refusal{QStringLiteral("%1: the %2 is not the one of %3, line %4.")
                                   .arg(Where(b.Name(), b.Line()), header[f], a.Name())
                                   .arg(a.Line())};
        }
        std::optional<QDate> date;
        if (auto r = LineDate(a, &date, seen))
            return r;
        // Neither line of the pair is parsed further, so a bad value in it refuses nothing, and
        // the pair counts as one skipped line.
        if (!date) {
            ++*skipped;
            continue;
        }
        DayPatch pa;
        DayPatch pb;
        // Each file can hold columns for both records, so ParseLine runs four times per day, and
        // each run picks the columns of one source. Both files add to the same two patches, which
        // must be complete before the first visit.
        for (const DataLines* lines : {&a, &b}) {
            const std::vector<CsvColumn>& columns = StrengthColumns(lines == &b);
            for (auto [source, patch] :
                 {std::pair{CsvSource::StrengthA, &pa}, std::pair{CsvSource::StrengthB, &pb}}) {
                if (auto r = ParseLine(FileKind::Strength, lines->Name(), lines->Line(), header,
                                       lines->Fields(), columns, source, *patch))
                    return r;
            }
        }
        // Both records of the day, as the pages make them, even when one has nothing.
        if (auto r =
                visit({upper ? UserDb::UpperA : UserDb::LowerA, *date, &pa, a.Name(), a.Line()}))
            return r;
        // The patches live only for this turn of the loop, so a visitor must not keep the pointer.
        // Both visits name the first file's line, whichever file a value came from.
        if (auto r =
                visit({upper ? UserDb::UpperB : UserDb::LowerB, *date, &pb, a.Name(), a.Line()}))
            return r;
    }
}

// The file must not be empty, as ReadHeader would refuse it for its missing header; WalkAll checks
// that first.
std::optional<Refusal> WalkSingle(const CsvFile& file, FileKind kind, const Visitor& visit,
                                  int* skipped) {
    const bool food = kind == FileKind::Food;
    const QStringList header = food ? FoodHeader() : AerobicHeader();
    const std::vector<CsvColumn>& columns = food ? FoodColumns() : AerobicColumns();
    DataLines lines(file, header);
    if (auto r = lines.ReadHeader())
        return r;
    std::map<QDate, int> seen;
    for (;;) {
        bool got = false;
        if (auto r = lines.Next(&got))
            return r;
        if (!got)
            return std::nullopt;
        std::optional<QDate> date;
        if (auto r = LineDate(lines, &date, seen))
            return r;
        if (!date) {
            ++*skipped;
            continue;
        }
        DayPatch patch;
        if (auto r = ParseLine(kind, file.name, lines.Line(), header, lines.Fields(), columns,
                               CsvSource::Record, patch))
            return r;
        if (auto r = visit(
                {food ? UserDb::Food : UserDb::Aerobic, *date, &patch, file.name, lines.Line()}))
            return r;
    }
}

}  // namespace

// Starts with the four files that must exist, because whether a second strength file is wanted
// depends on the bytes of its first. Files that are not wanted keep an empty name and no bytes if
// files came in fresh.
std::optional<Refusal> LoadAll(const QString& dir, Files& files) {
    const std::pair<const QString*, CsvFile*> firsts[] = {{&kCsvUpper, &files.upper},
                                                          {&kCsvLower, &files.lower},
                                                          {&kCsvAerobic, &files.aerobic},
                                                          {&kCsvFood, &files.food}};
    for (const auto& [name, file] : firsts) {
        if (auto r = LoadFile(dir, *name, *file))
            return r;
    }
    // The second file of a body part without days is left from an earlier export.
    if (!files.upper.bytes.isEmpty())
        if (auto r = LoadFile(dir, kCsvUpper2, files.upper2))
            return r;
    if (!files.lower.bytes.isEmpty())
        if (auto r = LoadFile(dir, kCsvLower2, files.lower2))
            return r;
    return std::nullopt;
}

// The count is reset here and then summed over all files, and the dates seen are local to each
// walk, so the same Files can be walked again with the same result. After a refusal the count
// covers only the lines up to it.
std::optional<Refusal> WalkAll(const Files& files, const Visitor& visit, int* skipped) {
    *skipped = 0;
    if (auto r = WalkStrength(files.upper, files.upper2, true, visit, skipped))
        return r;
    if (auto r = WalkStrength(files.lower, files.lower2, false, visit, skipped))
        return r;
    if (!files.aerobic.bytes.isEmpty())
        if (auto r = WalkSingle(files.aerobic, FileKind::Aerobic, visit, skipped))
            return r;
    if (!files.food.bytes.isEmpty())
        if (auto r = WalkSingle(files.food, FileKind::Food, visit, skipped))
            return r;
    return std::nullopt;
}

}  // namespace zel::csvimport
