// The six files of a CSV export as the import reads them: each loaded whole, its header checked,
// and its lines walked day by day, each day handed to a visitor with what the line holds.
// Internal to the CSV import.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "store/CurrentUser.h"
#include "utilities/CsvImportFields.h"

namespace zel::csvimport {

// One of the six files, read whole (at most kCsvMaxFileBytes).
struct CsvFile {
    QString name;
    QByteArray bytes;
};

struct Files {
    CsvFile upper, upper2, lower, lower2, aerobic, food;
};

// One day of one user database, as a line gives it.
struct DayVisit {
    UserDb db;
    QDate date;
    const DayPatch* patch;
    QString file;
    int line;
};
using Visitor = std::function<std::optional<Refusal>(const DayVisit&)>;

// Reads the files of dir into files. The second file of a body part without days is left from
// an earlier export and is not read.
std::optional<Refusal> LoadAll(const QString& dir, Files& files);

// Walks every day of the files, strength first, and hands it to visit. A line without a date is
// not visited but counted in *skipped. The first refusal, of a line or of visit, ends the walk.
std::optional<Refusal> WalkAll(const Files& files, const Visitor& visit, int* skipped);

}  // namespace zel::csvimport
