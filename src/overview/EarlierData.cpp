#include "overview/EarlierData.h"

#include <array>

#include "store/CurrentUser.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"

namespace zel {

bool HasVersion1Data(RecordStore& store) {
    return StoreDatabase::Exists(store, QStringLiteral("ZelUpperBody"));
}

namespace {

// A set's base ident 106 + 5n; below this it belongs to groups 1 and 2 (database A).
constexpr std::uint16_t kFirstSetBase = 106;
constexpr int kSetBases = 112;
constexpr std::uint16_t kFirstBaseOfB = 262;

constexpr std::array<std::uint16_t, 6> kHeaderIdents = {
    kIdNotes, kIdStartHour, kIdStartMinute, kIdElapsedMinutes, kIdElapsedSeconds, kIdCompleted,
};

void CopyIfPresent(const StoreRecord& from, std::uint16_t ident, StoreRecord& to) {
    if (const StoreProperty* p = from.FindProp(ident))
        to.AddProp(*p);
}

// The converted record of the day goes into the destination's record of that day when there is
// one, so that no day ever has two records; otherwise it is added.
bool MergeInto(StoreDatabase& db, const StoreRecord& record) {
    if (const StoreProperty* key = record.FindProp(kDayKeyIdent)) {
        if (key->Kind() == PropKind::FileTime && db.SeekEqual(*key))
            return db.WriteCurrent(record);
    }
    return db.AddRecord(record);
}

bool DeleteSeed(StoreDatabase& db) {
    if (!db.SeekEqual(StoreProperty::MakeFileTime(kDayKeyIdent, SeedDayKey())))
        return true;
    return db.DeleteCurrent();
}

// Nothing of either region is converted when one fails: the message says so for both.
const QString kMsgNotConverted =
    QStringLiteral("The earlier strength data could not be converted and is kept as it was.  ");

enum class RegionResult { Converted, Empty, Failed };

RegionResult ConvertRegion(RecordStore& store, const CurrentUser& user, BodyRegion region,
                           const ConversionHooks& hooks) {
    const QString& sourceName = region == BodyRegion::Upper ? kEarlierUpperBody : kEarlierLowerBody;
    auto fail = [&](const QString& error) {
        hooks.showMessage(kMsgNotConverted + error);
        return RegionResult::Failed;
    };

    if (!StoreDatabase::Exists(store, sourceName))
        return RegionResult::Empty;
    StoreTransaction transaction(store);
    StrengthRecords destinations(store, user, region);
    if (!destinations.EnsureDatabases())
        return fail(destinations.LastError());

    StoreDatabase source(store);
    StoreDatabase a(store);
    StoreDatabase b(store);
    if (!source.Open(sourceName))
        return fail(source.LastError());
    if (source.RecordCount() == 0)
        return RegionResult::Empty;
    if (!a.Open(destinations.DatabaseA()))
        return fail(a.LastError());
    if (!b.Open(destinations.DatabaseB()))
        return fail(b.LastError());

    // The whole source is walked, the seed record skipped by its key: records without a day
    // key sort before the seed and are converted too.
    const FileTime seed = SeedDayKey();
    bool seedsRemoved = false;
    source.SetAutoAdvance(true);
    if (!source.SeekFirst() && !source.LastError().isEmpty())
        return fail(source.LastError());
    while (!source.AtEnd()) {
        StoreRecord in;
        if (!source.ReadCurrent(in))
            return fail(source.LastError());
        const StoreProperty* key = in.FindProp(kDayKeyIdent);
        if (key && key->Kind() == PropKind::FileTime && key->FileTimeValue() == seed)
            continue;

        StoreRecord outA;
        StoreRecord outB;
        if (key) {
            outA.AddProp(*key);
            outB.AddProp(*key);
        } else {
            hooks.showMessage(kMsgNullFileTime);
        }
        for (std::uint16_t ident : kHeaderIdents)
            CopyIfPresent(in, ident, outA);
        for (int n = 0; n < kSetBases; ++n) {
            const auto g = static_cast<std::uint16_t>(kFirstSetBase + 5 * n);
            if (!in.FindProp(g))
                continue;  // a set is taken only with its exercise
            StoreRecord& out = g < kFirstBaseOfB ? outA : outB;
            for (int k = 0; k < kFieldsPerSet; ++k)
                CopyIfPresent(in, static_cast<std::uint16_t>(g + k), out);
        }

        if (!seedsRemoved) {
            if (!DeleteSeed(a))
                return fail(a.LastError());
            if (!DeleteSeed(b))
                return fail(b.LastError());
            seedsRemoved = true;
        }
        if (!MergeInto(a, outA))
            return fail(a.LastError());
        if (!MergeInto(b, outB))
            return fail(b.LastError());
    }
    if (!source.DeleteDatabase())
        return fail(source.LastError());
    a.Close();
    b.Close();
    if (!transaction.Commit())
        return fail(store.LastError());
    return RegionResult::Converted;
}

}  // namespace

ConversionOutcome ConvertEarlierData(RecordStore& store, const CurrentUser& user,
                                     const ConversionHooks& given) {
    ConversionHooks hooks = given;
    if (!hooks.showMessage)
        hooks.showMessage = [](const QString&) {};
    hooks.showMessage(kMsgImportingEarlier);
    // Both regions commit together: the next start looks for Zel2UpperBody only, so a lower
    // body that failed after the upper body went would never be converted.
    StoreTransaction transaction(store);
    bool stoppedEmpty = false;
    for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
        const RegionResult result = ConvertRegion(store, user, region, hooks);
        if (result == RegionResult::Failed)
            return ConversionOutcome::Failed;
        if (result == RegionResult::Empty) {
            stoppedEmpty = true;
            break;
        }
    }
    if (!transaction.Commit()) {
        hooks.showMessage(kMsgNotConverted + store.LastError());
        return ConversionOutcome::Failed;
    }
    if (stoppedEmpty)
        return ConversionOutcome::StoppedEmpty;
    if (hooks.refreshAllPages)
        hooks.refreshAllPages();
    hooks.showMessage(kMsgFinishedImporting);
    return ConversionOutcome::Finished;
}

}  // namespace zel
