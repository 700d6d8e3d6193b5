// libFuzzer target: the CSV import's reader on any bytes. The bytes are either refused, or they
// are exactly what the export's line writer makes of the lines read.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<zel::CsvLineRead> lines;
    int bad = 0;
    QString why;
    if (!zel::ReadCsvLines(bytes, &lines, &bad, &why)) {
        if (why.isEmpty() || bad < 1)
            std::abort();
        return 0;
    }
    QByteArray again;
    for (const zel::CsvLineRead& line : lines)
        again += zel::CsvLine(line.fields, line.extra);
    if (again != bytes)
        std::abort();
    return 0;
}
