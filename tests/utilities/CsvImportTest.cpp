// The CSV import: the export's six files read back, on generated data of every field kind, and
// refused whole when any one of them is not in the export's format.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "strength/StrengthRecords.h"
#include "support/FaultLoop.h"
#include "support/TempStore.h"
#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel {
namespace {

using test::AddRecord;
using test::CreateUserDbs;
using test::Day;
using test::FileBytes;
using test::kCsvFiles;
using test::TempStore;
using test::UserDbName;

using P = StoreProperty;

// Texts that break a careless reader: separators, quotes, line ends of every kind, non-ASCII.
const QStringList kHardTexts = {
    QStringLiteral("plain"),
    QStringLiteral("a, b, c"),
    QStringLiteral("\"quoted\""),
    QStringLiteral("\""),
    QStringLiteral("\"\","),
    QStringLiteral("two\nlines"),
    QStringLiteral("cr\ralone"),
    QStringLiteral("crlf\r\nend\r"),
    QStringLiteral("Crème brûlée – 🍮 日本"),
    QStringLiteral("  spaces  "),
    QStringLiteral(","),
    QString(),
};

// Days of every field kind, drawn from a fixed seed. Some strength days are only in A, some
// only in B; aerobic days use one to three slots; food days fill a varying number of meals.
class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    void Fill(RecordStore& store) {
        CreateUserDbs(store);
        for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
            const bool upper = region == BodyRegion::Upper;
            const QString a = UserDbName(upper ? UserDb::UpperA : UserDb::LowerA);
            const QString b = UserDbName(upper ? UserDb::UpperB : UserDb::LowerB);
            for (int d = 0; d < 12; ++d) {
                const QDate day = QDate(2025, 12, 20).addDays(d * 3 + (upper ? 0 : 1));
                const int where = d % 4;  // 0, 1: both; 2: A only; 3: B only
                if (where != 3)
                    AddRecord(store, a, StrengthA(day));
                if (where != 2)
                    AddRecord(store, b, StrengthB(day));
            }
        }
        for (int d = 0; d < 10; ++d)
            AddRecord(store, UserDbName(UserDb::Aerobic), AerobicDay(QDate(2026, 1, 2).addDays(d)));
        for (int d = 0; d < 10; ++d)
            AddRecord(store, UserDbName(UserDb::Food), FoodDay(QDate(2026, 2, 27).addDays(d)));
    }

private:
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    QString Text() { return kHardTexts[Int(0, static_cast<int>(kHardTexts.size()) - 1)]; }
    // Quarters, so that two decimals hold them exactly.
    double Quarter() { return Int(0, 4000) / 4.0; }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Chance(10) ? 65535 : Int(0, 999)); }

    void AddSets(StoreRecord& r, int group) {
        const int sets = Int(1, kSetsPerGroup);
        for (int set = 1; set <= sets; ++set) {
            // Set 1's exercise is never empty: the compact keeps the day.
            r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Exercise),
                                  set == 1 ? QStringLiteral("Bench, flat") : Text()));
            if (Chance(80))
                r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Reps), Text()));
            if (Chance(80))
                r.AddProp(P::MakeDouble(SetFieldIdent(group, set, SetField::Weight), Quarter()));
            if (Chance(80))
                r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Rest), Text()));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(SetFieldIdent(group, set, SetField::Intensity), U16()));
        }
    }

    StoreRecord StrengthA(const QDate& day) {
        StoreRecord r = Day(day);
        if (Chance(80)) {
            r.AddProp(P::MakeUInt16(kIdStartHour, static_cast<std::uint16_t>(Int(0, 23))));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(kIdStartMinute, static_cast<std::uint16_t>(Int(0, 59))));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(kIdElapsedSeconds, static_cast<std::uint16_t>(Int(0, 59))));
        }
        if (Chance(80))
            r.AddProp(P::MakeUInt16(kIdElapsedMinutes, U16()));
        r.AddProp(P::MakeInt32(kIdCompleted, Int(0, 1)));
        r.AddProp(P::MakeText(kIdNotes, Text() + QStringLiteral(" notes")));
        for (int group = 1; group <= 2; ++group) {
            if (Chance(70))
                AddSets(r, group);
        }
        return r;
    }

    StoreRecord StrengthB(const QDate& day) {
        StoreRecord r = Day(day);
        AddSets(r, Int(3, 6));
        for (int group = 3; group <= 6; ++group) {
            if (Chance(50))
                AddSets(r, group);
        }
        return r;
    }

    void AddSlot(StoreRecord& r, int slot, bool named) {
        const SlotIdents& s = *FindSlotIdents(slot);
        if (named)
            r.AddProp(P::MakeText(s.name, slot == 1 ? QStringLiteral("Run") : Text()));
        r.AddProp(P::MakeUInt16(s.startHour, static_cast<std::uint16_t>(Int(0, 23))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.startMinute, static_cast<std::uint16_t>(Int(0, 59))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.elapsedSeconds, static_cast<std::uint16_t>(Int(0, 59))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.elapsedMinutes, U16()));
        if (Chance(80))
            r.AddProp(P::MakeInt32(s.completed, Int(0, 1)));
        if (Chance(80))
            r.AddProp(P::MakeText(s.course, Text()));
        if (Chance(80))
            r.AddProp(P::MakeDouble(s.distance, Quarter()));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.heartRate, U16()));
        if (Chance(80))
            r.AddProp(P::MakeText(s.notes, Text()));
        for (int minute = 1; minute <= kRatingMinutes; ++minute) {
            if (Chance(90))
                r.AddProp(P::MakeUInt16(s.Rating(minute), static_cast<std::uint16_t>(Int(0, 11))));
        }
    }

    StoreRecord AerobicDay(const QDate& day) {
        StoreRecord r = Day(day);
        const int used = Int(1, 3);
        for (int slot = 1; slot <= used; ++slot)
            AddSlot(r, slot, true);
        // Leftovers of a removed exercise: not written.
        if (used < 3 && Chance(50))
            AddSlot(r, 3, false);
        return r;
    }

    StoreRecord FoodDay(const QDate& day) {
        StoreRecord r = Day(day);
        r.AddProp(P::MakeText(kIdNotes, Text()));
        for (const MeasureInfo& m : kMeasures) {
            if (!Chance(80))
                continue;
            r.AddProp(m.kind == PropKind::Double ? P::MakeDouble(m.ident, Quarter())
                                                 : P::MakeUInt16(m.ident, U16()));
        }
        const int meals = Int(1, kMaxMeals);
        for (int m = 1; m <= meals; ++m) {
            r.AddProp(P::MakeFileTime(MealTimeIdent(m), TimeOfDayValue(Int(0, 23), Int(0, 59))));
            for (int item = 0; item < 4; ++item) {
                if (Chance(80))
                    r.AddProp(P::MakeText(MealItemIdent(m, item), Text()));
            }
        }
        return r;
    }

    std::mt19937 rng_;
};

QString Folder(const TempStore& t, const QString& name) {
    const QString path = QDir(t.dir()).filePath(name);
    QDir().mkpath(path);
    return path;
}

bool Export(RecordStore& store, const CurrentUser& user, const QString& dir) {
    RecordingHost host;
    host.AnswerOk();
    return ExportCsv(store, user, dir, host).Complete();
}

CurrentUser NamedUser(const QString& name) {
    CurrentUser user;
    EXPECT_TRUE(test::MakeCurrent(user, name));
    return user;
}

TEST(CsvImport, RoundTripIntoANewUserGivesTheSameBytes) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TempStore t;
        Generator(seed).Fill(t.store());
        const QString first = Folder(t, "first");
        const QString second = Folder(t, "second");
        ASSERT_TRUE(Export(t.store(), CurrentUser(), first));

        // The user has no databases yet: the import makes them.
        const CurrentUser copy = NamedUser("Copy");
        RecordingHost host;
        const CsvImportResult r = ImportCsv(t.store(), copy, first, host);
        ASSERT_EQ(r.outcome, CsvImportOutcome::Imported) << r.message.toStdString();
        EXPECT_EQ(host.messages, QStringList{"Import successful!"});
        EXPECT_EQ(host.reloads, 1);
        EXPECT_GT(r.days, 40);

        ASSERT_TRUE(Export(t.store(), copy, second));
        for (const QString& name : kCsvFiles) {
            const QByteArray bytes = FileBytes(first + "/" + name);
            EXPECT_GT(bytes.count('\r'), 3) << name.toStdString();
            EXPECT_EQ(FileBytes(second + "/" + name), bytes) << name.toStdString();
        }
        // A second import of the same files changes nothing.
        const auto once = test::Snapshot(t.store(), "Copy");
        ASSERT_EQ(ImportCsv(t.store(), copy, first, host).outcome, CsvImportOutcome::Imported);
        EXPECT_EQ(test::Snapshot(t.store(), "Copy"), once);
    }
}

TEST(CsvImport, MergesIntoTheDaysThatExist) {
    TempStore t;
    CreateUserDbs(t.store());
    const QString food = UserDbName(UserDb::Food);
    AddRecord(t.store(), food, Day({2026, 3, 1}, {P::MakeText(kIdNotes, "old")}));
    const QString dir = Folder(t, "csv");
    ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));

    // Another day, and the exported day with other properties: the file's fields are written
    // over the day's, the rest stays.
    AddRecord(t.store(), food, Day({2026, 3, 2}, {P::MakeText(kIdNotes, "kept")}));
    {
        StoreDatabase db(t.store());
        ASSERT_TRUE(db.Open(food));
        ASSERT_TRUE(db.SeekEqual(DayKeyProp({2026, 3, 1})));
        StoreRecord changed;
        changed.AddProp(P::MakeText(kIdNotes, "changed"));
        changed.AddProp(P::MakeUInt16(1002, 170));
        ASSERT_TRUE(db.WriteCurrent(changed));
    }
    RecordingHost host;
    ASSERT_EQ(ImportCsv(t.store(), CurrentUser(), dir, host).outcome, CsvImportOutcome::Imported);
    const std::vector<StoreRecord> days = test::ReadAll(t.store(), food);
    ASSERT_EQ(days.size(), 3u);  // the seed and two days
    EXPECT_EQ(days[1].TextAt(kIdNotes), "old");
    EXPECT_EQ(days[1].UInt16At(1002), 170);
    EXPECT_EQ(days[2].TextAt(kIdNotes), "kept");
}

// One file mended into a state the export never writes: refused by file and line, and nothing
// of the other five is imported either.
struct Broken {
    const char* name;
    const char* file;
    std::function<QByteArray(QByteArray)> mend;
    const char* where;  // in the message
};

QByteArray ReplaceFirst(QByteArray bytes, const QByteArray& from, const QByteArray& to) {
    const qsizetype at = bytes.indexOf(from);
    EXPECT_GE(at, 0) << from.toStdString();
    return at < 0 ? bytes : bytes.replace(at, from.size(), to);
}

// The start of line n (1-based, as the export wrote its lines).
qsizetype LineStart(const QByteArray& bytes, int n) {
    qsizetype at = 0;
    for (int line = 1; line < n; ++line)
        at = bytes.indexOf("\r\"", at) + 1;
    return at;
}

TEST(CsvImport, AFileNotInTheExportsFormatIsRefusedAndNothingIsImported) {
    const std::vector<Broken> cases = {
        {"other header", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"Body Fat\"", "\"Fat\""); }, "line 1"},
        {"broken quote", "zelupper.csv",
         [](QByteArray b) { return b.insert(LineStart(b, 3) + 1, "x\"y"); }, "line 3"},
        {"unclosed quote", "zelfood.csv", [](QByteArray b) { return b.left(b.size() - 4); },
         "line"},
        {"not a number", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"140\"", "\"14o\""); }, "line 2"},
        {"a number with a line break", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"140\"", "\"140\n\""); }, "line 2"},
        {"weight without decimals", "zelupper.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"80.00\"", "\"80\""); }, "line 2"},
        {"not a date", "zellower.csv",
         [](QByteArray b) { return b.replace(LineStart(b, 2) + 1, 1, "13"); }, "line 2"},
        {"not True or False", "zelupper.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"True\"", "\"Yes\""); }, "line 2"},
        {"a field too few", "zelfood.csv",
         [](QByteArray b) { return b.remove(LineStart(b, 2), 3); }, "line 2"},
        {"no extra field", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\",\r", "\"\r"); }, "line 2"},
        {"CR LF line ends", "zelupper.csv",
         [](QByteArray b) { return b.replace("\"\r\"", "\"\r\n\""); }, "line 2"},
        {"not the system's encoding", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "Eggs", "Eg\xff"); }, "line 2"},
        {"second file of another export", "zellower2.csv",
         [](QByteArray b) { return b.replace(LineStart(b, 2) + 1, 1, "2"); }, "line 2"},
        {"missing file", "zelaerobic.csv", [](QByteArray) { return QByteArray(); }, "not found"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        TempStore t;
        CreateUserDbs(t.store());
        for (const QString& db : {UserDbName(UserDb::UpperA), UserDbName(UserDb::UpperB),
                                  UserDbName(UserDb::LowerA), UserDbName(UserDb::LowerB)}) {
            for (int d = 1; d <= 2; ++d)
                AddRecord(t.store(), db,
                          Day({2026, 4, d}, {P::MakeInt32(kIdCompleted, 1),
                                             P::MakeText(106, "Bench"), P::MakeDouble(108, 80),
                                             P::MakeText(306, "Row"), P::MakeText(406, "Dips")}));
        }
        AddRecord(t.store(), UserDbName(UserDb::Aerobic),
                  Day({2026, 4, 1}, {P::MakeText(701, "Run"), P::MakeUInt16(723, 140)}));
        AddRecord(t.store(), UserDbName(UserDb::Food),
                  Day({2026, 4, 1}, {P::MakeText(1012, "Eggs"), P::MakeText(kIdNotes, "a\rb")}));
        AddRecord(t.store(), UserDbName(UserDb::Food), Day({2026, 4, 2}));
        const QString dir = Folder(t, "csv");
        ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));
        const QString path = dir + "/" + c.file;
        const QByteArray mended = c.mend(FileBytes(path));
        QFile::remove(path);
        if (!mended.isEmpty()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(mended);
        }

        const CurrentUser copy = NamedUser("Copy");
        const QString before = test::DumpStore(t.store());
        RecordingHost host;
        const CsvImportResult r = ImportCsv(t.store(), copy, dir, host);
        EXPECT_EQ(r.outcome, CsvImportOutcome::Refused);
        EXPECT_TRUE(r.message.contains(c.file)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(c.where)) << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith("Nothing was imported.")) << r.message.toStdString();
        EXPECT_EQ(host.messages, QStringList{r.message});
        EXPECT_EQ(test::DumpStore(t.store()), before);
    }
}

TEST(CsvImport, ReadsTheLinesOfTheFormat) {
    std::vector<CsvLineRead> lines;
    int bad = 0;
    QString why;
    ASSERT_TRUE(ReadCsvLines("\"a\",\"b,\"\"c\"\"\"\r\"\",\"x\ny\rz\",\r", &lines, &bad, &why))
        << why.toStdString();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].fields, (QStringList{"a", "b,\"c\""}));
    EXPECT_FALSE(lines[0].extra);
    EXPECT_EQ(lines[1].fields, (QStringList{"", "x\ny\rz"}));
    EXPECT_TRUE(lines[1].extra);
    EXPECT_EQ(CsvLine(lines[0].fields, false) + CsvLine(lines[1].fields, true),
              QByteArray("\"a\",\"b,\"\"c\"\"\"\r\"\",\"x\ny\rz\",\r"));

    // A mark after a line end inside a field is kept: only the file's start may not have one.
    ASSERT_TRUE(ReadCsvLines("\"a\r\xEF\xBB\xBF\"\r", &lines, &bad, &why)) << why.toStdString();
    EXPECT_EQ(lines[0].fields, QStringList{QStringLiteral("a\r\uFEFF")});
    EXPECT_FALSE(ReadCsvLines("\xEF\xBB\xBF\"a\"\r", &lines, &bad, &why));

    for (const char* broken : {"\"a\"", "a\r", "\"a\"b\"\r", "\"a\"\r\r", "\"a\",,\r"}) {
        EXPECT_FALSE(ReadCsvLines(broken, &lines, &bad, &why)) << broken;
    }
    // A character cut off at the end of the file.
    EXPECT_FALSE(ReadCsvLines("\xEA", &lines, &bad, &why));
    EXPECT_FALSE(ReadCsvLines("\"a\"\r\xC3", &lines, &bad, &why));
    EXPECT_EQ(bad, 2);
    EXPECT_FALSE(ReadCsvLines("\"a\"\r\"b\r", &lines, &bad, &why));
    EXPECT_EQ(bad, 2);
}

TEST(CsvImport, TheColumnTablesMatchTheHeaders) {
    EXPECT_EQ(StrengthColumns(false).size(), static_cast<std::size_t>(StrengthHeader().size()));
    EXPECT_EQ(StrengthColumns(true).size(), static_cast<std::size_t>(StrengthHeader().size()));
    EXPECT_EQ(AerobicColumns().size(), static_cast<std::size_t>(AerobicHeader().size()));
    EXPECT_EQ(FoodColumns().size(), static_cast<std::size_t>(FoodHeader().size()));
}

TEST(CsvImport, AFailedWriteAtAnyPointImportsNothing) {
    test::FaultAction a;
    a.prepare = [](test::FaultWorld& w) {
        Generator(7).Fill(*w.store);
        // Beside the store: each run gets a copy of the folder's files.
        ASSERT_TRUE(Export(*w.store, CurrentUser(), w.dir));
        // Half of the days are there already: the import both adds and merges.
        CreateUserDbs(*w.store, "Copy");
        AddRecord(*w.store, UserDbName(UserDb::Food, "Copy"),
                  Day({2026, 2, 27}, {P::MakeText(kIdNotes, "there")}));
    };
    a.run = [](test::FaultWorld& w, QString* error) {
        RecordingHost host;
        CurrentUser copy;
        copy.SetName("Copy");
        const CsvImportResult r = ImportCsv(*w.store, copy, w.dir, host);
        *error = r.message;
        return r.outcome == CsvImportOutcome::Imported;
    };
    a.state = [](test::FaultWorld& w) { return test::DumpStore(*w.store); };
    test::ExpectSound(test::RunAtEveryWritePoint(a));
}

}  // namespace
}  // namespace zel
