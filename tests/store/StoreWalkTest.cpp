#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "support/TempStore.h"

namespace zel {
namespace {

StoreProperty Day(int d) {
    return StoreProperty::MakeFileTime(64, DayKey(2024, 5, d));
}

// Records by their value of 102, visited by the cursor from SeekGreaterOrEqual(from) on.
std::vector<int> CursorWalk(StoreDatabase& db, const StoreProperty& from) {
    std::vector<int> seen;
    StoreRecord r;
    db.SetAutoAdvance(true);
    if (db.SeekGreaterOrEqual(from))
        while (!db.AtEnd() && db.ReadCurrent(r))
            seen.push_back(r.UInt16At(102).value_or(0));
    return seen;
}

std::vector<int> Walk(StoreDatabase& db, const StoreProperty& from, std::size_t stopAfter = 99) {
    std::vector<int> seen;
    EXPECT_TRUE(db.WalkFrom(from, [&](const StoreRecord& r) {
        seen.push_back(r.UInt16At(102).value_or(0));
        return seen.size() < stopAfter;
    }));
    return seen;
}

class StoreWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StoreDatabase::Create(store(), "Walk", kDatabaseType, PropKind::FileTime, 64));
        ASSERT_TRUE(db_.Open("Walk"));
        // Days out of order, two on one day, and records without a day key, which sort first.
        int n = 0;
        for (int d : {9, 3, 0, 7, 3, 0, 20}) {
            StoreRecord r;
            if (d != 0)
                r.AddProp(Day(d));
            r.AddProp(StoreProperty::MakeUInt16(102, static_cast<std::uint16_t>(++n)));
            ASSERT_TRUE(db_.AddRecord(r));
        }
    }
    RecordStore& store() { return temp_.store(); }

    test::TempStore temp_;
    StoreDatabase db_{temp_.store()};
};

// The walk visits what the cursor visits, in its order, from any start.
TEST_F(StoreWalkTest, VisitsWhatTheCursorVisitsFromAnyStart) {
    for (int from : {1, 3, 4, 9, 20, 21}) {
        SCOPED_TRACE(from);
        const std::vector<int> expected = CursorWalk(db_, Day(from));
        EXPECT_EQ(Walk(db_, Day(from)), expected);
    }
    EXPECT_EQ(Walk(db_, Day(1)), (std::vector<int>{2, 5, 4, 1, 7}));
    EXPECT_TRUE(Walk(db_, StoreProperty::MakeUInt16(64, 1)).empty());  // a key of another kind
    EXPECT_EQ(Walk(db_, Day(1), 2), (std::vector<int>{2, 5}));         // stops when told
}

TEST_F(StoreWalkTest, StopsAtADamagedRecordAndSaysSo) {
    const std::string sql = "UPDATE records SET props = x'ff00' WHERE sort_value = " +
                            std::to_string(DayKey(2024, 5, 7));
    ASSERT_EQ(sqlite3_exec(store().Handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    std::vector<int> seen;
    EXPECT_FALSE(db_.WalkFrom(Day(1), [&](const StoreRecord& r) {
        seen.push_back(r.UInt16At(102).value_or(0));
        return true;
    }));
    EXPECT_EQ(seen, (std::vector<int>{2, 5}));
    EXPECT_TRUE(db_.LastError().contains("damaged")) << db_.LastError().toStdString();
}

}  // namespace
}  // namespace zel
