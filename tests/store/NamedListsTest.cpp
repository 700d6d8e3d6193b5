/*
 * Checks the built-in lists of names and the functions that create, read and edit them in a record
 * store. The fixed table supplies names and default items, EnsureNamedList turns an entry into a
 * stored list once, and the edit functions then work on that list by exact text. Each test that
 * touches a store has a TempStore of its own, so no list carries over from one test to the next.
 * Counts are taken from the database itself, because ReadListItems stops at a hundred.
 */
#include <gtest/gtest.h>

#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::TempStore;

// Gives -1 for a list that cannot be opened, so that a missing list is not mistaken for an empty
// one, which gives 0.
int RecordCount(RecordStore& store, const QString& name) {
    StoreDatabase db(store);
    return db.Open(name) ? db.RecordCount() : -1;
}

TEST(NamedLists, NineteenListsInOrderWithTheirDefaults) {
    QStringList names;
    for (const NamedListInfo& list : NamedLists())
        names << list.name;
    EXPECT_EQ(names,
              (QStringList{"ZelProList", "ZelCarbList", "ZelVegList", "ZelSuppList", "ZelChestList",
                           "ZelShldrList", "ZelBackList", "ZelTricepsList", "ZelBicepsList",
                           "MiscUpperList", "ZelQuadsList", "ZelHamstringsList", "ZelCalvesList",
                           "ZelAbsList", "MiscLower1List", "MiscLower2List", "ZelAerobicList",
                           "ZelCourseList", "ZelUserList"}));
    EXPECT_EQ(DefaultItems("ZelProList").size(), 13);
    EXPECT_EQ(DefaultItems("ZelProList").last(), "Cottage Cheese");
    EXPECT_EQ(DefaultItems("ZelVegList").at(10), "Brussels Sprouts");
    // The defaults come in the table's own order, which is not alphabetical here; sorting happens
    // only when a stored list is read back.
    EXPECT_EQ(DefaultItems("ZelTricepsList"),
              (QStringList{"Dumbbell Extensions", "Close Grip Pushdowns", "Bench Dips",
                           "Lying Dumbbell Extensions"}));
    EXPECT_EQ(DefaultItems("ZelAerobicList"), (QStringList{"Bike", "Run", "Swim"}));
    EXPECT_EQ(DefaultItems("ZelUserList"), (QStringList{"<add new user>", "Default"}));
    // An unknown name gives the same empty result as a list without defaults, so a caller cannot
    // tell the two apart by this call.
    for (const char* empty : {"ZelSuppList", "MiscUpperList", "MiscLower1List", "MiscLower2List",
                              "ZelCourseList", "NoSuchList"})
        EXPECT_TRUE(DefaultItems(empty).isEmpty()) << empty;
}

TEST(NamedLists, CategoryNamesItsListAndAnyOtherCodeNone) {
    // The valid codes form two runs, 1101 to 1106 and 1201 to 1206. The codes just outside both
    // runs are tried as well, and -1101 shows that the sign is not dropped.
    const std::vector<std::pair<int, const char*>> cases = {{1101, "ZelChestList"},
                                                            {1102, "ZelShldrList"},
                                                            {1103, "ZelBackList"},
                                                            {1104, "ZelTricepsList"},
                                                            {1105, "ZelBicepsList"},
                                                            {1106, "MiscUpperList"},
                                                            {1201, "ZelQuadsList"},
                                                            {1202, "ZelHamstringsList"},
                                                            {1203, "ZelCalvesList"},
                                                            {1204, "ZelAbsList"},
                                                            {1205, "MiscLower1List"},
                                                            {1206, "MiscLower2List"},
                                                            {1100, ""},
                                                            {1107, ""},
                                                            {1200, ""},
                                                            {1207, ""},
                                                            {0, ""},
                                                            {-1101, ""}};
    for (const auto& [code, name] : cases)
        EXPECT_EQ(ListNameForCategory(code), QString::fromLatin1(name)) << code;
}

TEST(NamedLists, EnsureCreatesOnceWithDefaultsReadBackInSortOrder) {
    TempStore t;
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelChestList"));
    // The second call must succeed without adding anything: the read below still finds four items,
    // not eight.
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelChestList"));
    EXPECT_EQ(ReadListItems(t.store(), "ZelChestList"),
              (QStringList{"Barbell Bench Press", "Dumbbell Bench Press", "Dumbbell Flyes",
                           "Incline Dumbbell Press"}));
    StoreDatabase db(t.store());
    ASSERT_TRUE(db.Open("ZelChestList"));
    EXPECT_EQ(db.Type(), kDatabaseType);
    EXPECT_EQ(db.SortKind(), PropKind::Text);
    EXPECT_EQ(db.SortIdent(), kListItemIdent);
    db.Close();

    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelCourseList"));
    // 0 rather than -1: a list without defaults is still created.
    EXPECT_EQ(RecordCount(t.store(), "ZelCourseList"), 0);
    // An existing list, even an emptied one, is never refilled.
    ASSERT_EQ(DeleteListItem(t.store(), "ZelAerobicList", "Run"), ListEdit::NotFound);
    // The delete above found nothing although "Run" is a default, because the list did not exist
    // until this call.
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelAerobicList"));
    for (const char* item : {"Bike", "Run", "Swim"})
        ASSERT_EQ(DeleteListItem(t.store(), "ZelAerobicList", item), ListEdit::Done);
    // The list now exists with no records, so a check for emptiness instead of existence would
    // bring the three defaults back here.
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelAerobicList"));
    EXPECT_EQ(RecordCount(t.store(), "ZelAerobicList"), 0);
}

TEST(NamedLists, AddRefusesExactDuplicatesOnly) {
    TempStore t;
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelAerobicList"));
    EXPECT_EQ(AddListItem(t.store(), "ZelAerobicList", "Run"), ListEdit::Duplicate);
    // Case and trailing blanks count as differences, so "run" and "Run " are both new items: three
    // defaults and two additions make five.
    EXPECT_EQ(AddListItem(t.store(), "ZelAerobicList", "run"), ListEdit::Done);
    EXPECT_EQ(AddListItem(t.store(), "ZelAerobicList", "Run "), ListEdit::Done);
    EXPECT_EQ(RecordCount(t.store(), "ZelAerobicList"), 5);
    // Adding does not create a missing list; it has to be ensured first.
    EXPECT_EQ(AddListItem(t.store(), "NoSuchList", "Run"), ListEdit::Failed);
    EXPECT_EQ(DeleteListItem(t.store(), "ZelAerobicList", "Walk"), ListEdit::NotFound);
    EXPECT_EQ(DeleteListItem(t.store(), "ZelAerobicList", "Run "), ListEdit::Done);
    QStringList items = ReadListItems(t.store(), "ZelAerobicList");
    // Sorted here so that the expectation does not depend on how the store orders "Run" and "run".
    // This sort is case-sensitive and puts "run" after "Swim".
    items.sort();
    EXPECT_EQ(items, (QStringList{"Bike", "Run", "Swim", "run"}));
}

TEST(NamedLists, ReadsAtMostTheFirstHundredButAllAreStored) {
    TempStore t;
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelCourseList"));
    // Added from 101 down to 1, so that reading in insertion order would fail. The padding to
    // three digits makes text order agree with number order, and the item cut off by the limit is
    // "Course 101", the first one added.
    for (int i = 101; i >= 1; --i)
        ASSERT_EQ(
            AddListItem(t.store(), "ZelCourseList", QString("Course %1").arg(i, 3, 10, QChar('0'))),
            ListEdit::Done);
    EXPECT_EQ(RecordCount(t.store(), "ZelCourseList"), 101);
    const QStringList items = ReadListItems(t.store(), "ZelCourseList");
    ASSERT_EQ(items.size(), 100);
    EXPECT_EQ(items.first(), "Course 001");
    EXPECT_EQ(items.last(), "Course 100");
    // The lookup is not bound by the limit of a hundred, so an item that the read leaves out is
    // still found.
    EXPECT_TRUE(ListHasItem(t.store(), "ZelCourseList", "Course 101"));
    EXPECT_TRUE(ReadListItems(t.store(), "NoSuchList").isEmpty());
}

}  // namespace
}  // namespace zel
