/*
 * Checks the CSV export of a user's strength, aerobic and food databases, from the text of single
 * fields to the files on disk and the messages shown. All tests but the one on decimals use the
 * Exported struct: fill its store, often with MakeFixture, change docs if needed, start the
 * export, then look at the files, the result and what the host recorded. The fixture's files are
 * compared with stored ones byte for byte and also read back through Python's csv module, which
 * pins both the exact bytes and their meaning. Further tests cover the least number of records for
 * a strength export and cancelled, failed or partial exports.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include "support/FaultLoop.h"
#include "support/FullDisk.h"
#include "support/TempStore.h"
#include "utilities/CsvExport.h"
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

// A note that every CSV reader splits wrongly unless its quote is doubled.
const QString kHardNote = QStringLiteral("Felt good, \"strong\"\nthen tired");
// Mixes UTF-8 characters of two, three and four bytes. The last one is a surrogate pair inside a
// QString, so a conversion working on single code units would break it.
const QString kUnicodeNote = QStringLiteral("Crème brûlée – 🍮");

FileTime Time(int hour, int minute) {
    return TimeOfDayValue(hour, minute);
}

// The fixture user of tests/utilities/csv: upper body with three days across A and B (one day
// only in A, one only in B), lower body with one day (not exported), two aerobic days (one with
// a second exercise), two food days.
void MakeFixture(RecordStore& store) {
    // Each database starts with a seed record, which counts toward the three records a strength
    // export needs. Upper A and B reach three with two days each; lower A and B stop at two, so
    // the lower body is skipped.
    CreateUserDbs(store);
    const QString upperA = UserDbName(UserDb::UpperA);
    const QString upperB = UserDbName(UserDb::UpperB);
    // Set 1 of group 1 takes ids 106 to 110, with the name first, the weight at 108 and the
    // intensity last. Ids 261 and 263 are the name and weight of set 12 in the group at 206, since
    // 206 + 5 x 11 = 261.
    AddRecord(
        store, upperA,
        Day({2004, 11, 29}, {P::MakeUInt16(102, 7), P::MakeUInt16(103, 5), P::MakeUInt16(104, 45),
                             P::MakeInt32(105, 1), P::MakeText(1132, kHardNote),
                             P::MakeText(106, "Bench"), P::MakeText(107, "10"),
                             P::MakeDouble(108, 80), P::MakeText(109, "60"), P::MakeUInt16(110, 7),
                             P::MakeText(261, "Press, seated"), P::MakeDouble(263, 42.126)}));
    // No start hour: the start is empty whatever the minute; completed 2 is False.
    AddRecord(store, upperA,
              Day({2004, 11, 30}, {P::MakeUInt16(103, 30), P::MakeInt32(105, 2),
                                   P::MakeText(1132, "<Click to add Notes>"),
                                   P::MakeText(106, "Fly"), P::MakeDouble(108, 7.5)}));
    // B holds the groups at 306, 406, 506 and 606. The first file takes groups 1 to 3 and the
    // second groups 4 to 6, so Row and Dips, stored in one B record, end up in different files.
    AddRecord(store, upperB,
              Day({2004, 11, 29}, {P::MakeText(306, "Row"), P::MakeText(406, "Dips"),
                                   P::MakeText(407, "12"), P::MakeText(606, "Wrist curl")}));
    AddRecord(store, upperB, Day({2004, 12, 1}, {P::MakeText(506, "Curl"), P::MakeUInt16(510, 9)}));

    AddRecord(store, UserDbName(UserDb::LowerA),
              Day({2004, 11, 29}, {P::MakeText(106, "Squat"), P::MakeUInt16(102, 6)}));
    AddRecord(store, UserDbName(UserDb::LowerB),
              Day({2004, 11, 29}, {P::MakeText(306, "Calf raise")}));

    // The start becomes 6:0:15, with its seconds at 1133, away from the hour and minute at 102 and
    // 103. The ids between the name at 701 and the distance at 722 are left for the minutes.
    std::vector<P> run = {P::MakeUInt16(102, 6),    P::MakeUInt16(103, 0),
                          P::MakeUInt16(1133, 15),  P::MakeUInt16(104, 30),
                          P::MakeInt32(105, 1),     P::MakeText(701, "Run"),
                          P::MakeText(724, "Park"), P::MakeDouble(722, 5.25),
                          P::MakeUInt16(723, 140),  P::MakeText(1132, kUnicodeNote)};
    // Fills minutes 1 to 20 at ids 702 to 721, just below the distance at 722. The values run from
    // 1 to 10, drop to 0 at minute 11 and reach 9 at minute 20, so a shifted column shows.
    for (int m = 1; m <= 20; ++m)
        run.push_back(P::MakeUInt16(static_cast<std::uint16_t>(701 + m), m % 11));
    // The second exercise has its name at 801, but its start at 1136 and 1138 and its completed
    // flag at 1144. The stored 0 there is written as False, while an absent flag gives an empty
    // field.
    run.insert(run.end(),
               {P::MakeText(801, "Bike"), P::MakeUInt16(1136, 18), P::MakeUInt16(1138, 45),
                P::MakeUInt16(1140, 20), P::MakeInt32(1144, 0), P::MakeDouble(822, 10),
                P::MakeText(1142, "windy"), P::MakeUInt16(805, 8)});
    AddRecord(store, UserDbName(UserDb::Aerobic), Day({2004, 11, 29}, run));
    // Slot 3's leftovers without its name are not an exercise.
    AddRecord(store, UserDbName(UserDb::Aerobic),
              Day({2004, 11, 30},
                  {P::MakeText(701, "Swim"), P::MakeDouble(722, 1), P::MakeDouble(922, 3)}));

    // Meal times are six ids apart, 1010 and then 1016, but five columns apart in the file: 1012
    // follows the time directly, with no column between them for 1011.
    AddRecord(
        store, UserDbName(UserDb::Food),
        Day({2004, 11, 29},
            {P::MakeUInt16(1001, 8), P::MakeUInt16(1002, 180), P::MakeDouble(1003, 12.5),
             P::MakeText(1132, kUnicodeNote), P::MakeDouble(1147, 7.5), P::MakeUInt16(1154, 120),
             P::MakeUInt16(1155, 80), P::MakeUInt16(1152, 4), P::MakeDouble(1151, 40),
             P::MakeFileTime(1010, Time(7, 5)), P::MakeText(1012, "Eggs"),
             P::MakeText(1013, "Toast"), P::MakeFileTime(1016, Time(12, 30)),
             P::MakeText(1018, "Chicken"), P::MakeText(1020, "Apple")}));
    // A day with a single value: the row must still have its full width, with empty fields for
    // what is not stored.
    AddRecord(store, UserDbName(UserDb::Food), Day({2004, 11, 30}, {P::MakeUInt16(1002, 179)}));
}

// The build has to define ZEL_CSV_FIXTURE_DIR as a string literal, because it is joined to the
// slash by literal concatenation.
QString FixtureFile(const QString& name) {
    return QStringLiteral(ZEL_CSV_FIXTURE_DIR "/") + name;
}

// The constructor makes the documents folder but no user databases; a test adds those with
// CreateUserDbs or MakeFixture before it exports.
struct Exported {
    TempStore t;
    QString docs;
    RecordingHost host;
    ExportResult result;

    Exported() {
        // A folder of its own below the store's directory, so checks on its contents do not meet
        // the store's own files.
        docs = t.dir() + "/documents";
        QDir().mkpath(docs);
    }
    void Run() {
        // The answer has to be in place first, because ExportCsv asks for confirmation while it
        // runs.
        host.AnswerOk();
        result = ExportCsv(t.store(), CurrentUser(), docs, host);
    }
};

TEST(CsvExport, WritesTheSixFilesOfTheFixtureByteForByte) {
    Exported e;
    MakeFixture(e.t.store());
    // The lower body is not exported: its second file keeps what an earlier export left.
    {
        QFile old(e.docs + "/zellower2.csv");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\"earlier\"\r");
    }
    e.Run();
    EXPECT_TRUE(e.result.Complete());
    // A list of one entry: the user is asked once for the whole export, not once per file.
    EXPECT_EQ(e.host.confirmations, QStringList{ExportConfirmText(e.docs)});
    EXPECT_EQ(e.host.messages,
              (QStringList{"Not all databases were exported due to insufficient entries.",
                           "Export successful!"}));
    EXPECT_EQ(e.host.Status(), "Export succcessful.");
    EXPECT_EQ(e.host.Pos(), 100);
    EXPECT_TRUE(e.host.events.contains("pages: now"));
    for (const char* statusText :
         {"Exporting...", "Exporting Upper Body", "Exporting Strength to csv...",
          "Exporting Lower Body", "Exporting Aerobic", "Exporting Aerobic to csv...",
          "Exporting Food", "Exporting Food to csv..."})
        EXPECT_TRUE(e.host.statuses.contains(statusText)) << statusText;

    for (const QString& name : kCsvFiles) {
        const QByteArray bytes = FileBytes(e.docs + "/" + name);
        // The two files of a skipped lower body are treated differently: zellower.csv is written
        // empty, while zellower2.csv is not touched and keeps its earlier bytes.
        EXPECT_EQ(bytes, name == "zellower2.csv" ? QByteArray("\"earlier\"\r")
                                                 : FileBytes(FixtureFile(name)))
            << name.toStdString();
        // No byte order mark, and a bare CR at the end of each record. The line break inside
        // kHardNote is an LF without a CR, so a CR LF found here would come from a wrong record
        // end. The empty case is zellower.csv.
        EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF")) << name.toStdString();
        EXPECT_FALSE(bytes.contains("\r\n")) << name.toStdString();
        EXPECT_TRUE(bytes.isEmpty() || bytes.endsWith('\r')) << name.toStdString();
    }

    // A second export of the same records gives the same bytes.
    Exported again;
    MakeFixture(again.t.store());
    // Moved aside so that the last check can tell whether the second export creates this file; it
    // must not. The others stay in place and are written over.
    QDir(e.docs).rename("zellower2.csv", "keep");
    again.docs = e.docs;
    again.Run();
    for (const QString& name : kCsvFiles) {
        if (name != "zellower2.csv") {
            EXPECT_EQ(FileBytes(e.docs + "/" + name), FileBytes(FixtureFile(name)))
                << name.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(e.docs + "/zellower2.csv"));
}

// Python's csv module reads each file back: every line has its number of fields and the hard
// fields come back whole.
TEST(CsvExport, PythonsCsvModuleReadsEveryFieldBack) {
    const QString python = QStandardPaths::findExecutable("python3");
    // A missing interpreter fails the test instead of skipping it, so this check cannot drop out
    // unnoticed.
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed (tools/setup.sh installs it)";
    Exported e;
    MakeFixture(e.t.store());
    e.Run();
    // newline='' hands the CR record ends and the LF inside the note to the csv module as they
    // are; by default Python would turn each CR into an LF before parsing.
    const char* script = R"(
import csv, json, sys, os
out = {}
for name in sys.argv[2:]:
    path = os.path.join(sys.argv[1], name)
    if os.path.exists(path):
        with open(path, newline='', encoding='utf-8') as f:
            out[name] = list(csv.reader(f))
print(json.dumps(out))
)";
    QProcess p;
    // With -c, sys.argv[0] is the option itself, so the folder is sys.argv[1] and the file names
    // start at sys.argv[2].
    QStringList args = {"-c", script, e.docs};
    args << kCsvFiles;
    p.start(python, args);
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject files = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const auto rows = [&](const char* name) { return files.value(name).toArray(); };
    // An index past the end gives an undefined value and so an empty string, which would satisfy
    // an expected "". The width checks below are what catch a missing column.
    const auto field = [&](const char* name, int row, int column) {
        return rows(name).at(row).toArray().at(column).toString();
    };
    const auto widths = [&](const char* name) {
        std::vector<int> w;
        for (const QJsonValue& row : rows(name))
            w.push_back(static_cast<int>(row.toArray().size()));
        return w;
    };

    // Four rows are the header and three days; the seed is not written. 185 is 5 leading fields
    // plus 36 sets of 5, 85 is the date plus 3 exercises of 28, and 91 is 16 fields plus 15 x 5
    // for the meals. Aerobic and food rows are one field longer than their header. The empty
    // zellower.csv yields no rows.
    EXPECT_EQ(widths("zelupper.csv"), (std::vector<int>{185, 185, 185, 185}));
    EXPECT_EQ(widths("zelupper2.csv"), (std::vector<int>{185, 185, 185, 185}));
    EXPECT_EQ(widths("zellower.csv"), std::vector<int>{});
    EXPECT_EQ(widths("zelaerobic.csv"), (std::vector<int>{85, 86, 86}));
    EXPECT_EQ(widths("zelfood.csv"), (std::vector<int>{91, 92, 92}));

    struct Expect {
        const char* file;
        int row, column;  // row 0 is the header; column 0-based
        QString text;
    };
    // In the strength files set n starts at column 5 + 5 x (n - 1), so group 2 begins at 65, set
    // 24 at 120 and group 3 at 125. The second file counts from 1 again, which puts group 5 at 65.
    // Exercises in the aerobic file are 28 columns apart, so their distances are at 6, 34 and 62.
    const Expect expected[] = {
        {"zelupper.csv", 0, 184, "Intensity 36"},
        {"zelupper.csv", 1, 0, "11/29/2004"},
        {"zelupper.csv", 1, 1, "7:5:0"},
        {"zelupper.csv", 1, 3, "True"},
        {"zelupper.csv", 1, 4, kHardNote},
        {"zelupper.csv", 1, 5, "Bench"},
        {"zelupper.csv", 1, 7, "80.00"},
        {"zelupper.csv", 1, 120, "Press, seated"},  // set 12 of group 2 is set 24
        {"zelupper.csv", 1, 122, "42.13"},
        {"zelupper.csv", 1, 125, "Row"},  // group 3 starts at set 25
        {"zelupper.csv", 2, 0, "11/30/2004"},
        {"zelupper.csv", 2, 1, ""},  // minute without an hour
        {"zelupper.csv", 2, 3, "False"},
        {"zelupper.csv", 2, 4, "<Click to add Notes>"},
        {"zelupper.csv", 2, 7, "7.50"},
        {"zelupper.csv", 2, 125, ""},  // no B record that day: not the next day's sets
        {"zelupper.csv", 3, 0, "12/1/2004"},
        {"zelupper.csv", 3, 3, ""},  // no A record that day
        {"zelupper2.csv", 1, 5, "Dips"},
        {"zelupper2.csv", 1, 6, "12"},
        {"zelupper2.csv", 1, 125, "Wrist curl"},
        {"zelupper2.csv", 3, 65, "Curl"},  // group 5, set 1, is set 13
        {"zelupper2.csv", 3, 69, "9"},
        {"zelaerobic.csv", 0, 29, "Exercise 2 - Start Time"},
        {"zelaerobic.csv", 1, 1, "6:0:15"},
        {"zelaerobic.csv", 1, 6, "5.25"},
        {"zelaerobic.csv", 1, 8, kUnicodeNote},
        {"zelaerobic.csv", 1, 28, "9"},  // minute 20: 20 % 11
        {"zelaerobic.csv", 1, 29, "18:45:0"},
        {"zelaerobic.csv", 1, 31, "False"},
        {"zelaerobic.csv", 1, 32, "Bike"},
        {"zelaerobic.csv", 1, 34, "10.00"},
        {"zelaerobic.csv", 1, 37, ""},  // block 2: minute 1 is 802; 805 is minute 4
        {"zelaerobic.csv", 1, 40, "8"},
        {"zelaerobic.csv", 2, 3, ""},
        {"zelaerobic.csv", 2, 62, ""},  // slot 3's distance without its name
        {"zelaerobic.csv", 2, 85, ""},
        {"zelfood.csv", 0, 12, "Systolid"},
        {"zelfood.csv", 1, 3, "12.50"},
        {"zelfood.csv", 1, 4, kUnicodeNote},
        {"zelfood.csv", 1, 5, "40.00"},
        {"zelfood.csv", 1, 10, "7.50"},
        {"zelfood.csv", 1, 16, "7:5"},
        {"zelfood.csv", 1, 17, "Eggs"},
        {"zelfood.csv", 1, 21, "12:30"},
        {"zelfood.csv", 2, 2, "179"},
        {"zelfood.csv", 2, 1, ""},
        {"zelfood.csv", 2, 16, ""},
    };
    for (const Expect& x : expected) {
        EXPECT_EQ(field(x.file, x.row, x.column), x.text)
            << x.file << " row " << x.row << " column " << x.column;
    }
}

// "%.2f" as printf writes it: an exact tie rounds to even, a value just below it down, a
// negative zero keeps its sign; in each of the three families.
TEST(CsvExport, TwoDecimalsAreThoseOfPrintf) {
    // 42.125 and 0.375 are exact in binary and therefore true ties: 42.12 ends in an even digit
    // and stands, while 0.37 would end in an odd one and becomes 0.38. 2.675 is stored slightly
    // below its decimal value and gives 2.67.
    const struct {
        double value;
        const char* text;
    } cases[] = {{80, "80.00"},   {7.5, "7.50"},   {42.125, "42.12"},     {0.375, "0.38"},
                 {2.675, "2.67"}, {-0.0, "-0.00"}, {1e6 / 3, "333333.33"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const StoreRecord weight =
            Day({2004, 11, 29}, {P::MakeText(106, "Bench"), P::MakeDouble(108, c.value)});
        // The field functions are called directly, without a store or files. The B record may be
        // null, as for a day that exists only in A.
        EXPECT_EQ(StrengthFields(&weight, nullptr, false).at(7).toStdString(), c.text);
        const StoreRecord distance = Day({2004, 11, 29}, {P::MakeDouble(722, c.value)});
        EXPECT_EQ(AerobicFields(distance).at(6).toStdString(), c.text);
        const StoreRecord bodyFat = Day({2004, 11, 29}, {P::MakeDouble(1003, c.value)});
        EXPECT_EQ(FoodFields(bodyFat).at(3).toStdString(), c.text);
    }
}

// daysA and daysB come on top of the seed, so each database holds one record more than the number
// given.
struct PairCase {
    const char* label;
    int daysA, daysB;
    bool exported;
};

class StrengthPairs : public ::testing::TestWithParam<PairCase> {};

// The seed record counts: two records (seed and one day) are too few in either database.
TEST_P(StrengthPairs, ExportOnlyFromThreeRecordsInBoth) {
    const PairCase& c = GetParam();
    Exported e;
    CreateUserDbs(e.t.store());
    // Each day names an exercise, because an export also compacts and a day without content could
    // be removed before it counts.
    for (int d = 0; d < c.daysA; ++d)
        AddRecord(e.t.store(), UserDbName(UserDb::LowerA),
                  Day(QDate(2010, 3, 1).addDays(d), {P::MakeText(106, "Squat")}));
    for (int d = 0; d < c.daysB; ++d)
        AddRecord(e.t.store(), UserDbName(UserDb::LowerB),
                  Day(QDate(2010, 3, 1).addDays(d), {P::MakeText(306, "Raise")}));
    e.Run();
    const QByteArray first = FileBytes(e.docs + "/zellower.csv");
    const QByteArray second = FileBytes(e.docs + "/zellower2.csv");
    // The upper body, with its seed records only, is too small in every case.
    const auto tooFew =
        e.host.messages.count("Not all databases were exported due to insufficient entries.");
    // The upper body accounts for one of these messages, so a second one appears only when the
    // lower body is skipped as well.
    if (c.exported) {
        EXPECT_EQ(tooFew, 1);
        // The header and two days make three records with one CR each. The second file gets its
        // rows too, although no day here has sets for it.
        EXPECT_EQ(first.count('\r'), 3);
        EXPECT_EQ(second.count('\r'), 3);
        EXPECT_TRUE(first.contains("\"3/2/2010\",\"\",\"\",\"\",\"\",\"Squat\""));
    } else {
        EXPECT_EQ(tooFew, 2);
        EXPECT_TRUE(first.isEmpty());
        // FileBytes gives this text for a file that does not exist, which sets the absent
        // zellower2.csv apart from zellower.csv, created without a byte.
        EXPECT_EQ(second, "<missing>");
    }
    // Too few records is a notice, not a failure, so the export still ends as successful.
    EXPECT_EQ(e.host.messages.last(), "Export successful!");
}

// OneDayInA has two records in A and three in B: one short side is enough to skip the pair.
INSTANTIATE_TEST_SUITE_P(Cases, StrengthPairs,
                         ::testing::Values(PairCase{"OneDayEach", 1, 1, false},
                                           PairCase{"OneDayInA", 1, 2, false},
                                           PairCase{"TwoDaysEach", 2, 2, true}),
                         [](const auto& info) { return info.param.label; });

// A documents folder named on the command line may not exist yet: it is made, as for a backup.
TEST(CsvExport, AMissingDocumentsFolderIsMade) {
    Exported e;
    MakeFixture(e.t.store());
    QDir(e.docs).removeRecursively();
    // Two levels are missing now, documents and deeper, so making only the last one would not be
    // enough.
    e.docs += "/deeper";
    e.Run();
    EXPECT_TRUE(e.result.Complete());
    EXPECT_EQ(e.host.messages.last(), "Export successful!");
    EXPECT_EQ(FileBytes(e.docs + "/zelfood.csv"), FileBytes(FixtureFile("zelfood.csv")));
}

// An export that cannot write leaves the store as it was: the compacts go with their files.
TEST(CsvExport, WhenTheFilesCannotBeWrittenTheStoreIsUnchanged) {
    struct Case {
        const char* label;
        bool fullDisk;  // else a folder that cannot be made
    };
    // The order matters: GTEST_SKIP returns from the whole test, not from one round of the loop,
    // so the folder case has to run before the one that may skip.
    for (const Case c : {Case{"folder", false}, Case{"full disk", true}}) {
        SCOPED_TRACE(c.label);
        Exported e;
        MakeFixture(e.t.store());
        // Empty days for the compacts of the families that have files to write.
        for (UserDb db : {UserDb::UpperA, UserDb::UpperB, UserDb::Aerobic, UserDb::Food})
            AddRecord(e.t.store(), UserDbName(db), Day({2005, 1, 1}));
        test::FullDisk disk;
        if (c.fullDisk) {
            if (!disk.Mounted())
                GTEST_SKIP() << "no tmpfs to fill";
            e.docs = disk.Path();
            disk.Fill();
        } else {
            // A plain file stands where a folder would be needed, so no path below it can be
            // created.
            QFile blocker(e.t.dir() + "/blocker");
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            e.docs = blocker.fileName() + "/documents";
        }
        // Taken after the empty days are in, so an equal dump afterwards means that they are still
        // there and that no compact was kept.
        const QString before = test::DumpStore(e.t.store());
        e.Run();
        EXPECT_EQ(test::DumpStore(e.t.store()), before);
        EXPECT_FALSE(e.result.Complete());
        EXPECT_FALSE(e.host.messages.contains("Export successful!"));
        // Stops on an empty list, because last() below needs an entry.
        ASSERT_FALSE(e.host.messages.isEmpty());
        EXPECT_TRUE(e.host.messages.last().startsWith(c.fullDisk ? "Export incomplete!"
                                                                 : "Export failed!  The folder "))
            << e.host.messages.last().toStdString();
        // The lower body is left out: its single day is too few for an export, so it has no rows
        // to lose.
        for (const QString& name : {kCsvUpper, kCsvUpper2, kCsvAerobic, kCsvFood}) {
            EXPECT_TRUE(e.result.notWritten.contains(name)) << name.toStdString();
            EXPECT_FALSE(QFileInfo::exists(e.docs + "/" + name)) << name.toStdString();
        }
    }
}

// One file fails and the rest go through. The four files counted at the end are the two upper
// ones, the empty zellower.csv and zelfood.csv; the folder zelaerobic.csv is not listed by
// QDir::Files, and zellower2.csv is not made.
TEST(CsvExport, AFileThatCannotBeReplacedKeepsItsPlaceAndTheOthersAreWritten) {
    Exported e;
    MakeFixture(e.t.store());
    // A folder of that name: the finished file cannot be renamed over it.
    ASSERT_TRUE(QDir(e.docs).mkdir("zelaerobic.csv"));
    e.Run();
    EXPECT_EQ(e.result.notWritten, QStringList{"zelaerobic.csv"});
    EXPECT_TRUE(e.host.statuses.contains("Could not write zelaerobic.csv"));
    EXPECT_TRUE(QFileInfo(e.docs + "/zelaerobic.csv").isDir());
    EXPECT_EQ(FileBytes(e.docs + "/zelfood.csv"), FileBytes(FixtureFile("zelfood.csv")));
    EXPECT_EQ(e.host.messages.last(),
              "Export incomplete!  These files could not be written in " +
                  QDir::toNativeSeparators(e.docs) +
                  ": zelaerobic.csv.  Any earlier files of these names are unchanged.");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(e.docs).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 4);
}

// Nothing is cut: a note far longer than any field buffer comes back whole.
TEST(CsvExport, ALongNoteIsWrittenWhole) {
    Exported e;
    CreateUserDbs(e.t.store());
    QString note;
    // The 400 numbered pieces make 2690 characters, or 3090 bytes in UTF-8 because of the é. The
    // numbers differ, so a lost stretch would show, and the commas have to stay inside the quotes.
    for (int i = 0; i < 400; ++i)
        note += QStringLiteral("%1 é, ").arg(i);
    // The seed and one day are only two records, yet the food file is written: the minimum of
    // three is not applied here.
    AddRecord(e.t.store(), UserDbName(UserDb::Food), Day({2011, 1, 2}, {P::MakeText(1132, note)}));
    e.Run();
    const QByteArray bytes = FileBytes(e.docs + "/zelfood.csv");
    EXPECT_TRUE(bytes.contains("\"1/2/2011\",\"\",\"\",\"\",\"" + note.toUtf8() + "\","));
}

TEST(CsvExport, CancelledWritesNothing) {
    Exported e;
    MakeFixture(e.t.store());
    // ExportCsv is called directly below, because Run would answer OK.
    e.host.AnswerCancel();
    e.result = ExportCsv(e.t.store(), CurrentUser(), e.docs, e.host);
    EXPECT_TRUE(e.result.cancelled);
    EXPECT_EQ(e.host.Status(), "Cancelled.");
    // Not even empty files may appear, unlike an export that runs and finds no data.
    EXPECT_TRUE(QDir(e.docs).isEmpty());
    EXPECT_TRUE(e.host.messages.isEmpty());
}

TEST(CsvExport, MissingAndEmptyDatabasesLeaveTheirFilesEmpty) {
    Exported e;
    CreateUserDbs(e.t.store());
    {
        // Sets up both ways of having no data: the aerobic database is removed, while the food
        // database stays but loses its seed, its only record.
        StoreDatabase db(e.t.store());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Aerobic)));
        ASSERT_TRUE(db.DeleteDatabase());
        ASSERT_TRUE(db.Open(UserDbName(UserDb::Food)));
        ASSERT_TRUE(db.SeekFirst());
        ASSERT_TRUE(db.DeleteCurrent());
    }
    e.Run();
    EXPECT_TRUE(e.host.statuses.contains("Aerobic db not found."));
    EXPECT_TRUE(e.host.statuses.contains("Food db empty"));
    // An empty result rather than "<missing>": both files must exist and hold no bytes.
    EXPECT_EQ(FileBytes(e.docs + "/zelaerobic.csv"), "");
    EXPECT_EQ(FileBytes(e.docs + "/zelfood.csv"), "");
    EXPECT_EQ(e.host.messages.last(), "Export successful!");
}

}  // namespace
}  // namespace zel
