// The one-time conversion of strength data kept in the earlier layout: one database per body
// region (Zel2UpperBody, Zel2LowerBody, no user suffix) holding a day's header and all six set
// groups in one record. Each day goes into the current user's A record (header, groups 1 and 2)
// and B record (groups 3 to 6) of the region.
//
// The conversion is one store transaction: each region's converted records, the removal of the
// destinations' seed records and the deletion of its source commit together, and both regions
// commit together, so that a crash converts a day neither twice nor never (the next start looks
// for Zel2UpperBody alone). A converted day that the destination already has (the strength pages
// make today's record at start-up) is merged into that record: the converted properties replace
// those of the same ident, the others stay.
#pragma once

#include <QString>
#include <functional>

namespace zel {

class CurrentUser;
class RecordStore;

// Whether data of the program's first version is on this store (its ZelUpperBody exists): the
// start-up notice asks this, and the utilities' import brings the data in.
bool HasVersion1Data(RecordStore& store);

inline const QString kEarlierUpperBody = QStringLiteral("Zel2UpperBody");
inline const QString kEarlierLowerBody = QStringLiteral("Zel2LowerBody");

inline const QString kMsgImportingEarlier =
    QStringLiteral("Importing data from eariler version, click OK");
inline const QString kMsgNullFileTime = QStringLiteral("Null FileTime found");
inline const QString kMsgFinishedImporting = QStringLiteral("Finished importing");

enum class ConversionOutcome {
    Finished,      // both regions converted, pages refreshed, "Finished importing" shown
    StoppedEmpty,  // a source was missing or held no record: the walk ended there
    Failed,        // a record did not decode or the store refused; nothing is converted
};

struct ConversionHooks {
    std::function<void(const QString&)> showMessage;  // may be empty: the messages are dropped
    std::function<void()> refreshAllPages;            // may be empty
};

// Converts the earlier databases into the current user's strength databases (created when
// missing) and deletes them. Every message goes through hooks.showMessage, in order.
ConversionOutcome ConvertEarlierData(RecordStore& store, const CurrentUser& user,
                                     const ConversionHooks& hooks);

}  // namespace zel
