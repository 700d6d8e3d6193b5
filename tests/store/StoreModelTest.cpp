// A seeded run of random store operations against a plain in-memory model of the cursor
// semantics: sort order with ties by insertion, NULL-sorted records first, the remembered
// position across deletes and adds, auto-advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "store/DayKey.h"
#include "store/StoreDatabase.h"
#include "support/TempStore.h"

namespace zel {
namespace {

struct ModelRecord {
    bool hasKey;
    FileTime key;
    std::int64_t id;
    StoreRecord record;
    // Tuples compare from left to right and false sorts before true, so (false, 0, 9) comes before
    // (true, k, 1) for any k. With equal keys the lower id wins, which gives insertion order.
    auto Order() const { return std::tuple(hasKey, key, id); }
};

// The cursor is a sort position, not an index or pointer. valid_ says that pos_ can be stepped
// from, current_ that a record is still there to be read. Only a delete separates them: valid_
// stays true while current_ becomes false.
class Model {
public:
    bool SeekFirst() { return Land(records_.empty() ? nullptr : &records_.front()); }
    // Searching for the first order above pos_ works even when the record at pos_ has been deleted
    // or others were added around it. Running off the end clears valid_, so another step in either
    // direction fails until a seek lands again.
    bool SeekNext() {
        if (!valid_)
            return Land(nullptr);
        for (auto& r : records_)
            if (r.Order() > pos_)
                return Land(&r);
        return Land(nullptr);
    }
    bool SeekPrev() {
        if (!valid_)
            return Land(nullptr);
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            if (it->Order() < pos_)
                return Land(&*it);
        return Land(nullptr);
    }
    // The first match in sort order is the tied record with the lowest id. Records without a key
    // are skipped, as their stored 0 is only a filler.
    bool SeekEqual(FileTime k) {
        for (auto& r : records_)
            if (r.hasKey && r.key == k)
                return Land(&r);
        return Land(nullptr);
    }
    bool SeekGreaterOrEqual(FileTime k) {
        for (auto& r : records_)
            if (r.hasKey && r.key >= k)
                return Land(&r);
        return Land(nullptr);
    }
    // Going backwards lands on the last inserted record of the nearest earlier day. With keys 3, 3
    // and 7, looking below 7 finds the second 3.
    bool SeekSmaller(FileTime k) {
        for (auto it = records_.rbegin(); it != records_.rend(); ++it)
            if (it->hasKey && it->key < k)
                return Land(&*it);
        return Land(nullptr);
    }
    // The result reports the read, not the advance: reading the last record with auto-advance
    // returns true and leaves the cursor at the end. A failed read leaves out empty.
    bool ReadCurrent(StoreRecord& out, bool autoAdvance) {
        out.Clear();
        ModelRecord* r = Current();
        if (!r)
            return false;
        out = r->record;
        if (autoAdvance)
            SeekNext();
        return true;
    }
    // The id is one above the highest still present, so deleting id 3 of 1, 2, 3 makes 3 available
    // again. pos_ is untouched, so the cursor stays on its record wherever the sort moves it.
    void Add(const StoreRecord& rec) {
        std::int64_t id = 1;
        for (auto& r : records_)
            id = std::max(id, r.id + 1);
        records_.push_back(Make(rec, id));
        Sort();
    }
    // The changes go onto a copy of the current record. They may include the sort property, so the
    // result goes through Replace, which moves record and cursor together.
    bool Write(const StoreRecord& changes) {
        ModelRecord* r = Current();
        if (!r)
            return false;
        StoreRecord merged = r->record;
        for (const auto& p : changes.Props())
            merged.AddProp(p);
        return Replace(merged);
    }
    bool Replace(const StoreRecord& rec) {
        ModelRecord* r = Current();
        if (!r)
            return false;
        *r = Make(rec, r->id);
        // This must come before Sort, after which r may point at a different record. The id is
        // kept, so the cursor follows the record to its new place.
        pos_ = r->Order();
        Sort();
        return true;
    }
    bool Delete() {
        ModelRecord* r = Current();
        if (!r)
            return false;
        records_.erase(records_.begin() + (r - records_.data()));
        // pos_ and valid_ stay, so the next step goes to the deleted record's neighbour. atEnd_
        // does not change either, even if the last record was removed.
        current_ = false;
        return true;
    }
    int Count() const { return static_cast<int>(records_.size()); }
    bool AtEnd() const { return atEnd_; }

private:
    static ModelRecord Make(const StoreRecord& rec, std::int64_t id) {
        const auto key = rec.FileTimeAt(64);
        return {key.has_value(), key.value_or(0), id, rec};
    }
    void Sort() {
        std::sort(records_.begin(), records_.end(),
                  [](const ModelRecord& a, const ModelRecord& b) { return a.Order() < b.Order(); });
    }
    // Looks the record up by its order, because a pointer kept from earlier would not survive
    // growth or sorting of the vector.
    ModelRecord* Current() {
        if (!current_)
            return nullptr;
        for (auto& r : records_)
            if (r.Order() == pos_)
                return &r;
        return nullptr;
    }
    // The seeks all finish here, so the three flags change together. A miss leaves the old pos_ in
    // place, but valid_ false keeps it from being used.
    bool Land(ModelRecord* r) {
        valid_ = current_ = r != nullptr;
        atEnd_ = !r;
        if (r)
            pos_ = r->Order();
        return r != nullptr;
    }

    std::vector<ModelRecord> records_;  // in sort order
    std::tuple<bool, FileTime, std::int64_t> pos_;
    bool valid_ = false, current_ = false, atEnd_ = true;
};

TEST(StoreModelTest, RandomOperationsMatchTheModel) {
    test::TempStore temp;
    const QString name = QStringLiteral("Zel2Food");
    ASSERT_TRUE(StoreDatabase::Create(temp.store(), name, kDatabaseType, PropKind::FileTime, 64));
    auto db = std::make_unique<StoreDatabase>(temp.store());
    ASSERT_TRUE(db->Open(name));
    Model model;
    // Opening a database puts its cursor on the first record, so the model does the same. Here
    // both are empty and start at the end.
    model.SeekFirst();

    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Few distinct days, so that ties on the sort value are common.
    auto key = [&] { return DayKey(2024, 1, 1 + pick(12)); };
    auto randomRecord = [&](bool withKey) {
        StoreRecord r;
        if (withKey)
            r.AddProp(StoreProperty::MakeFileTime(64, key()));
        // Up to three properties with idents 100 to 107, so a record can draw the same ident
        // twice, even with different kinds.
        for (int i = 0, n = pick(4); i < n; ++i) {
            const auto ident = static_cast<std::uint16_t>(100 + pick(8));
            switch (pick(4)) {
                case 0:
                    r.AddProp(StoreProperty::MakeUInt16(ident, rng()));
                    break;
                case 1:
                    r.AddProp(StoreProperty::MakeInt32(ident, static_cast<int>(rng())));
                    break;
                case 2:
                    // Eighths are exact in binary, for example 999 / 8 = 124.875, so the equality
                    // check on records meets no rounding.
                    r.AddProp(StoreProperty::MakeDouble(ident, pick(1000) / 8.0));
                    break;
                default:
                    r.AddProp(StoreProperty::MakeText(ident, QString::number(rng(), 36)));
            }
        }
        return r;
    };

    bool autoAdvance = false;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        StoreRecord got, expected;
        // The bounds are cumulative percentages: 22 in 100 steps add and 7 try to delete, so the
        // database tends to grow.
        const int op = pick(100);
        if (op < 22) {
            const StoreRecord r = randomRecord(pick(10) != 0);
            ASSERT_TRUE(db->AddRecord(r));
            model.Add(r);
        } else if (op < 30) {
            ASSERT_EQ(db->SeekFirst(), model.SeekFirst());
        } else if (op < 42) {
            ASSERT_EQ(db->SeekNext(), model.SeekNext());
        } else if (op < 48) {
            ASSERT_EQ(db->SeekPrev(), model.SeekPrev());
        } else if (op < 56) {
            // Drawn once and shared, since a second call to key() would give the two sides
            // different days.
            const FileTime k = key();
            ASSERT_EQ(db->SeekEqual(StoreProperty::MakeFileTime(64, k)), model.SeekEqual(k));
        } else if (op < 60) {
            const FileTime k = key();
            ASSERT_EQ(db->SeekGreaterOrEqual(StoreProperty::MakeFileTime(64, k)),
                      model.SeekGreaterOrEqual(k));
        } else if (op < 64) {
            const FileTime k = key();
            ASSERT_EQ(db->SeekSmaller(StoreProperty::MakeFileTime(64, k)), model.SeekSmaller(k));
        } else if (op < 78) {
            ASSERT_EQ(db->ReadCurrent(got), model.ReadCurrent(expected, autoAdvance));
            ASSERT_EQ(got, expected);
        } else if (op < 86) {
            // One change in five carries a new day and so can move the current record in the sort
            // order.
            const StoreRecord changes = randomRecord(pick(5) == 0);
            ASSERT_EQ(db->WriteCurrent(changes), model.Write(changes));
        } else if (op < 90) {
            const StoreRecord r = randomRecord(pick(8) != 0);
            ASSERT_EQ(db->ReplaceCurrent(r), model.Replace(r));
        } else if (op < 97) {
            ASSERT_EQ(db->DeleteCurrent(), model.Delete());
        } else if (op < 98) {
            autoAdvance = !autoAdvance;
            db->SetAutoAdvance(autoAdvance);
        } else if (op < 99) {
            ASSERT_EQ(db->RecordCount(), model.Count());
        } else {
            // A new run of the program: reopen the file and the database.
            db.reset();
            temp.Reopen();
            db = std::make_unique<StoreDatabase>(temp.store());
            ASSERT_TRUE(db->Open(name));
            model.SeekFirst();
            // A new StoreDatabase starts without auto-advance, so the flag passed to the model has
            // to be reset with it.
            autoAdvance = false;
        }
        // Checked after failed operations too, so a wrong end flag shows up at the step that
        // caused it.
        ASSERT_EQ(db->AtEnd(), model.AtEnd());
    }
    ASSERT_EQ(db->RecordCount(), model.Count());
    EXPECT_TRUE(temp.store().IntegrityCheck());
}

}  // namespace
}  // namespace zel
