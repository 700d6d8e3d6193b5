// The CSV import: the export's six files read back (as written and as a spreadsheet saves them),
// on generated data of every field kind, merged into the days a user has, and refused whole when
// any one of them cannot be read as it was meant.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <random>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "strength/StrengthRecords.h"
#include "support/FaultLoop.h"
#include "support/TempStore.h"
#include "utilities/BackupRestore.h"
#include "utilities/CsvExport.h"
#include "utilities/CsvImport.h"
#include "utilities/CsvReader.h"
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
    // The seed and the order of the draws fix the data together: one draw more or less in a helper
    // shifts every value after it. A test that leans on a certain day of a certain seed has to be
    // looked at again after such a change.
    explicit Generator(unsigned seed) : rng_(seed) {}

    // Fills the databases of the unnamed user. The loops give 12 upper, 12 lower, 10 aerobic and
    // 10 food days, 44 in all, and the round-trip test counts on that when it asks for more than
    // 40 imported days.
    void Fill(RecordStore& store) {
        CreateUserDbs(store);
        for (BodyRegion region : {BodyRegion::Upper, BodyRegion::Lower}) {
            const bool upper = region == BodyRegion::Upper;
            const QString a = UserDbName(upper ? UserDb::UpperA : UserDb::LowerA);
            const QString b = UserDbName(upper ? UserDb::UpperB : UserDb::LowerB);
            for (int d = 0; d < 12; ++d) {
                // Days are three apart and lower body is one day behind upper, so the two regions
                // do not share a date here. The range runs from December into January and so takes
                // in a change of year.
                const QDate day = QDate(2025, 12, 20).addDays(d * 3 + (upper ? 0 : 1));
                // Over 12 days each value comes up three times: six days in both databases, three
                // in A alone and three in B alone. The export and import then have to pair records
                // where one half is missing.
                const int where = d % 4;  // 0, 1: both; 2: A only; 3: B only
                if (where != 3)
                    AddRecord(store, a, StrengthA(day));
                if (where != 2)
                    AddRecord(store, b, StrengthB(day));
            }
        }
        // January 2 to 11, so the day of the month is written with one digit and with two.
        for (int d = 0; d < 10; ++d)
            AddRecord(store, UserDbName(UserDb::Aerobic), AerobicDay(QDate(2026, 1, 2).addDays(d)));
        // February 27 plus nine days ends on March 8, across a month end in a year without a leap
        // day.
        for (int d = 0; d < 10; ++d)
            AddRecord(store, UserDbName(UserDb::Food), FoodDay(QDate(2026, 2, 27).addDays(d)));
    }

private:
    // Both ends are included, so a caller that wants an index has to pass the size less one, as
    // Text() does.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // The draw is from 1 to 100, so Chance(80) is true for 1 to 80 and false for the other twenty.
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // The empty string is one of the choices, so a property made from this can be present and
    // still hold no text.
    QString Text() { return kHardTexts[Int(0, static_cast<int>(kHardTexts.size()) - 1)]; }
    // Quarters, so that two decimals hold them exactly; the top of the page's range now and then.
    double Quarter(double upper) {
        // For 999 the draw is 0 to 3996 and the division by 4.0 gives 0 to 999 in steps of 0.25.
        // The top itself is returned as passed, so callers must hand in a value that two decimals
        // hold exactly.
        return Chance(10) ? upper : Int(0, static_cast<int>(upper * 4)) / 4.0;
    }
    // The top value gets an extra one in ten chance, since a plain draw from 0 to 1439 would
    // seldom reach it. The cast needs a top of at most 65535.
    std::uint16_t U16(int upper) {
        return static_cast<std::uint16_t>(Chance(10) ? upper : Int(0, upper));
    }

    // Adds sets 1 to n of one group without a gap. Except for the exercise, a field is left out
    // about one time in five, so the files get empty cells in the middle of a set.
    void AddSets(StoreRecord& r, int group) {
        // At least one set is made, so a group that is filled at all has the named exercise of set
        // 1.
        const int sets = Int(1, kSetsPerGroup);
        for (int set = 1; set <= sets; ++set) {
            // Set 1's exercise is never empty: the compact keeps the day.
            r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Exercise),
                                  set == 1 ? QStringLiteral("Bench, flat") : Text()));
            if (Chance(80))
                r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Reps), Text()));
            if (Chance(80))
                r.AddProp(P::MakeDouble(SetFieldIdent(group, set, SetField::Weight), Quarter(999)));
            if (Chance(80))
                r.AddProp(P::MakeText(SetFieldIdent(group, set, SetField::Rest), Text()));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(SetFieldIdent(group, set, SetField::Intensity), U16(10)));
        }
    }

    // The A half of a strength day: times, notes, the completed mark and groups 1 and 2. Both
    // groups can be skipped, and the day then has no set in this database.
    StoreRecord StrengthA(const QDate& day) {
        StoreRecord r = Day(day);
        // Minute and seconds are drawn inside this branch, so they exist only beside a start hour.
        // The hour can also stand alone: the exported day of the refusal tests stores just hour 6
        // and its file shows "6:0:0".
        if (Chance(80)) {
            r.AddProp(P::MakeUInt16(kIdStartHour, static_cast<std::uint16_t>(Int(0, 23))));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(kIdStartMinute, static_cast<std::uint16_t>(Int(0, 59))));
            if (Chance(80))
                r.AddProp(P::MakeUInt16(kIdElapsedSeconds, static_cast<std::uint16_t>(Int(0, 59))));
        }
        // 1439 minutes is 23 hours and 59 minutes, the last whole minute before a full day.
        if (Chance(80))
            r.AddProp(P::MakeUInt16(kIdElapsedMinutes, U16(1439)));
        r.AddProp(P::MakeInt32(kIdCompleted, Int(0, 1)));
        // The suffix keeps the notes from being empty even when Text() draws the empty string, and
        // it puts more text after a line end or a quote at the end of the drawn text.
        r.AddProp(P::MakeText(kIdNotes, Text() + QStringLiteral(" notes")));
        for (int group = 1; group <= 2; ++group) {
            if (Chance(70))
                AddSets(r, group);
        }
        return r;
    }

    // The B half of a strength day, groups 3 to 6, without times or notes.
    StoreRecord StrengthB(const QDate& day) {
        StoreRecord r = Day(day);
        // One group is filled whatever the draws below say. On a day that is only in B this is
        // what gives the day an exercise, and without it the compact could remove the day.
        AddSets(r, Int(3, 6));
        for (int group = 3; group <= 6; ++group) {
            // The group filled above can be drawn here again, and AddSets then passes the same
            // identifiers to AddProp a second time.
            if (Chance(50))
                AddSets(r, group);
        }
        return r;
    }

    // Fills one aerobic slot. With named false the exercise name is left out while the other
    // fields are still drawn, which is the form a removed exercise leaves behind.
    void AddSlot(StoreRecord& r, int slot, bool named) {
        // The pointer is used without a check, so slot has to be one that FindSlotIdents knows;
        // the callers pass 1 to 3.
        const SlotIdents& s = *FindSlotIdents(slot);
        // Slot 1 has a fixed name, so its name is not empty. Slots 2 and 3 can draw the empty
        // string.
        if (named)
            r.AddProp(P::MakeText(s.name, slot == 1 ? QStringLiteral("Run") : Text()));
        // The hour is stored without a chance draw, unlike in StrengthA, so the minute and seconds
        // below have an hour to belong to.
        r.AddProp(P::MakeUInt16(s.startHour, static_cast<std::uint16_t>(Int(0, 23))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.startMinute, static_cast<std::uint16_t>(Int(0, 59))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.elapsedSeconds, static_cast<std::uint16_t>(Int(0, 59))));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.elapsedMinutes, U16(1439)));
        if (Chance(80))
            r.AddProp(P::MakeInt32(s.completed, Int(0, 1)));
        if (Chance(80))
            r.AddProp(P::MakeText(s.course, Text()));
        if (Chance(80))
            r.AddProp(P::MakeDouble(s.distance, Quarter(999.75)));
        if (Chance(80))
            r.AddProp(P::MakeUInt16(s.heartRate, U16(999)));
        if (Chance(80))
            r.AddProp(P::MakeText(s.notes, Text()));
        // About one minute in ten has no rating, which leaves gaps inside the row of rating
        // columns and not just at its end.
        for (int minute = 1; minute <= kRatingMinutes; ++minute) {
            if (Chance(90))
                r.AddProp(P::MakeUInt16(s.Rating(minute), static_cast<std::uint16_t>(Int(0, 11))));
        }
    }

    StoreRecord AerobicDay(const QDate& day) {
        StoreRecord r = Day(day);
        // Named slots are filled from 1 upwards without a gap. With one slot used, a leftover in
        // slot 3 has an empty slot 2 in front of it.
        const int used = Int(1, 3);
        for (int slot = 1; slot <= used; ++slot)
            AddSlot(r, slot, true);
        // Leftovers of a removed exercise: not written.
        if (used < 3 && Chance(50))
            AddSlot(r, 3, false);
        return r;
    }

    // A food day with notes, a random choice of the measurements and at least one meal.
    StoreRecord FoodDay(const QDate& day) {
        StoreRecord r = Day(day);
        r.AddProp(P::MakeText(kIdNotes, Text()));
        for (const MeasureInfo& m : kMeasures) {
            if (!Chance(80))
                continue;
            // The kind in the table picks the property type, so a new measurement needs no change
            // here. The floor turns a top such as 99.9 for body fat into 99, which a double and
            // two decimals both hold exactly; 99.9 itself would not do.
            r.AddProp(m.kind == PropKind::Double
                          ? P::MakeDouble(m.ident, Quarter(std::floor(m.upper)))
                          : P::MakeUInt16(m.ident, U16(static_cast<int>(m.upper))));
        }
        // In time order, as the pages keep them; now and then two at one time.
        const int meals = Int(1, kMaxMeals);
        // The first meal is at 2:00 at the latest. The fault test below relies on this when it
        // stores meals at 22:00 and 23:00 that the file's meals have to come before.
        int minutes = Int(0, 120);
        for (int m = 1; m <= meals; ++m) {
            r.AddProp(
                P::MakeFileTime(MealTimeIdent(m), TimeOfDayValue(minutes / 60, minutes % 60)));
            // A step of 0 gives two meals at one time. With the 15 meals a day can hold, the last
            // one is at 120 + 14 * 90 = 1380 minutes, or 23:00, at the latest. The cap keeps the
            // hour below 24 if the limits here are raised.
            minutes = std::min(minutes + Int(0, 90), 23 * 60 + 59);
            // All four items can be skipped, so a meal may consist of its time alone.
            for (int item = 0; item < 4; ++item) {
                if (Chance(80))
                    r.AddProp(P::MakeText(MealItemIdent(m, item), Text()));
            }
        }
        return r;
    }

    // The one state of the class. Each helper draws from it in turn, and the distributions are
    // made anew for each draw.
    std::mt19937 rng_;
};

// Makes the folder inside the temporary store's own folder. mkpath also succeeds when the folder
// is there already, so tests can call this again with the same name to get the same path.
QString Folder(const TempStore& t, const QString& name) {
    const QString path = QDir(t.dir()).filePath(name);
    QDir().mkpath(path);
    return path;
}

// Uses a host of its own, so that the export's messages do not mix with those of the import, which
// the tests compare as a whole list.
bool Export(RecordStore& store, const CurrentUser& user, const QString& dir) {
    RecordingHost host;
    host.AnswerOk();
    return ExportCsv(store, user, dir, host).Complete();
}

// Makes the user current without making databases for it. EXPECT is used because ASSERT returns
// without a value and does not compile in a function that returns one.
CurrentUser NamedUser(const QString& name) {
    CurrentUser user;
    EXPECT_TRUE(test::MakeCurrent(user, name));
    return user;
}

// Opening for writing empties a file that is already there. A failed ASSERT leaves this helper
// only, and the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The files as a spreadsheet saves them again: quotes only where a field needs them, lines ended
// by 10, numbers as numbers ("80.00" is 80), TRUE and FALSE, every line as wide as the widest.
QByteArray AsSpreadsheetSavesIt(const QByteArray& bytes) {
    // The lines are taken apart by the import's own reader, so a mistake in it would show up here
    // too. ReadsTheLinesOfBothForms checks the reader by itself against fixed bytes.
    std::vector<QStringList> lines;
    int bad = 0;
    QString why;
    EXPECT_TRUE(ReadCsvLines(bytes, &lines, &bad, &why)) << why.toStdString();
    qsizetype width = 0;
    // The day lines have one field more than the header because of the comma at their end, so here
    // the header is the one that gets padded.
    for (const QStringList& line : lines)
        width = std::max(width, line.size());
    // Both ends are anchored and a point is required, so "80.00" matches while "140", "7:5" and "8
    // reps" stay as they are.
    static const QRegularExpression number(QStringLiteral("\\A[0-9]+\\.[0-9]+\\z"));
    QByteArray out;
    for (QStringList line : lines) {
        while (line.size() < width)
            line << QString();
        for (qsizetype i = 0; i < line.size(); ++i) {
            QString f = line[i];
            // QString::number keeps six significant digits by default, enough for 999.75. "12.50"
            // becomes "12.5" and "80.00" becomes "80".
            if (number.match(f).hasMatch())
                f = QString::number(f.toDouble());
            else if (f == "True" || f == "False")
                f = f.toUpper();
            // Looked at after the changes above, on the text that is really written. A lone
            // carriage return needs quotes as well, since the reader takes it for a line end
            // outside them.
            if (f.contains(',') || f.contains('"') || f.contains('\n') || f.contains('\r'))
                f = '"' + f.replace("\"", "\"\"") + '"';
            // Written as UTF-8 without a mark in front, so the reader goes by the system's
            // encoding and not by a mark.
            out += (i > 0 ? "," : "") + f.toUtf8();
        }
        out += '\n';
    }
    return out;
}

TEST(CsvImport, RoundTripIntoANewUserGivesTheSameBytes) {
    // Three seeds give three sets of data. A failure can be repeated with the seed in the trace
    // alone.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        TempStore t;
        Generator(seed).Fill(t.store());
        const QString first = Folder(t, "first");
        const QString second = Folder(t, "second");
        const QString docs = Folder(t, "docs");
        ASSERT_TRUE(Export(t.store(), CurrentUser(), first));

        // The user has no databases yet: the import makes them.
        const CurrentUser copy = NamedUser("Copy");
        RecordingHost host;
        // The files are compared and not the records, because different records can export alike:
        // a start time with a missing minute is written with a 0 for it.
        const CsvImportResult r = ImportCsv(t.store(), copy, first, docs, host);
        ASSERT_EQ(r.outcome, CsvImportOutcome::Imported) << r.message.toStdString();
        EXPECT_EQ(host.messages, QStringList{"Import successful!"});
        EXPECT_EQ(host.reloads, 1);
        // The generator makes 44 days, so a lower count means that days were lost on the way.
        EXPECT_GT(r.days, 40);

        ASSERT_TRUE(Export(t.store(), copy, second));
        for (const QString& name : kCsvFiles) {
            const QByteArray bytes = FileBytes(first + "/" + name);
            // Two files that are both empty or hold just a header would also be equal; more than
            // three line ends rule that out.
            EXPECT_GT(bytes.count('\r'), 3) << name.toStdString();
            EXPECT_EQ(FileBytes(second + "/" + name), bytes) << name.toStdString();
        }
        // A second import of the same files changes nothing, nor does one of the files as a
        // spreadsheet saved them.
        const auto once = test::Snapshot(t.store(), "Copy");
        // The data is all there already, so this merge replaces each set and meal with its equal.
        // A merge that added where it should replace would show as a difference.
        ASSERT_EQ(ImportCsv(t.store(), copy, first, docs, host).outcome,
                  CsvImportOutcome::Imported);
        EXPECT_EQ(test::Snapshot(t.store(), "Copy"), once);
        const QString sheet = Folder(t, "sheet");
        for (const QString& name : kCsvFiles)
            WriteFile(sheet + "/" + name, AsSpreadsheetSavesIt(FileBytes(first + "/" + name)));
        // Goes into the user who has the data already. A value that the spreadsheet's form
        // changed, such as 80 for "80.00", would replace the stored one and break the comparison
        // below.
        const CsvImportResult again = ImportCsv(t.store(), copy, sheet, docs, host);
        ASSERT_EQ(again.outcome, CsvImportOutcome::Imported) << again.message.toStdString();
        EXPECT_EQ(test::Snapshot(t.store(), "Copy"), once);
    }
}

// Looks the day up by its key and not by position, so the seed record and the order of the days do
// not matter. A missing day is reported as a failure and gives an empty record, and the test runs
// on.
StoreRecord FoodRecordOf(RecordStore& store, const QString& user, const QDate& date) {
    for (const StoreRecord& r : test::ReadAll(store, UserDbName(UserDb::Food, user))) {
        if (r.FileTimeAt(kDayKeyIdent) == DayKey(date))
            return r;
    }
    ADD_FAILURE() << "no food day " << date.toString().toStdString();
    return {};
}

// Lists the meals in the order ReadMeals gives them, so comparing the list also checks their
// order. Only the protein is shown, the item that Meals below fills.
QStringList MealTimes(const StoreRecord& day) {
    QStringList times;
    for (const Meal& m : ReadMeals(day))
        times << m.time.toString("H:mm") + " " + m.protein;
    return times;
}

// Puts the meals into slots 1, 2 and so on in the order given, without sorting. A test can
// therefore store a day whose slots are not in time order.
std::vector<StoreProperty> Meals(std::vector<std::pair<int, const char*>> meals) {
    std::vector<StoreProperty> props;
    int slot = 1;
    for (const auto& [hour, protein] : meals) {
        props.push_back(P::MakeFileTime(MealTimeIdent(slot), TimeOfDayValue(hour, 0)));
        props.push_back(P::MakeText(MealItemIdent(slot, 0), protein));
        ++slot;
    }
    return props;
}

// Files of another user's days, imported into a user who already has data on those days: a set,
// a meal and a measurement the files hold replace the stored ones; everything else stays.
TEST(CsvImport, MergesIntoTheDaysThatExist) {
    TempStore t;
    CreateUserDbs(t.store());
    CreateUserDbs(t.store(), "Ann");
    const QDate day(2026, 3, 1);
    // The files: chest sets 1 and 3 (set 1 without weight), body fat, meals at 12, 13, 19, 21.
    for (UserDb db : {UserDb::UpperA, UserDb::UpperB}) {
        // Both databases get both days, though B's records are empty. March 1 meets Ann's day, and
        // March 2 is new to her.
        for (int d = 0; d < 2; ++d) {
            std::vector<StoreProperty> props;
            if (db == UserDb::UpperA)
                props = {P::MakeText(106, "Fly"), P::MakeText(107, "8"), P::MakeText(116, "Dips"),
                         P::MakeDouble(118, 40)};
            AddRecord(t.store(), UserDbName(db), Day(day.addDays(d), props));
        }
    }
    std::vector<StoreProperty> food =
        Meals({{12, "Fish"}, {13, "Rice"}, {19, "Soup"}, {21, "Nuts"}});
    // Weight is left out on purpose: Ann's 170 must survive an empty cell, while her body fat of
    // 20 gives way to 18.5.
    food.push_back(P::MakeDouble(1003, 18.5));
    AddRecord(t.store(), UserDbName(UserDb::Food), Day(day, food));
    const QString dir = Folder(t, "csv");
    const QString docs = Folder(t, "docs");
    ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));

    // Ann's day: chest sets 1 and 5, a back set, meals at 7, 9, 12, 15, 18, weight and body fat.
    const P set1[] = {P::MakeText(106, "Bench"), P::MakeText(107, "10"), P::MakeDouble(108, 80),
                      P::MakeText(109, "60s"), P::MakeUInt16(110, 7)};
    const P set5[] = {P::MakeText(126, "Incline"), P::MakeText(127, "12"), P::MakeDouble(128, 50),
                      P::MakeText(129, "90s"), P::MakeUInt16(130, 6)};
    // Set 1 has all five fields and the file's set 1 has two, exercise and reps. That tells a set
    // replaced whole from one merged field by field.
    std::vector<P> upper(std::begin(set1), std::end(set1));
    upper.insert(upper.end(), std::begin(set5), std::end(set5));
    // The files hold no notes for this day, and an empty cell must not erase these.
    upper.push_back(P::MakeText(kIdNotes, "mine"));
    AddRecord(t.store(), UserDbName(UserDb::UpperA, "Ann"), Day(day, upper));
    AddRecord(t.store(), UserDbName(UserDb::UpperB, "Ann"), Day(day, {P::MakeText(306, "Row")}));
    std::vector<StoreProperty> annFood =
        Meals({{7, "Eggs"}, {9, "Oats"}, {12, "Beans"}, {15, "Apple"}, {18, "Pasta"}});
    annFood.push_back(P::MakeUInt16(1002, 170));
    annFood.push_back(P::MakeDouble(1003, 20));
    AddRecord(t.store(), UserDbName(UserDb::Food, "Ann"), Day(day, annFood));
    // A day that is not in the files at all, to show that the import leaves such days alone.
    AddRecord(t.store(), UserDbName(UserDb::Food, "Ann"),
              Day(day.addDays(5), Meals({{8, "Kept"}})));

    const CurrentUser ann = NamedUser("Ann");
    const auto before = test::Snapshot(t.store(), "Ann");
    RecordingHost host;
    const CsvImportResult r = ImportCsv(t.store(), ann, dir, docs, host);
    ASSERT_EQ(r.outcome, CsvImportOutcome::Imported) << r.message.toStdString();

    const std::vector<StoreRecord> a = test::ReadAll(t.store(), UserDbName(UserDb::UpperA, "Ann"));
    ASSERT_EQ(a.size(), 3u);  // the seed, Ann's day, the file's second day
    // Records come in date order: the seed of 1968 first, then March 1, then March 2.
    const StoreRecord& got = a[1];
    EXPECT_EQ(got.TextAt(106), "Fly");
    EXPECT_EQ(got.TextAt(107), "8");
    // Ann's 80 must be gone. If it stayed, the set would show the file's exercise with a weight
    // that belongs to her old one.
    EXPECT_FALSE(got.DoubleAt(108)) << "set 1 is the file's, whole";
    EXPECT_EQ(got.TextAt(109), "");
    EXPECT_FALSE(got.UInt16At(110));
    for (const P& p : set5)
        EXPECT_EQ(*got.FindProp(p.Ident()), p) << "set 5 stays whole: " << p.Ident();
    EXPECT_EQ(got.TextAt(116), "Dips");
    EXPECT_EQ(got.DoubleAt(118), 40);
    EXPECT_EQ(got.TextAt(kIdNotes), "mine");
    const std::vector<StoreRecord> b = test::ReadAll(t.store(), UserDbName(UserDb::UpperB, "Ann"));
    EXPECT_EQ(b[1].TextAt(306), "Row");

    const StoreRecord foodDay = FoodRecordOf(t.store(), "Ann", day);
    // Four meals from the file and five of Ann's make eight, because both have one at 12:00, where
    // Fish takes the place of Beans. The others fall between each other by time, so appending the
    // file's meals would fail here.
    EXPECT_EQ(MealTimes(foodDay),
              (QStringList{"7:00 Eggs", "9:00 Oats", "12:00 Fish", "13:00 Rice", "15:00 Apple",
                           "18:00 Pasta", "19:00 Soup", "21:00 Nuts"}));
    EXPECT_EQ(foodDay.UInt16At(1002), 170);
    EXPECT_EQ(foodDay.DoubleAt(1003), 18.5);
    EXPECT_EQ(MealTimes(FoodRecordOf(t.store(), "Ann", day.addDays(5))), QStringList{"8:00 Kept"});
    // The import must not leave the temporary database in the store.
    EXPECT_FALSE(StoreDatabase::Exists(t.store(), kTempDatabase));

    // A second import changes nothing; the data from before it is in the safety copy.
    const auto once = test::Snapshot(t.store(), "Ann");
    // Each import makes a safety copy first, even one that changes nothing.
    ASSERT_EQ(ImportCsv(t.store(), ann, dir, docs, host).outcome, CsvImportOutcome::Imported);
    EXPECT_EQ(test::Snapshot(t.store(), "Ann"), once);
    const QStringList copies = SafetyCopies(docs, "Ann", kBeforeImport);
    ASSERT_EQ(copies.size(), 2);  // one for each import, neither over the other
    // The status has to name the newest copy, the one from the import just made.
    EXPECT_TRUE(host.Status().endsWith(QFileInfo(copies.last()).fileName()))
        << host.Status().toStdString();
    EXPECT_TRUE(QFileInfo(copies.last()).size() > 0);
    // Shows that the first import changed something, without which the check that a second one
    // changes nothing would prove little.
    EXPECT_NE(once, before);
}

TEST(CsvImport, ADayWhoseMealsWouldPassFifteenIsRefusedAndNothingIsImported) {
    TempStore t;
    CreateUserDbs(t.store());
    CreateUserDbs(t.store(), "Ann");
    const QDate day(2026, 3, 1);
    // Six meals at 1 to 6 o'clock. None shares a time with Ann's ten at 10 to 19 o'clock, so no
    // meal replaces another and the sum is 16, one above the limit.
    AddRecord(t.store(), UserDbName(UserDb::Food),
              Day(day, Meals({{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {5, "e"}, {6, "f"}})));
    const QString dir = Folder(t, "csv");
    ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));
    std::vector<std::pair<int, const char*>> ten;
    for (int h = 10; h < 20; ++h)
        ten.push_back({h, "x"});
    AddRecord(t.store(), UserDbName(UserDb::Food, "Ann"), Day(day, Meals(ten)));
    // Data of another kind, so that the comparison at the end covers more than the food database.
    AddRecord(t.store(), UserDbName(UserDb::Aerobic, "Ann"), Day(day, {P::MakeText(701, "Run")}));

    const QString before = test::DumpStore(t.store());
    RecordingHost host;
    const CsvImportResult r = ImportCsv(t.store(), NamedUser("Ann"), dir, Folder(t, "docs"), host);
    EXPECT_EQ(r.outcome, CsvImportOutcome::Refused);
    EXPECT_EQ(r.message.toStdString(),
              "zelfood.csv, line 2: Date '3/1/2026' would have 16 meals with those stored for that "
              "day, where a day holds at most 15.  Nothing was imported.");
    EXPECT_EQ(test::DumpStore(t.store()), before);
}

// One file mended into a state that cannot be read as it was meant: refused by file and line,
// and nothing of the other five is imported either.
struct Broken {
    const char* name;
    const char* file;
    // Gets the exported file and returns what to put in its place. An empty result means that the
    // file is to be missing.
    std::function<QByteArray(QByteArray)> mend;
    const char* why;  // in the message
};

// Changes the first match alone. Text that is not found counts as a failure, because the case
// would otherwise test an unchanged file.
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

// Two days of every kind; the tests mend the files of its export.
void MakeExportedUser(RecordStore& store) {
    CreateUserDbs(store);
    // All four databases get the same properties, so each strength file has values to mend,
    // whichever groups it covers.
    for (const QString& db : {UserDbName(UserDb::UpperA), UserDbName(UserDb::UpperB),
                              UserDbName(UserDb::LowerA), UserDbName(UserDb::LowerB)}) {
        for (int d = 1; d <= 2; ++d)
            AddRecord(
                store, db,
                Day({2026, 4, d}, {P::MakeInt32(kIdCompleted, 1), P::MakeUInt16(kIdStartHour, 7),
                                   P::MakeText(106, "Bench"), P::MakeDouble(108, 80),
                                   P::MakeText(306, "Row"), P::MakeText(406, "Dips")}));
    }
    // Just the hour of the start time is stored, which the file shows as "6:0:0".
    AddRecord(store, UserDbName(UserDb::Aerobic),
              Day({2026, 4, 1}, {P::MakeText(701, "Run"), P::MakeUInt16(723, 140),
                                 P::MakeUInt16(kIdStartHour, 6), P::MakeInt32(kIdCompleted, 1)}));
    // 7:05 is written as "7:5", without a leading zero. The carriage return in the notes makes
    // sure that a line end inside quotes does not upset the count of lines in the messages.
    AddRecord(store, UserDbName(UserDb::Food),
              Day({2026, 4, 1}, {P::MakeText(1012, "Eggs"), P::MakeText(kIdNotes, "a\rb"),
                                 P::MakeFileTime(1010, TimeOfDayValue(7, 5)),
                                 P::MakeDouble(1003, 12), P::MakeDouble(1147, 7.5)}));
    AddRecord(store, UserDbName(UserDb::Food), Day({2026, 4, 2}, {P::MakeUInt16(1002, 170)}));
}

TEST(CsvImport, AFileThatCannotBeReadAsMeantIsRefusedWithItsReasonAndNothingIsImported) {
    // Lines are counted with the header as 1. Some mends work on bytes: LineStart + 1 is the
    // month's digit behind the opening quote, so putting "13" there turns 4/1/2026 into 13/1/2026.
    // The 14 bytes taken away for "a field too few" are the date with its comma, 11, and an empty
    // field with its comma, 3; that is two fields, which leaves 90.
    const std::vector<Broken> cases = {
        {"other header", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"Body Fat\"", "\"Fat\""); },
         "line 1: the header is not the one Zelmora writes"},
        {"broken quote", "zelupper.csv",
         [](QByteArray b) { return b.insert(LineStart(b, 3) + 1, "x\"y"); },
         "line 3: a quote inside a field in quotes is not doubled"},
        {"quote in a field without quotes", "zelupper.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"Bench\"", "Ben\"ch"); },
         "line 2: a quote is inside a field that does not begin with one"},
        {"cut off", "zelfood.csv", [](QByteArray b) { return b.left(b.size() - 4); },
         "line 3: the file ends inside this line"},
        {"cut off after a quote", "zelfood.csv", [](QByteArray b) { return b.left(b.size() - 2); },
         "line 3: the file ends inside this line"},
        {"not a number", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"140\"", "\"14o\""); },
         "line 2: Heart Rate '14o' is not a whole number"},
        {"a number with a line break", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"140\"", "\"140\n\""); },
         "line 2: Heart Rate '140\n' is not a whole number"},
        {"a decimal comma", "zelupper.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"80.00\"", "\"80,5\""); },
         "line 2: Weight 1 '80,5' is not a number with a point"},
        {"not a date", "zelaerobic.csv",
         [](QByteArray b) { return b.replace(LineStart(b, 2) + 1, 1, "13"); },
         "line 2: Date '13/1/2026' is not a date of month/day/year"},
        {"the seed's day", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"4/1/2026\"", "\"11/29/1968\""); },
         "line 2: Date '11/29/1968' is the day Zelmora keeps for its own first record"},
        {"a day no date picker shows", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"4/1/2026\"", "\"4/1/1700\""); },
         "line 2: Date '4/1/1700' is out of range: the pages take 9/14/1752 to 12/31/9999"},
        {"a day twice", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"4/2/2026\"", "\"4/1/2026\""); },
         "line 3: Date '4/1/2026' is on line 2 already"},
        {"negative body fat", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"12.00\"", "\"-2.00\""); },
         "line 2: Body Fat '-2.00' is out of range: the page takes 0 to 99.9"},
        {"sleep of years", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"7.50\"", "\"99999999.99\""); },
         "line 2: Sleep '99999999.99' is out of range: the page takes 0 to 24"},
        {"start time past any clock", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"6:0:0\"", "\"65535:65535:65535\""); },
         "line 2: Start Time '65535:65535:65535' is not a time of hour:minute:seconds from "
         "0:0:0 to 23:59:59"},
        {"heart rate of a machine", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"140\"", "\"1400\""); },
         "line 2: Heart Rate '1400' is out of range: the page takes 0 to 999"},
        {"a meal without its time", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"7:5\"", "\"\""); },
         "line 2: Meal 1 Time '' is empty where the meal has items"},
        {"not True or False", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\"True\"", "\"Yes\""); },
         "line 2: Completed 'Yes' is neither True nor False"},
        {"a field too few", "zelfood.csv",
         [](QByteArray b) { return b.remove(LineStart(b, 2), 14); },
         "line 2: 90 fields where the header has 91"},
        {"a value after the last column", "zelaerobic.csv",
         [](QByteArray b) { return ReplaceFirst(b, "\",\r", "\",\"x\"\r"); },
         "line 2: field 86 holds 'x' after the last column"},
        {"not the system's encoding", "zelfood.csv",
         [](QByteArray b) { return ReplaceFirst(b, "Eggs", "Eg\xff"); },
         "line 2: a character is not in the system's encoding"},
        {"second file of another export", "zellower2.csv",
         [](QByteArray b) { return b.replace(LineStart(b, 2) + 1, 1, "2"); },
         "line 2: the Date is not the one of zellower.csv, line 2"},
        {"second file with a day less", "zelupper2.csv",
         [](QByteArray b) { return b.left(LineStart(b, 3)); },
         "zelupper.csv, line 3: zelupper2.csv has no line for this day"},
        {"missing file", "zelaerobic.csv", [](QByteArray) { return QByteArray(); }, "not found"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that one case cannot leave data behind for the next.
        TempStore t;
        MakeExportedUser(t.store());
        const QString dir = Folder(t, "csv");
        ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));
        const QString path = dir + "/" + c.file;
        const QByteArray mended = c.mend(FileBytes(path));
        // Removed first, so that an empty result leaves no file at all, and not an empty one.
        QFile::remove(path);
        if (!mended.isEmpty())
            WriteFile(path, mended);

        const CurrentUser copy = NamedUser("Copy");
        // Taken after the user is made and before the import, so any difference comes from the
        // import. It covers the whole store and would also show databases made for the new user.
        const QString before = test::DumpStore(t.store());
        RecordingHost host;
        const CsvImportResult r = ImportCsv(t.store(), copy, dir, Folder(t, "docs"), host);
        EXPECT_EQ(r.outcome, CsvImportOutcome::Refused);
        EXPECT_TRUE(r.message.contains(c.file)) << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(c.why)) << r.message.toStdString();
        EXPECT_TRUE(r.message.endsWith("Nothing was imported.")) << r.message.toStdString();
        // The user is told once, in the same words that the result carries.
        EXPECT_EQ(host.messages, QStringList{r.message});
        EXPECT_EQ(test::DumpStore(t.store()), before);
        // A refusal comes before the safety copy, so a file that cannot be read leaves nothing in
        // the documents folder.
        EXPECT_TRUE(SafetyCopies(Folder(t, "docs"), "Copy", kBeforeImport).isEmpty());
    }
}

// What a spreadsheet or an editor makes of the files, read as what the export wrote.
TEST(CsvImport, ReadsTheFilesAsASpreadsheetSavesThem) {
    // A line of the export ends in a quote or in the comma of the extra field, hence two
    // replacements for each kind of line end. The carriage return inside "a\rb" follows a letter
    // and stays as part of the field.
    const std::vector<std::pair<const char*, std::function<QByteArray(QByteArray)>>> cases = {
        {"CR LF line ends",
         [](QByteArray b) { return b.replace("\"\r", "\"\r\n").replace(",\r", ",\r\n"); }},
        {"LF line ends",
         [](QByteArray b) { return b.replace("\"\r", "\"\n").replace(",\r", ",\n"); }},
        {"the extra field in quotes", [](QByteArray b) { return b.replace(",\r", ",\"\"\r"); }},
        {"no extra field", [](QByteArray b) { return b.replace(",\r", "\r"); }},
        {"a UTF-8 mark", [](QByteArray b) { return "\xEF\xBB\xBF" + b; }},
        {"a spreadsheet's own form", AsSpreadsheetSavesIt},
    };
    TempStore t;
    MakeExportedUser(t.store());
    const QString dir = Folder(t, "csv");
    ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));
    RecordingHost host;
    // The files as exported go into a user of their own, and that result is the measure for all
    // the cases.
    const CurrentUser plain = NamedUser("Plain");
    ASSERT_EQ(ImportCsv(t.store(), plain, dir, Folder(t, "docs"), host).outcome,
              CsvImportOutcome::Imported);
    const auto expected = test::Snapshot(t.store(), "Plain");
    for (const auto& [name, mend] : cases) {
        SCOPED_TRACE(name);
        const QString mended = Folder(t, name);
        for (const QString& file : kCsvFiles)
            WriteFile(mended + "/" + file, mend(FileBytes(dir + "/" + file)));
        // Names are cut to 20 characters and must still differ after that: a case that got the
        // user of an earlier one would import into data that is already right.
        const CurrentUser user = NamedUser(QString::fromLatin1(name).left(20));
        const CsvImportResult r = ImportCsv(t.store(), user, mended, Folder(t, "docs"), host);
        ASSERT_EQ(r.outcome, CsvImportOutcome::Imported) << r.message.toStdString();
        // The name is read back from the user and not taken from the case, whose text may be
        // longer.
        EXPECT_EQ(test::Snapshot(t.store(), user.UserName()), expected);
    }
}

// What is not a regular file of a sane size is refused before a byte of it is read: a pipe
// would block, a device never end, a huge file fill the memory.
TEST(CsvImport, ReadsOnlyRegularFilesUpToTheLimit) {
    TempStore t;
    MakeExportedUser(t.store());
    const QString dir = Folder(t, "csv");
    ASSERT_TRUE(Export(t.store(), CurrentUser(), dir));
    const QString food = dir + "/" + kCsvFood;
    // Kept because each case destroys the real file, which is put back at the end.
    const QByteArray bytes = FileBytes(food);
    const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
        {"is larger than 64 MB",
         [&] {
             // One byte above the limit, so the limit itself is tested and not just some huge
             // size.
             QFile f(food);
             return f.open(QIODevice::WriteOnly) && f.resize(kCsvMaxFileBytes + 1);  // sparse
         }},
        {"is not a file", [&] { return QFile::link("/dev/zero", food); }},
        {"is not a file", [&] { return mkfifo(QFile::encodeName(food).constData(), 0600) == 0; }},
        {"is not a file", [&] { return QDir().mkdir(food); }},
    };
    for (const auto& [why, make] : cases) {
        SCOPED_TRACE(why);
        // Clears the good file on the first pass and what the case before left on the later ones.
        // For a link it removes the link and not the device behind it.
        QFile::remove(food);
        ASSERT_TRUE(make());
        const QString before = test::DumpStore(t.store());
        RecordingHost host;
        const CsvImportResult r = ImportCsv(t.store(), NamedUser("Copy"), dir, dir, host);
        EXPECT_EQ(r.outcome, CsvImportOutcome::Refused);
        // The four cases share two reasons, so a link to a device, a pipe and a folder must all be
        // told apart from a file that is too large.
        EXPECT_TRUE(r.message.startsWith(QStringLiteral("zelfood.csv ") + why))
            << r.message.toStdString();
        EXPECT_EQ(test::DumpStore(t.store()), before);
        // QFile::remove does not remove a folder. For the other cases this call fails and changes
        // nothing.
        QDir().rmdir(food);
    }
    // Nothing may be left under this name, since writing to a pipe would block and writing through
    // the link would go to the device.
    QFile::remove(food);
    WriteFile(food, bytes);
    RecordingHost host;
    // With the regular file back the same folder imports, so the refusals above were due to this
    // one file and not to the other five.
    EXPECT_EQ(ImportCsv(t.store(), NamedUser("Copy"), dir, dir, host).outcome,
              CsvImportOutcome::Imported);
}

TEST(CsvImport, ReadsTheLinesOfBothForms) {
    // In the second case CR LF counts as one line end and the empty line after it gives no line,
    // while a pair of quotes gives a line with one empty field. The comma at the end of a line
    // stands for one more empty field, as in the first case.
    const std::vector<std::pair<QByteArray, std::vector<QStringList>>> good = {
        {"\"a\",\"b,\"\"c\"\"\"\r\"\",\"x\ny\rz\",\r", {{"a", "b,\"c\""}, {"", "x\ny\rz", ""}}},
        {"a,b c,\"d\"\"\"\n,7.5\r\n\n\"\"\r", {{"a", "b c", "d\""}, {"", "7.5"}, {""}}},
        // A mark after a line end is a character of the field; at the start it names UTF-8.
        {"\"a\r\xEF\xBB\xBF\"\r", {{QStringLiteral("a\r\uFEFF")}}},
        {"\xEF\xBB\xBF\"\xC3\xA9\"\n", {{QStringLiteral("\u00E9")}}},
        {"", {}},
    };
    for (const auto& [bytes, lines] : good) {
        SCOPED_TRACE(bytes.toStdString());
        std::vector<QStringList> read;
        int bad = 0;
        QString why;
        ASSERT_TRUE(ReadCsvLines(bytes, &read, &bad, &why)) << why.toStdString();
        EXPECT_EQ(read, lines);
    }
    // The writer gives exactly the bytes of the first case above, which ties the two together.
    // With true it ends the line with a comma, and the reader returns that as the third, empty
    // field.
    EXPECT_EQ(CsvLine({"a", "b,\"c\""}, false) + CsvLine({"", "x\ny\rz"}, true),
              QByteArray("\"a\",\"b,\"\"c\"\"\"\r\"\",\"x\ny\rz\",\r"));

    // The number is the line the reader must name. A last line without a line end is refused even
    // when its fields are whole, because a file that was cut off looks the same.
    const std::vector<std::tuple<QByteArray, int, const char*>> broken = {
        {"\"a\"", 1, "the file ends inside this line"},
        {"\"a\"\r\"b\",c", 2, "the file ends inside this line"},
        {"\"a\"b\"\r", 1, "a quote inside a field in quotes is not doubled"},
        {"a\"b\r", 1, "a quote is inside a field that does not begin with one"},
        {"\"a\"\r\"b\r", 2, "a quote is not closed"},
        {"\"a\"\r\xC3", 2, "a character is not in the system's encoding"},
        {"\xEF\xBB\xBF\xFF\n", 1, "a character is not UTF-8"},
        {QByteArray(CsvReader::kMaxFields + 1, ',') + "\n", 1,
         "the line has more than 1024 fields"},
    };
    for (const auto& [bytes, line, reason] : broken) {
        // Shortened because the last case is more than a thousand commas.
        SCOPED_TRACE(bytes.left(20).toStdString());
        std::vector<QStringList> read;
        int bad = 0;
        QString why;
        EXPECT_FALSE(ReadCsvLines(bytes, &read, &bad, &why));
        EXPECT_EQ(bad, line);
        EXPECT_TRUE(why.startsWith(reason)) << why.toStdString();
    }
}

TEST(CsvImport, TheColumnTablesMatchTheHeaders) {
    // Both strength tables are held against the one header. Only the lengths are compared here;
    // columns in a wrong order are for the round trip to find.
    EXPECT_EQ(StrengthColumns(false).size(), static_cast<std::size_t>(StrengthHeader().size()));
    EXPECT_EQ(StrengthColumns(true).size(), static_cast<std::size_t>(StrengthHeader().size()));
    EXPECT_EQ(AerobicColumns().size(), static_cast<std::size_t>(AerobicHeader().size()));
    EXPECT_EQ(FoodColumns().size(), static_cast<std::size_t>(FoodHeader().size()));
}

// Into a user with data on the same days: sets replaced and kept, meals joined and re-sorted
// (a meal of the file before the stored ones), the safety copy first.
TEST(CsvImport, AFailedWriteAtAnyPointImportsNothing) {
    test::FaultAction a;
    a.prepare = [](test::FaultWorld& w) {
        // The seed matters: the first food day is merged with two stored meals at other times, so
        // a seed that drew 14 or 15 meals for it would have the import refused instead of tested.
        Generator(7).Fill(*w.store);
        // Beside the store: each run gets a copy of the folder's files.
        ASSERT_TRUE(Export(*w.store, CurrentUser(), w.dir));
        CreateUserDbs(*w.store, "Copy");
        // The later meal is in slot 1, so the stored day is out of time order, and both come after
        // the file's first meal. The import has to move them to other slots, not just append.
        std::vector<StoreProperty> food = Meals({{23, "Late"}, {22, "Later still"}});
        food.push_back(P::MakeText(kIdNotes, "there"));
        AddRecord(*w.store, UserDbName(UserDb::Food, "Copy"), Day({2026, 2, 27}, food));
        // December 20 is the generator's first upper-body day and is in both A and B, so this
        // record meets one from the files.
        AddRecord(*w.store, UserDbName(UserDb::UpperA, "Copy"),
                  Day({2025, 12, 20}, {P::MakeText(166, "Own set 12"), P::MakeText(106, "Own")}));
    };
    a.run = [](test::FaultWorld& w, QString* error) {
        RecordingHost host;
        CurrentUser copy;
        copy.SetName("Copy");
        const CsvImportResult r = ImportCsv(*w.store, copy, w.dir, w.dir, host);
        *error = r.message;
        // A refusal counts as a failed run just as a write error does, and its message is passed
        // on as the error.
        return r.outcome == CsvImportOutcome::Imported;
    };
    // The whole store is compared and not just this user's data, so a half-written database or a
    // temporary one left behind also shows.
    a.state = [](test::FaultWorld& w) { return test::DumpStore(*w.store); };
    test::ExpectSoundOnFullDiskAndWriteErrors(a);
}

}  // namespace
}  // namespace zel
