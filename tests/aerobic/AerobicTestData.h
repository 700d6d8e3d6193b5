// Small builders for aerobic tests: distinct exercises, day records read back raw and checked
// slot by slot against the layout.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "aerobic/AerobicRecords.h"
#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"

namespace zel::test {

// An exercise whose every field tells it apart from one built with another tag (1..9).
inline AerobicExercise TaggedExercise(int tag, const QDate& day) {
    AerobicExercise e;
    e.name = QStringLiteral("Exercise %1").arg(tag);
    for (int m = 0; m < kRatingMinutes; ++m)
        e.ratings[m] = static_cast<std::uint16_t>((tag + m) % 11);
    e.distance = tag + 0.5;
    e.heartRate = static_cast<std::uint16_t>(100 + tag);
    e.course = QStringLiteral("Course %1").arg(tag);
    e.start = WallClock(day, QTime(6 + tag, tag));
    e.end = e.start.addSecs(60 * (10 + tag));
    e.elapsed = QTime(0, 10 + tag, tag);
    e.completed = tag % 2;
    e.notes = QStringLiteral("Notes %1").arg(tag);
    return e;
}

// The kind every slot property is stored with.
inline PropKind SlotKind(int slot, std::uint16_t ident) {
    const SlotIdents& s = *FindSlotIdents(slot);
    if (ident == s.name || ident == s.course || ident == s.notes)
        return PropKind::Text;
    if (ident == s.distance)
        return PropKind::Double;
    if (ident == s.completed)
        return PropKind::Int32;
    return PropKind::UInt16;
}

// The slot's properties of a record, as (field index, property) with the slot's identifiers
// replaced by field indices, so that two slots can be compared.
inline std::vector<std::pair<int, StoreProperty>> SlotContents(const StoreRecord& r, int slot) {
    std::vector<std::pair<int, StoreProperty>> out;
    const auto idents = SlotPropertyIdents(slot);
    for (int i = 0; i < 30; ++i) {
        if (const StoreProperty* p = r.FindProp(idents[i]))
            out.emplace_back(i, *p);
    }
    return out;
}

// The slot is either absent or all thirty properties with their kinds.
inline void ExpectWholeOrAbsent(const StoreRecord& r, int slot) {
    const auto contents = SlotContents(r, slot);
    if (contents.empty())
        return;
    EXPECT_EQ(contents.size(), 30u) << "slot " << slot;
    for (const auto& [field, prop] : contents)
        EXPECT_EQ(prop.Kind(), SlotKind(slot, prop.Ident())) << "ident " << prop.Ident();
}

}  // namespace zel::test
