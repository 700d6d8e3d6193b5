/*
 * Turns raw bytes into lists of decoded fields with one forward pass over the view. pos_ is the
 * cursor all the steps share: each successful Next starts at the first byte of a line and leaves
 * it on the first byte of the following one. A field is cut out as bytes first and decoded
 * afterwards as a whole, because the decoder keeps nothing between calls. An error goes through
 * Fail, which also ends the reading, so a caller loops on Next and asks Failed once at the end, as
 * ReadCsvLines does.
 */
#include "utilities/CsvReader.h"

namespace zel {

namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';
constexpr char kCr = '\r';
constexpr char kLf = '\n';

bool StartsWithUtf8Mark(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF");
}

bool IsLineEnd(char c) {
    return c == kCr || c == kLf;
}

// Stateless: a character cut off at a field's end is an error, not held for the next field.
// A mark at a field's start is a character of the field.
QStringDecoder DecoderFor(QByteArrayView bytes) {
    const auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    return QStringDecoder(
        StartsWithUtf8Mark(bytes) ? QStringConverter::Utf8 : QStringConverter::System, flags);
}

}  // namespace

CsvReader::CsvReader(QByteArrayView bytes) : bytes_(bytes), decoder_(DecoderFor(bytes)) {
    // The mark is stepped over here because the decoder would keep it as a character of the first
    // field, and a quote after it would no longer be the field's first byte.
    if (StartsWithUtf8Mark(bytes_))
        pos_ = 3;
}

bool CsvReader::Fail(const QString& why) {
    why_ = why;
    // With the cursor at the end, each later Next returns false at once and the first reason and
    // line number stay as they are.
    pos_ = bytes_.size();
    return false;
}

bool CsvReader::Decode(QByteArrayView bytes, QString& out) {
    // The decoding happens in this assignment, so hasError has to be asked after it. On failure
    // out has already been overwritten.
    out = decoder_(bytes);
    if (!decoder_.hasError())
        return true;
    return Fail(StartsWithUtf8Mark(bytes_)
                    ? QStringLiteral("a character is not UTF-8, which the file's first bytes "
                                     "announce")
                    : QStringLiteral("a character is not in the system's encoding"));
}

bool CsvReader::Next(QStringList& fields) {
    fields.clear();
    const qsizetype n = bytes_.size();
    const char* b = bytes_.data();
    // Empty lines: counted, passed over.
    for (;;) {
        if (pos_ >= n)
            return false;
        ++line_;
        if (!IsLineEnd(b[pos_]))
            break;
        // 13 10 is one line end. Taken as two, it would count an extra empty line and put later
        // line numbers off.
        pos_ += b[pos_] == kCr && pos_ + 1 < n && b[pos_ + 1] == kLf ? 2 : 1;
    }
    const auto noEnd = [this] {
        return Fail(
            QStringLiteral("the file ends inside this line, which has no line break at "
                           "its end: the file may be cut off"));
    };
    for (;;) {
        // Tested before a field is read: a line of exactly 1024 fields passes, and a comma after
        // the last of them fails.
        if (fields.size() >= kMaxFields)
            return Fail(QStringLiteral("the line has more than %1 fields").arg(kMaxFields));
        QString field;
        if (pos_ < n && b[pos_] == kQuote) {
            ++pos_;
            unquoted_.clear();
            for (;;) {
                const qsizetype quote = bytes_.indexOf(kQuote, pos_);
                if (quote < 0)
                    return Fail(QStringLiteral("a quote is not closed"));
                // Copies up to the next quote, then looks at the byte behind it. For "a""b" the
                // first round adds a and one quote, the second adds b and stops, which gives a"b.
                // Commas and line breaks are copied like other bytes.
                unquoted_.append(b + pos_, quote - pos_);
                pos_ = quote + 1;
                if (pos_ < n && b[pos_] == kQuote) {
                    unquoted_.append(kQuote);
                    ++pos_;
                    continue;
                }
                break;
            }
            if (!Decode(unquoted_, field))
                return false;
            if (pos_ >= n)
                return noEnd();
            if (b[pos_] != kComma && !IsLineEnd(b[pos_]))
                return Fail(QStringLiteral("a quote inside a field in quotes is not doubled"));
        } else {
            // The field may be empty: "a," before a line break gives two fields, the second one
            // empty.
            const qsizetype start = pos_;
            while (pos_ < n && b[pos_] != kComma && !IsLineEnd(b[pos_])) {
                if (b[pos_] == kQuote)
                    return Fail(QStringLiteral(
                        "a quote is inside a field that does not begin with one (a field with "
                        "quotes in it goes in quotes, each of its quotes doubled)"));
                ++pos_;
            }
            if (!Decode(bytes_.sliced(start, pos_ - start), field))
                return false;
            if (pos_ >= n)
                return noEnd();
        }
        fields << field;
        if (b[pos_] == kComma) {
            ++pos_;
            continue;
        }
        // Leaves the cursor behind the whole line end, where the next call expects a line to
        // start.
        pos_ += b[pos_] == kCr && pos_ + 1 < n && b[pos_ + 1] == kLf ? 2 : 1;
        return true;
    }
}

// On failure lines keeps the good lines before the bad one, without the fields already read from
// it. badLine and why are written only on failure.
bool ReadCsvLines(const QByteArray& bytes, std::vector<QStringList>* lines, int* badLine,
                  QString* why) {
    lines->clear();
    CsvReader reader(bytes);
    QStringList fields;
    while (reader.Next(fields))
        lines->push_back(fields);
    if (!reader.Failed())
        return true;
    *badLine = reader.Line();
    *why = reader.Why();
    return false;
}

}  // namespace zel
