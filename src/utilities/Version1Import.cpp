/*
 * Copies the days of the version-1 databases into the current user's databases and then removes
 * the old ones. What goes where is held in tables of rules, one table for each pass; Apply carries
 * out one rule, ConvertRecord a whole table for one record, and RunLoop does this for each day of
 * one source. Each pass has its own transaction, so a later failure leaves the earlier passes in
 * place. The sources are deleted only after the last pass, because both strength databases are
 * read twice and a stopped import has to find them again.
 */
#include "utilities/Version1Import.h"

#include <optional>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "utilities/UtilityHost.h"

namespace zel {

namespace {

using K = PropKind;
// As a rule's source it means that version 1 has no such value: Apply then writes the default.
constexpr std::uint16_t kNone = 0;

// Version-1 identifiers: the strength and aerobic header and the daily record.
constexpr std::uint16_t kV1Notes = 132;
constexpr std::uint16_t kV1AerobicExercise = 601;
// Minutes count from 1, so the first rating is at 602 and 601 itself stays the exercise name.
constexpr std::uint16_t kV1RatingBase = 601;  // minute n at 601 + n
constexpr std::uint16_t kV1Distance = 622;
constexpr std::uint16_t kV1Water = 701;
constexpr std::uint16_t kV1Weight = 702;
constexpr std::uint16_t kV1BodyFat = 703;
constexpr int kV1StrengthGroups = 5;
constexpr int kV1SetsPerGroup = 6;
constexpr int kV1Meals = 15;

// Version-1 group g (base 100 g): sets 1 to 5 share the exercise at base + 6 and have their
// numbers at base + 7 + 4k ..., set 6 has its own exercise at base + 27.
std::uint16_t V1SetIdent(int group, int set, SetField field) {
    // Relies on the numbering of SetField, with the exercise as 0 and the four numbers as 1 to 4.
    // In group 2, field 1 of set 3 is at 200 + 7 + 8 + 1 - 1 = 215. Sets 1 to 5 fill 207 to 226,
    // and set 6 follows at 227.
    const int base = 100 * group;
    if (set == kV1SetsPerGroup)
        return static_cast<std::uint16_t>(base + 27 + static_cast<int>(field));
    if (field == SetField::Exercise)
        return static_cast<std::uint16_t>(base + 6);
    return static_cast<std::uint16_t>(base + 7 + 4 * (set - 1) + static_cast<int>(field) - 1);
}
std::uint16_t V1MealTime(int m) {  // m = 0..14
    // Each meal takes six identifiers: the first meal has its time at 710 and its items at 712 to
    // 715, the second its time at 716, the last its time at 794 and its items at 796 to 799.
    return static_cast<std::uint16_t>(710 + 6 * m);
}
std::uint16_t V1MealItem(int m, int item) {
    return static_cast<std::uint16_t>(712 + 6 * m + item);
}

// The header of a workout (strength database A and aerobic slot 1 share it).
void AddHeaderRules(std::vector<ImportRule>& r) {
    r.push_back({kIdStartHour, K::UInt16, kIdStartHour, K::UInt16, Convert::Same, Written::Always});
    r.push_back(
        {kIdStartMinute, K::UInt16, kIdStartMinute, K::UInt16, Convert::Same, Written::Always});
    // Has no source, so each converted workout gets 0 seconds.
    r.push_back({kIdElapsedSeconds, K::UInt16, kNone, K::UInt16, Convert::Same, Written::Always});
    r.push_back({kIdElapsedMinutes, K::UInt16, kIdElapsedMinutes, K::UInt16, Convert::Same,
                 Written::Always});
    r.push_back({kIdCompleted, K::Int32, kIdCompleted, K::Int32, Convert::Same, Written::Always});
    // The last value is the text written when the old record has no notes.
    r.push_back({kIdNotes, K::Text, kV1Notes, K::Text, Convert::Same, Written::Always,
                 kImportNotesDefault});
}

// Today's sets 1 to 6 of a group from version-1 sets 1 to 6; sets 7 to 12 are not written.
void AddGroupRules(std::vector<ImportRule>& r, int group) {
    for (int set = 1; set <= kV1SetsPerGroup; ++set) {
        const auto to = [&](SetField f) { return SetFieldIdent(group, set, f); };
        const auto from = [&](SetField f) { return V1SetIdent(group, set, f); };
        // For sets 1 to 5 the source is the same identifier, so one old exercise name is copied
        // into five sets. IfPresent leaves a set that was not recorded without properties instead
        // of filling it with zeros.
        r.push_back({to(SetField::Exercise), K::Text, from(SetField::Exercise), K::Text,
                     Convert::Same, Written::IfPresent});
        // Reps and rest were numbers and are text now: 12 becomes "12".
        r.push_back({to(SetField::Reps), K::Text, from(SetField::Reps), K::UInt16,
                     Convert::DecimalText, Written::IfPresent});
        // The weight changes its kind but not its value: 135 becomes 135.0.
        r.push_back({to(SetField::Weight), K::Double, from(SetField::Weight), K::UInt16,
                     Convert::ToDouble, Written::IfPresent});
        r.push_back({to(SetField::Rest), K::Text, from(SetField::Rest), K::UInt16,
                     Convert::DecimalText, Written::IfPresent});
        r.push_back({to(SetField::Intensity), K::UInt16, from(SetField::Intensity), K::UInt16,
                     Convert::Same, Written::IfPresent});
    }
}

std::vector<ImportRule> BuildRules(ImportPass pass) {
    std::vector<ImportRule> r;
    switch (pass) {
        case ImportPass::StrengthA:
            AddHeaderRules(r);
            // Both strength passes go through the same five groups and ask GroupInDatabaseA the
            // opposite way, so each group lands in exactly one of the two databases.
            for (int group = 1; group <= kV1StrengthGroups; ++group) {
                if (GroupInDatabaseA(group))
                    AddGroupRules(r, group);
            }
            break;
        // No header rules here: the workout's times and notes are written by the StrengthA pass
        // alone.
        case ImportPass::StrengthB:
            for (int group = 1; group <= kV1StrengthGroups; ++group) {
                if (!GroupInDatabaseA(group))
                    AddGroupRules(r, group);
            }
            break;
        case ImportPass::Aerobic: {
            // An old aerobic record holds a single exercise, which goes into slot 1. The other
            // slots are not written.
            const SlotIdents& s = *FindSlotIdents(1);
            AddHeaderRules(r);
            r.push_back(
                {s.distance, K::Double, kV1Distance, K::Double, Convert::Same, Written::Always});
            // A minute without a rating is written as 0, not left out.
            for (int minute = 1; minute <= kRatingMinutes; ++minute) {
                r.push_back({s.Rating(minute), K::UInt16,
                             static_cast<std::uint16_t>(kV1RatingBase + minute), K::UInt16,
                             Convert::Same, Written::Always});
            }
            r.push_back(
                {s.name, K::Text, kV1AerobicExercise, K::Text, Convert::Same, Written::IfPresent});
            break;
        }
        case ImportPass::Food:
            r.push_back({kIdNotes, K::Text, kV1Notes, K::Text, Convert::Same, Written::Always,
                         kImportNotesDefault});
            r.push_back({InfoOf(Measure::Water).ident, K::UInt16, kV1Water, K::UInt16,
                         Convert::Same, Written::Always});
            r.push_back({InfoOf(Measure::Weight).ident, K::UInt16, kV1Weight, K::UInt16,
                         Convert::Same, Written::Always});
            r.push_back({InfoOf(Measure::BodyFat).ident, K::Double, kV1BodyFat, K::Double,
                         Convert::Same, Written::Always});
            // m counts from 0 on the version-1 side and from 1 on today's side: m = 2 reads the
            // time at 722 and writes that of meal 3.
            for (int m = 0; m < kV1Meals; ++m) {
                r.push_back({MealTimeIdent(m + 1), K::FileTime, V1MealTime(m), K::FileTime,
                             Convert::Same, Written::IfPresent});
                // The items are written even when absent, then with the rule's default text, while
                // a meal without a time gets no time property.
                for (int item = 0; item < 4; ++item) {
                    r.push_back({MealItemIdent(m + 1, item), K::Text, V1MealItem(m, item), K::Text,
                                 Convert::Same, Written::Always});
                }
            }
            break;
    }
    return r;
}

// Gives the property one rule produces, or nothing when the source is absent and the rule says
// IfPresent. A rule that is always written falls back to zero or to its own text.
std::optional<StoreProperty> Apply(const StoreRecord& source, const ImportRule& rule) {
    const StoreProperty* from = rule.source == kNone ? nullptr : source.FindProp(rule.source);
    // A property of another kind counts as absent, so the typed reads below meet only the kind the
    // rule names.
    if (from && from->Kind() != rule.sourceKind)
        from = nullptr;
    if (!from) {
        if (rule.written == Written::IfPresent)
            return std::nullopt;
        switch (rule.kind) {
            case K::UInt16:
                return StoreProperty::MakeUInt16(rule.target, 0);
            case K::Int32:
                return StoreProperty::MakeInt32(rule.target, 0);
            case K::Double:
                return StoreProperty::MakeDouble(rule.target, 0.0);
            case K::Text:
                return StoreProperty::MakeText(rule.target, QString::fromLatin1(rule.text));
            case K::FileTime:
                return StoreProperty::MakeFileTime(rule.target, 0);
        }
        return std::nullopt;
    }
    // The two conversions read an unsigned 16-bit number, so a rule that uses them must name
    // UInt16 as its source kind.
    switch (rule.convert) {
        case Convert::DecimalText:
            return StoreProperty::MakeText(rule.target, QString::number(from->UInt16Value()));
        case Convert::ToDouble:
            return StoreProperty::MakeDouble(rule.target, from->UInt16Value());
        case Convert::Same:
            break;
    }
    // Same picks the read by the target's kind, so a rule with Same must have equal kinds on both
    // sides. A new rule that changes the kind needs a conversion of its own.
    switch (rule.kind) {
        case K::UInt16:
            return StoreProperty::MakeUInt16(rule.target, from->UInt16Value());
        case K::Int32:
            return StoreProperty::MakeInt32(rule.target, from->Int32Value());
        case K::Double:
            return StoreProperty::MakeDouble(rule.target, from->DoubleValue());
        case K::Text:
            return StoreProperty::MakeText(rule.target, from->TextValue());
        case K::FileTime:
            return StoreProperty::MakeFileTime(rule.target, from->FileTimeValue());
    }
    return std::nullopt;
}

struct Failure {
    QString status;
    QString message;  // empty: none
};

const QString kPriorNotFound = QStringLiteral("Prior Zelmora data was not found on your device");

// One pass from one source into one target, with the status shown meanwhile and what to report
// when either database is missing.
struct Loop {
    ImportPass pass;
    const char* source;
    UserDb target;
    const char* status;
    Failure sourceMissing;
    Failure targetMissing;
};

std::vector<Loop> Loops() {
    const Failure upperMissing{QStringLiteral("Upper Body db not found"), kPriorNotFound};
    const Failure lowerMissing{QStringLiteral("Lower Body db not found"), kPriorNotFound};
    const Failure strengthTarget{QStringLiteral("Error"),
                                 QStringLiteral("Error finding Zelmora database")};
    // The order in which the passes run. The two strength sources stand here twice, once for each
    // of today's databases that their groups are split between.
    return {
        {ImportPass::StrengthA, kVersion1Databases[0], UserDb::UpperA, "Importing Upper Body",
         upperMissing, strengthTarget},
        {ImportPass::StrengthA, kVersion1Databases[1], UserDb::LowerA, "Importing Lower Body",
         lowerMissing, strengthTarget},
        {ImportPass::StrengthB, kVersion1Databases[0], UserDb::UpperB, "Importing Upper Body",
         upperMissing, strengthTarget},
        {ImportPass::StrengthB, kVersion1Databases[1], UserDb::LowerB, "Importing Lower Body",
         lowerMissing, strengthTarget},
        {ImportPass::Aerobic,
         kVersion1Databases[2],
         UserDb::Aerobic,
         "Importing Aerobic",
         {QStringLiteral("Error"), QStringLiteral("Error finding old Aerobic database")},
         {QStringLiteral("Error"), QStringLiteral("Error finding Aerobic database")}},
        {ImportPass::Food,
         kVersion1Databases[3],
         UserDb::Food,
         "Importing Food",
         {QStringLiteral("Error"), QStringLiteral("Error finding old Food database")},
         {QStringLiteral("Error"), QStringLiteral("Error finding Food database")}},
    };
}

ImportOutcome Report(UtilityHost& host, const Failure& failure, ImportOutcome outcome) {
    host.SetStatus(failure.status);
    if (!failure.message.isEmpty())
        host.Message(failure.message);
    return outcome;
}

const Failure kStoreFailure{QStringLiteral("Error"), QStringLiteral("Data access error")};

// One version-1 database into one of the user's, in one transaction. Imported: go on.
ImportOutcome RunLoop(RecordStore& store, const CurrentUser& user, const Loop& loop,
                      UtilityHost& host) {
    const QString status = QString::fromLatin1(loop.status);
    host.SetStatus(status);
    const QString sourceName = QString::fromLatin1(loop.source);
    const QString targetName = user.DbName(loop.target);
    // A missing strength source is taken as no prior data at all. A missing aerobic or food source
    // stops the import as an error, since the strength passes before it have found their data.
    if (!StoreDatabase::Exists(store, sourceName))
        return Report(host, loop.sourceMissing,
                      loop.pass == ImportPass::StrengthA || loop.pass == ImportPass::StrengthB
                          ? ImportOutcome::NotFound
                          : ImportOutcome::Stopped);
    if (!StoreDatabase::Exists(store, targetName))
        return Report(host, loop.targetMissing, ImportOutcome::Stopped);
    StoreDatabase source(store);
    StoreDatabase target(store);
    if (!source.Open(sourceName) || !target.Open(targetName))
        return Report(host, kStoreFailure, ImportOutcome::Stopped);
    host.SetPos(0);
    // The range is the number of records and the step is 1, so with 40 records the bar is full
    // after the fortieth.
    host.SetRange(0, source.RecordCount());
    host.SetStep(1);
    // Nothing to convert: as good as converted, and it goes with the others at the end.
    if (source.RecordCount() == 0)
        return ImportOutcome::Imported;

    const std::vector<ImportRule>& rules = ImportRules(loop.pass);
    StoreTransaction transaction(store);
    // The loop has no SeekNext: reading a record moves the source on, so the continue below cannot
    // meet the same record again. The target is left without this, as it has to stay on the record
    // it found until that is written.
    source.SetAutoAdvance(true);
    source.SeekFirst();
    StoreRecord record;
    while (!source.AtEnd()) {
        if (!source.ReadCurrent(record))
            return Report(host, kStoreFailure, ImportOutcome::Stopped);
        // Done before the key is tested, so that skipped records move the bar as well.
        host.StepIt();
        host.SetStatus(status);
        const std::optional<FileTime> key = record.FileTimeAt(kDayKeyIdent);
        // A record without a day key, or with the seed's, is not a day the person entered.
        if (!key || *key == SeedDayKey())
            continue;
        const StoreProperty keyProp = StoreProperty::MakeFileTime(kDayKeyIdent, *key);
        // A day already in the target is written to instead of being added a second time, which
        // also lets a repeated import meet the days of an earlier one.
        if (!target.SeekEqual(keyProp)) {
            StoreRecord day;
            day.AddProp(keyProp);
            // The new record holds only its key. The second seek makes it the current one, which
            // WriteCurrent needs.
            if (!target.AddRecord(day) || !target.SeekEqual(keyProp))
                return Report(host, kStoreFailure, ImportOutcome::Stopped);
        }
        // The rule tables have no entry for the day key, so the record must have received it
        // before this point.
        if (!target.WriteCurrent(ConvertRecord(record, rules)))
            return Report(host, kStoreFailure, ImportOutcome::Stopped);
    }
    // Until here nothing of this pass is final: a return from inside the loop drops the days
    // already written in it.
    if (!transaction.Commit())
        return Report(host, kStoreFailure, ImportOutcome::Stopped);
    return ImportOutcome::Imported;
}

// ZelUpperBody first: while it stands, the start-up notice still shows and a rerun is possible.
bool DeleteVersion1Databases(RecordStore& store) {
    // One transaction for all the databases, so a refusal at one of them keeps the others too.
    StoreTransaction transaction(store);
    for (const char* name : kVersion1Databases) {
        const QString dbName = QString::fromLatin1(name);
        if (!StoreDatabase::Exists(store, dbName))
            continue;
        StoreDatabase db(store);
        if (!db.Open(dbName) || !db.DeleteDatabase())
            return false;
    }
    return transaction.Commit();
}

// True when no version-1 database that exists holds a day to convert (none, or only seeds).
// False also when the store refused a read: the import then runs and reports it.
bool NoVersion1Days(RecordStore& store) {
    for (const char* name : kVersion1Databases) {
        const QString dbName = QString::fromLatin1(name);
        if (!StoreDatabase::Exists(store, dbName))
            continue;
        StoreDatabase db(store);
        if (!db.Open(dbName))
            return false;
        StoreRecord record;
        // on carries the result of the seek, so an empty database ends the loop before a read is
        // tried.
        for (bool on = db.SeekFirst(); on && !db.AtEnd(); on = db.SeekNext()) {
            if (!db.ReadCurrent(record))
                return false;
            const std::optional<FileTime> key = record.FileTimeAt(kDayKeyIdent);
            // One real day is enough; the remaining records and databases need no look.
            if (key && *key != SeedDayKey())
                return false;
        }
    }
    // Also reached when none of the databases exists. ImportVersion1 therefore asks
    // HasVersion1Data first, and missing data goes on to RunLoop, which reports it as not found.
    return true;
}

}  // namespace

const std::vector<ImportRule>& ImportRules(ImportPass pass) {
    // Built once, on the first call. The order must follow the values of ImportPass, which serve
    // as the index below.
    static const std::array<std::vector<ImportRule>, 4> tables = {
        BuildRules(ImportPass::StrengthA), BuildRules(ImportPass::StrengthB),
        BuildRules(ImportPass::Aerobic), BuildRules(ImportPass::Food)};
    return tables[static_cast<int>(pass)];
}

// The result holds the properties in the order of the rules and takes nothing from the source that
// no rule names. For an empty source the StrengthA rules still give the six header properties, and
// no sets.
StoreRecord ConvertRecord(const StoreRecord& source, const std::vector<ImportRule>& rules) {
    StoreRecord out;
    for (const ImportRule& rule : rules) {
        if (std::optional<StoreProperty> prop = Apply(source, rule))
            out.AddProp(*prop);
    }
    return out;
}

ImportOutcome ImportVersion1(RecordStore& store, const CurrentUser& user, UtilityHost& host) {
    host.SetPos(0);
    host.SetStep(1);
    host.SetStatus(QStringLiteral("Importing..."));
    host.StepIt();
    // Empty version-1 databases would keep the start-up notice pointing here for good.
    if (HasVersion1Data(store) && NoVersion1Days(store)) {
        if (!DeleteVersion1Databases(store))
            return Report(host, kStoreFailure, ImportOutcome::Stopped);
        host.SetRange(0, 100);
        host.SetPos(100);
        host.SetStatus(QStringLiteral("No prior data to import"));
        host.Message(
            QStringLiteral("The prior Zelmora data on your device holds no entries, so "
                           "there was nothing to import.  It has been removed."));
        return ImportOutcome::Imported;
    }
    // The first pass that does not succeed ends the import, and it has already told the host why.
    // Passes before it stay committed and no source has been deleted, so the import can be run
    // again.
    for (const Loop& loop : Loops()) {
        const ImportOutcome outcome = RunLoop(store, user, loop, host);
        if (outcome != ImportOutcome::Imported)
            return outcome;
    }
    // Comes before the deletion, so the pages show the imported days even if the old databases
    // cannot be removed.
    host.ReloadPages();
    if (!DeleteVersion1Databases(store))
        return Report(host, kStoreFailure, ImportOutcome::Stopped);
    // The last pass left the range at its own record count. With a range of 0 to 12, SetPos(100)
    // would stop at 12, so the range is set first.
    host.SetRange(0, 100);
    host.SetPos(100);
    host.SetStatus(QStringLiteral("Data Successfully Imported"));
    host.Message(QStringLiteral("Data successfully imported!"));
    return ImportOutcome::Imported;
}

}  // namespace zel
