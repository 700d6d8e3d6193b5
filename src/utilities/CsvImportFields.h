// The fields of one line of an exported CSV file read into the props of a day: each value as
// the export writes it or a spreadsheet saves it again, and only where a page could enter it.
// Internal to the CSV import.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "daily/FoodRecords.h"
#include "store/StoreRecord.h"
#include "utilities/CsvExport.h"

namespace zel::csvimport {

// Why a file is not imported, in words for the user.
struct Refusal {
    QString text;
};

// "file, line n": where a refusal points.
QString Where(const QString& file, int line);

enum class FileKind { Strength, Aerobic, Food };

// A date of month/day/year that a date picker takes and that is not the seed's day; the reason
// in *why when it is refused.
std::optional<QDate> ParseDateText(const QString& text, QString* why);

// What one line holds for one record of a day.
struct DayPatch {
    StoreRecord props;
    std::vector<std::uint16_t> sets;  // the sets the line holds, by their exercise's ident
    std::vector<Meal> meals;
};

// The columns of one line that go to `only`. A set the line holds gets its texts even when
// empty, and so does a used aerobic exercise, so that the pages find them.
std::optional<Refusal> ParseLine(FileKind kind, const QString& file, int line,
                                 const QStringList& header, const QStringList& fields,
                                 const std::vector<CsvColumn>& columns, CsvSource only,
                                 DayPatch& patch);

}  // namespace zel::csvimport
