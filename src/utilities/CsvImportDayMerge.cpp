/*
 * Merges what one CSV line holds into a stored day's record, in place. Sets go first, then the
 * plain fields, then the meals, which are lifted out of their slots, matched by time with the
 * line's and written back from slot 1. A refusal comes from the meal count alone, when sets and
 * fields have already changed, so the record must then be dropped.
 */
#include "utilities/CsvImportDayMerge.h"

#include <QTime>
#include <algorithm>
#include <vector>

#include "daily/FoodRecords.h"
#include "store/DayKey.h"
#include "strength/StrengthRecords.h"

namespace zel::csvimport {

namespace {

// The time alone decides whether a slot is a meal; without one it is a gap. Missing items read as
// empty, and a value that gives no time of day as 0:00.
std::optional<Meal> StoredMeal(const StoreRecord& day, int slot) {
    const std::optional<FileTime> time = day.FileTimeAt(MealTimeIdent(slot));
    if (!time)
        return std::nullopt;
    const auto item = [&](int k) { return day.TextAt(MealItemIdent(slot, k)).value_or(QString()); };
    return Meal{TimeOfDayFromValue(*time).value_or(QTime(0, 0)), item(0), item(1), item(2),
                item(3)};
}

}  // namespace

std::optional<Refusal> MergeDay(const DayPatch& patch, StoreRecord& day, bool* mealsInOrder) {
    *mealsInOrder = true;
    // Must run before the line's props are added, or it would take the new values out again.
    for (std::uint16_t set : patch.sets) {
        for (int f = 0; f < kFieldsPerSet; ++f)
            day.RemoveProp(static_cast<std::uint16_t>(set + f));
    }
    for (const StoreProperty& p : patch.props.Props())
        day.AddProp(p);
    if (patch.meals.empty())
        return std::nullopt;
    // Each meal of the line takes the place of the first stored one at its time not yet taken.
    std::vector<Meal> meals;
    // Pairs meals one to one: with two at 12:00 in the line and one stored, the first replaces it
    // and the second is appended.
    std::vector<bool> taken(patch.meals.size(), false);
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        std::optional<Meal> stored = StoredMeal(day, slot);
        if (!stored)
            continue;  // a gap: the meals after it still count
        for (std::size_t k = 0; k < patch.meals.size(); ++k) {
            if (!taken[k] && patch.meals[k].time == stored->time) {
                taken[k] = true;
                stored = patch.meals[k];
                break;
            }
        }
        meals.push_back(*stored);
    }
    for (std::size_t k = 0; k < patch.meals.size(); ++k) {
        if (!taken[k])
            meals.push_back(patch.meals[k]);
    }
    // With 14 stored, 3 in the line and one time in common, 14 + 2 = 16 meals are refused.
    if (meals.size() > static_cast<std::size_t>(kMaxMeals))
        return Refusal{QStringLiteral("would have %1 meals with those stored for that day, where "
                                      "a day holds at most %2")
                           .arg(meals.size())
                           .arg(kMaxMeals)};
    // Clears every slot first, since stored gaps close up: meals from slots 1 and 3 go back to 1
    // and 2, and slot 3 would otherwise keep a duplicate.
    for (int slot = 1; slot <= kMaxMeals; ++slot) {
        day.RemoveProp(MealTimeIdent(slot));
        for (int item = 0; item < 4; ++item)
            day.RemoveProp(MealItemIdent(slot, item));
    }
    for (std::size_t k = 0; k < meals.size(); ++k) {
        const int slot = static_cast<int>(k) + 1;
        const Meal& m = meals[k];
        day.AddProp(StoreProperty::MakeFileTime(MealTimeIdent(slot),
                                                TimeOfDayValue(m.time.hour(), m.time.minute())));
        const QString* items[] = {&m.protein, &m.carbohydrate, &m.vegetable, &m.other};
        for (int item = 0; item < 4; ++item)
            day.AddProp(StoreProperty::MakeText(MealItemIdent(slot, item), *items[item]));
    }
    *mealsInOrder = std::is_sorted(meals.begin(), meals.end(),
                                   [](const Meal& a, const Meal& b) { return a.time < b.time; });
    return std::nullopt;
}

}  // namespace zel::csvimport
