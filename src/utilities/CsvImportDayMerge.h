// A line of an exported CSV file merged into the day that is stored: the fields it holds
// replace the stored ones, a set it holds replaces that set whole, and its meals join the stored
// ones in time order. Internal to the CSV import.
#pragma once

#include <optional>

#include "store/StoreRecord.h"
#include "utilities/CsvImportFields.h"

namespace zel::csvimport {

// The stored day with the line in it. *mealsInOrder: false when the meals still need their sort.
// The refusal's text is only the reason: the caller names the line.
std::optional<Refusal> MergeDay(const DayPatch& patch, StoreRecord& day, bool* mealsInOrder);

}  // namespace zel::csvimport
