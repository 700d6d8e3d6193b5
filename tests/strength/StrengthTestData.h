// Small builders for strength tests: set groups from short tables, day records read back raw.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>

#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"
#include "support/QtPrinters.h"

namespace zel::test {

// The first sets of a group; the rest stay empty.
inline SetGroup Sets(std::initializer_list<StrengthSet> first) {
    SetGroup group;
    int i = 0;
    for (const StrengthSet& s : first)
        group[i++] = s;
    return group;
}

// The day's record of a database as stored, or nullopt.
inline std::optional<StoreRecord> ReadDayRecord(RecordStore& store, const QString& db,
                                                const QDate& day) {
    StoreDatabase d(store);
    if (!d.Open(db) || !d.SeekEqual(DayKeyProp(day)))
        return std::nullopt;
    StoreRecord r;
    if (!d.ReadCurrent(r))
        return std::nullopt;
    return r;
}

// The idents of a record.
inline std::vector<int> Idents(const StoreRecord& r) {
    std::vector<int> out;
    for (const StoreProperty& p : r.Props())
        out.push_back(p.Ident());
    return out;
}

inline std::vector<int> IdentRange(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

}  // namespace zel::test
