// Builds a store file holding years of daily records in the six day databases of one user, laid
// out as the record formats write them, for the benchmarks.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "store/StoreRecord.h"

namespace zel::bench {

// The folder of the generated stores: ZEL_BENCH_DIR, or zelmora-bench in the temporary folder;
// made when missing.
QString BenchDir();

// The six day databases of the default user.
QStringList UserDatabases();

// The strength A day record of date: the workout header (64, 102-105, 1132, 1133) and two full
// set groups of twelve sets (bases 106 and 206), 127 properties.
StoreRecord StrengthRecord(const QDate& date, int firstBase = 106);

// Writes a new store at path: every day from first to last in each of the six databases, after
// the seed record. False and *error when the file cannot be made.
bool GenerateUserStore(const QString& path, const QDate& first, const QDate& last, QString* error);

}  // namespace zel::bench
