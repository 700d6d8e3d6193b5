// libFuzzer target: the CSV import's reader on any bytes. The bytes are either refused with a
// line and a reason, or their lines, written again as the export writes lines, read back the same.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "utilities/CsvExport.h"
#include "utilities/CsvReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<QStringList> lines;
    int bad = 0;
    QString why;
    if (!zel::ReadCsvLines(bytes, &lines, &bad, &why)) {
        if (why.isEmpty() || bad < 1)
            std::abort();
        return 0;
    }
    QByteArray again;
    for (const QStringList& line : lines) {
        if (line.isEmpty() || line.size() > zel::CsvReader::kMaxFields)
            std::abort();
        again += zel::CsvLine(line, false);
    }
    std::vector<QStringList> linesAgain;
    if (!zel::ReadCsvLines(again, &linesAgain, &bad, &why) || linesAgain != lines)
        std::abort();
    return 0;
}
