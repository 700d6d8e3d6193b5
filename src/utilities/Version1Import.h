// Import of the first version's data: its four databases (ZelUpperBody, ZelLowerBody,
// ZelAerobic, ZelFood, shared by all users) converted into the current user's day records of
// today's formats, merged into days that already exist, then deleted.
//
// The conversion is data: each pass has a table of rules (target property, source property,
// conversion, written always with a default or only if present). Each conversion loop runs in
// one transaction, so a crash leaves that loop undone and a rerun converts the same data again.
// The version-1 databases go only after all four loops ran to their end.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "overview/EarlierData.h"  // HasVersion1Data
#include "store/StoreProperty.h"

namespace zel {

class CurrentUser;
class RecordStore;
class StoreRecord;
class UtilityHost;

inline constexpr std::array<const char*, 4> kVersion1Databases = {"ZelUpperBody", "ZelLowerBody",
                                                                  "ZelAerobic", "ZelFood"};

// The notes written for a version-1 record without notes (a small n, unlike the pages').
inline constexpr const char* kImportNotesDefault = "<Click to add notes>";

enum class ImportPass { StrengthA, StrengthB, Aerobic, Food };

enum class Convert : std::uint8_t {
    Same,         // the value unchanged (kind of the target)
    DecimalText,  // a 16-bit value as "%d"
    ToDouble,     // a 16-bit value as a double
};
enum class Written : std::uint8_t { Always, IfPresent };

struct ImportRule {
    std::uint16_t target;
    PropKind kind;         // of the target
    std::uint16_t source;  // 0: none (always the default)
    PropKind sourceKind;   // a source of another kind counts as absent
    Convert convert;
    Written written;
    // The default of an Always rule: 0, 0.0 or this text.
    const char* text = "";
};

// The rules of one pass, in the order they are written.
const std::vector<ImportRule>& ImportRules(ImportPass pass);

// The properties a rule table gives for one version-1 record (its day key not included).
StoreRecord ConvertRecord(const StoreRecord& source, const std::vector<ImportRule>& rules);

enum class ImportOutcome {
    Imported,  // all four converted (an empty one converts nothing), the version-1 databases
               // deleted; or none held a day, and they were deleted, saying so
    NotFound,  // a version-1 database was missing: "Prior Zelmora data was not found ..."
    Stopped,   // a target database missing or a store failure
};

// The Import button: no confirmation. Reports on the host's status line, bar and messages.
ImportOutcome ImportVersion1(RecordStore& store, const CurrentUser& user, UtilityHost& host);

}  // namespace zel
