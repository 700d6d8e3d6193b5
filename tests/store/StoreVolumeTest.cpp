/*
 * Checks the life of a volume file: it is built through Create, filled through its record store,
 * put in place by Commit, and later opened read-only by Mount. The helpers write numbered day
 * records into named databases and read them back through the cursor, so contents can be compared
 * by value. Block scopes matter throughout, because a volume must be destroyed before the tests
 * look at the directory or mount the file again. File bytes and directory listings then show what
 * an abandoned backup or a refused write left behind.
 */
#include "store/StoreVolume.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "store/DayKey.h"
#include "store/StoreDatabase.h"

namespace zel {
namespace {

// The content depends on the day alone, so a test can rebuild the expected record: day 3 gives
// 63.5 in property 108 and the text "Day 3".
StoreRecord DayRecord(int day) {
    StoreRecord r;
    r.AddProp(StoreProperty::MakeFileTime(64, DayKey(2024, 3, day)));
    r.AddProp(StoreProperty::MakeDouble(108, 60.5 + day));
    r.AddProp(StoreProperty::MakeText(1132, QStringLiteral("Day %1").arg(day)));
    return r;
}

// A backup database as the backup lays it out: type 0, sorted on FileTime property 0.
void WriteDatabase(RecordStore& store, const QString& name, int days) {
    // A failed ASSERT here returns from this helper only; the calling test runs on, already marked
    // as failed.
    ASSERT_TRUE(StoreDatabase::Create(store, name, 0, PropKind::FileTime, 0));
    StoreDatabase db(store);
    ASSERT_TRUE(db.Open(name, PropKind::FileTime, 0));
    // The records carry their day in property 64 while the database sorts on property 0. They
    // therefore have no sort value and come back in insertion order.
    for (int d = 1; d <= days; ++d)
        ASSERT_TRUE(db.AddRecord(DayRecord(d)));
}

// An empty result can mean an empty database or one that did not open, so the test that expects
// emptiness checks the database names as well.
std::vector<StoreRecord> ReadDatabase(RecordStore& store, const QString& name) {
    StoreDatabase db(store);
    std::vector<StoreRecord> records;
    if (!db.Open(name, PropKind::FileTime, 0))
        return records;
    db.SetAutoAdvance(true);
    StoreRecord r;
    // Auto-advance moves the cursor after a read, so AtEnd is tested before the next one. An empty
    // database is at its end as soon as it is open.
    while (!db.AtEnd() && db.ReadCurrent(r))
        records.push_back(r);
    return records;
}

class StoreVolumeTest : public ::testing::Test {
protected:
    QString path() const { return dir_.filePath("Default.zel"); }
    QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files); }
    QTemporaryDir dir_;
};

TEST_F(StoreVolumeTest, CreateReplacesOnlyWhenCommitted) {
    QString error;
    {
        auto volume = StoreVolume::Create(path(), &error);
        ASSERT_TRUE(volume) << error.toStdString();
        WriteDatabase(volume->Store(), "BkUpperA", 3);
        WriteDatabase(volume->Store(), "BkFood", 0);
        EXPECT_FALSE(QFile::exists(path()));  // nothing in place before it is complete
        ASSERT_TRUE(volume->Commit(&error)) << error.toStdString();
    }
    EXPECT_EQ(Files(), (QStringList{"Default.zel", "Default.zel.sha256"}));
    {
        auto volume = StoreVolume::Mount(path(), &error);
        ASSERT_TRUE(volume) << error.toStdString();
        // The names come back sorted, not in the order of creation, which was BkUpperA first.
        EXPECT_EQ(StoreDatabase::Names(volume->Store()), (QStringList{"BkFood", "BkUpperA"}));
        const auto records = ReadDatabase(volume->Store(), "BkUpperA");
        ASSERT_EQ(records.size(), 3u);
        EXPECT_EQ(records[2], DayRecord(3));
        EXPECT_TRUE(ReadDatabase(volume->Store(), "BkFood").empty());
        StoreDatabase db(volume->Store());
        ASSERT_TRUE(db.Open("BkUpperA"));
        EXPECT_EQ(db.Type(), 0u);
    }

    // A second backup that is abandoned leaves the first one as it was, and no stray file.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray first = file.readAll();
    file.close();
    {
        auto volume = StoreVolume::Create(path(), &error);
        ASSERT_TRUE(volume);
        // No Commit follows, so leaving this block abandons the volume.
        WriteDatabase(volume->Store(), "BkUpperA", 1);
    }
    EXPECT_EQ(Files(), (QStringList{"Default.zel", "Default.zel.sha256"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), first);
    file.close();

    // A committed second backup replaces the whole file.
    {
        auto volume = StoreVolume::Create(path(), &error);
        ASSERT_TRUE(volume);
        WriteDatabase(volume->Store(), "BkUpperA", 1);
        ASSERT_TRUE(volume->Commit(&error));
    }
    auto volume = StoreVolume::Mount(path(), &error);
    ASSERT_TRUE(volume);
    EXPECT_EQ(StoreDatabase::Names(volume->Store()), QStringList{"BkUpperA"});
    // Only day 1 remains of the three earlier records, and BkFood is gone, so nothing was merged
    // from the old file.
    EXPECT_EQ(ReadDatabase(volume->Store(), "BkUpperA"), std::vector<StoreRecord>{DayRecord(1)});
}

TEST_F(StoreVolumeTest, MountedVolumeIsReadOnly) {
    QString error;
    {
        auto volume = StoreVolume::Create(path(), &error);
        ASSERT_TRUE(volume);
        WriteDatabase(volume->Store(), "BkAerobic", 2);
        ASSERT_TRUE(volume->Commit(&error));
    }
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    {
        auto volume = StoreVolume::Mount(path(), &error);
        ASSERT_TRUE(volume);
        RecordStore& store = volume->Store();
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_FALSE(StoreDatabase::Create(store, "BkFood", 0, PropKind::FileTime, 0));
        StoreDatabase db(store);
        ASSERT_TRUE(db.Open("BkAerobic"));
        EXPECT_FALSE(db.AddRecord(DayRecord(9)));
        // The cursor stands on the first of two records after Open, so this and the delete are
        // refused for being read-only, not for lack of a current record.
        EXPECT_FALSE(db.WriteCurrent(DayRecord(9)));
        EXPECT_FALSE(db.DeleteCurrent());
        EXPECT_FALSE(db.DeleteDatabase());
        EXPECT_EQ(db.RecordCount(), 2);
        // Not even raw SQL gets through the connection.
        EXPECT_NE(sqlite3_exec(store.Handle(), "DELETE FROM records", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(Files(), (QStringList{"Default.zel", "Default.zel.sha256"}));

    // Mounting a missing file must fail with its name in the message and must not create it, as a
    // plain SQLite open would by default.
    EXPECT_FALSE(StoreVolume::Mount(dir_.filePath("Ann.zel"), &error));
    EXPECT_TRUE(error.contains("Ann.zel"));
    EXPECT_FALSE(QFile::exists(dir_.filePath("Ann.zel")));
}

}  // namespace
}  // namespace zel
