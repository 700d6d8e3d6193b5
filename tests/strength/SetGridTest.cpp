/*
 * Drives the twelve-row set grid through the main window and compares what it shows with what ends
 * up in the day record. A test opens the grid by a command or by a day and exercise type, fills or
 * picks in its boxes, then leaves by Save, which writes the sets, or by Cancel, which does not.
 * Shown and AllShown read the boxes while StoredChest reads the store, so both sides can be held
 * against the same SetGroup value. The registry values PullLast, PullWt and FillIn decide what is
 * pulled from earlier workouts, so they have to be set before the open or the pick they affect.
 * SetGridBoxes adds a ready history of flyes for tests of single boxes.
 */
#include "strength/CSetGridDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "dialogs/CListEditDlg.h"
#include "platform/CCommandBar.h"
#include "platform/CContextListCtrl.h"
#include "platform/CUpDownCtrl.h"
#include "platform/NumberExchange.h"
#include "platform/ResourceIds.h"
#include "store/NamedLists.h"
#include "store/RegistryValues.h"
#include "strength/StrengthUi.h"
#include "support/PickUi.h"

namespace zel {
namespace {

using test::Sets;

// Rows count from 1 in the grid's accessors and from 0 in a SetGroup, so row 1 is g[0] and row 12
// is g[11]. The helpers for typing and reading act on whatever grid() shows at that moment, so a
// test opens the grid before using them.
class SetGridTest : public test::StrengthUi {
protected:
    // Goes through the main window's command handler, the same way in as the Chest toolbar
    // command, and opens the grid on the upper page's day.
    void OpenChest() { main.OnCommand(ids::kCmdChest); }
    // Types a set into a row as the user does.
    void Type(int row, const StrengthSet& s) {
        // setEditText changes the text without choosing a list item, so typing in row 1 this way
        // does not set off the pull that a pick from its list does. The intensity box is not
        // editable and takes an index instead; its items run from 0 to 10, so index and value are
        // the same number.
        grid().ExerciseBox(row)->setEditText(s.exercise);
        grid().RepsBox(row)->setEditText(s.reps);
        grid().WeightBox(row)->setText(QString::number(s.weight));
        grid().RestBox(row)->setEditText(s.rest);
        grid().IntensityBox(row)->setCurrentIndex(s.intensity);
    }
    StrengthSet Shown(int row) {
        return {grid().ExerciseBox(row)->currentText(), grid().RepsBox(row)->currentText(),
                grid().WeightBox(row)->text().toDouble(), grid().RestBox(row)->currentText(),
                static_cast<std::uint16_t>(grid().IntensityBox(row)->currentIndex())};
    }
    SetGroup AllShown() {
        SetGroup g;
        for (int r = 1; r <= 12; ++r)
            g[r - 1] = Shown(r);
        return g;
    }
    SetGroup StoredChest(const QDate& day = kToday) {
        SetGroup g;
        // Group 1 is Chest, kept in the A record of the upper body. The optional is dereferenced
        // at once, so the day must have its record before this is called.
        ReadSetGroup(*Stored("Zel2AUpperBody", day), 1, g);
        return g;
    }
    // The row whose box receives the focus becomes the current row, which is what the Clear
    // commands take as their starting point. A test therefore calls this last, after typing and
    // before the command.
    void FocusRow(int row) { Focus(grid().ExerciseBox(row)->lineEdit(), QEvent::FocusIn); }
};

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// The end is included: Numbers(20) gives 21 items, "0" to "20", and Numbers(10) gives 11.
QStringList Numbers(int last) {
    QStringList n;
    for (int i = 0; i <= last; ++i)
        n << QString::number(i);
    return n;
}

TEST_F(SetGridTest, OpensOverTheWholeWindowWithItsRowsAndCommandBar) {
    OpenChest();
    ASSERT_FALSE(grid().isHidden());
    // The grid takes the full 240 by 294 window, so the main window's tab strip and command bar
    // must be hidden while it is open. Its own bar fills the bottom 26 pixels: 268 + 26 = 294.
    EXPECT_EQ(grid().geometry(), QRect(0, 0, 240, 294));
    EXPECT_TRUE(main.TabStrip()->isHidden());
    EXPECT_TRUE(main.CommandBar()->isHidden());
    EXPECT_EQ(grid().CommandBar()->geometry(), QRect(0, 268, 240, 26));
    EXPECT_EQ(grid().CommandBar()->Contents(),
              (QStringList{"menu:Clear...", "separator:6",
                           QStringLiteral("button:%1").arg(CSetGridDlg::kCmdEditList),
                           QStringLiteral("button:%1").arg(CSetGridDlg::kCmdCancel),
                           QStringLiteral("button:%1").arg(CSetGridDlg::kCmdSave)}));
    QStringList clear;
    for (QAction* a : grid().ClearMenu()->actions())
        clear << a->text();
    EXPECT_EQ(clear, (QStringList{"All Rows", "Current Row", "Current Row and all below it"}));

    const QStringList chest = {"Barbell Bench Press", "Dumbbell Bench Press", "Dumbbell Flyes",
                               "Incline Dumbbell Press"};
    // Rows are 20 pixels apart from a top of 10, so row 1 starts at 10 and row 12 at 10 + 20 * 11
    // = 230, which leaves room above the command bar at 268. Each row has its own copy of the
    // lists, hence the check per row.
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(grid().RowLabel(r)->text(), QString::number(r));
        EXPECT_EQ(grid().RowLabel(r)->geometry().top(), 10 + 20 * (r - 1));
        EXPECT_EQ(grid().ExerciseBox(r)->height(), 20);
        EXPECT_TRUE(grid().ExerciseBox(r)->isEditable());
        EXPECT_EQ(Items(grid().ExerciseBox(r)), chest) << r;
        EXPECT_EQ(Items(grid().RepsBox(r)), Numbers(20));
        EXPECT_EQ(Items(grid().RestBox(r)), Numbers(10));
        EXPECT_EQ(Items(grid().IntensityBox(r)), Numbers(10));
        EXPECT_FALSE(grid().IntensityBox(r)->isEditable());
        EXPECT_EQ(grid().IntensityBox(r)->currentIndex(), 0);
        EXPECT_EQ(grid().WeightUpDown(r)->Buddy(), grid().WeightBox(r));
        EXPECT_EQ(grid().WeightUpDown(r)->Lower(), 0);
        EXPECT_EQ(grid().WeightUpDown(r)->Upper(), 999);
    }
    // All twelve rows fit above the command bar: no scroll bar, nothing to scroll.
    const QScrollBar* bar = grid().ScrollBar();
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(grid().CurrentRow(), 1);
    // Row 1 is current on opening without any focus event. The current row's label is marked by
    // colour alone, red on yellow, and the others stay black on white.
    EXPECT_EQ(grid().RowLabel(1)->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(grid().RowLabel(1)->palette().color(QPalette::Window), QColor(255, 214, 55));
    EXPECT_EQ(grid().RowLabel(2)->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(grid().RowLabel(2)->palette().color(QPalette::Window), QColor(Qt::white));

    FocusRow(5);
    EXPECT_EQ(grid().CurrentRow(), 5);
    EXPECT_EQ(grid().RowLabel(5)->palette().color(QPalette::Window), QColor(255, 214, 55));
    // The old row must lose its highlight when the current row moves, or two rows would look
    // current.
    EXPECT_EQ(grid().RowLabel(1)->palette().color(QPalette::Window), QColor(Qt::white));
    // The grid holds its database open for as long as it is shown, and Cancel has to release it as
    // well.
    EXPECT_TRUE(grid().DatabaseOpen());
    grid().Cancel();
    EXPECT_FALSE(grid().DatabaseOpen());
}

TEST_F(SetGridTest, SavingRowOneStoresAllTwelveSetsAndShowsThePageAgain) {
    OpenChest();
    Type(1, {"Dumbbell Flyes", "12", 32.5, "2", 7});
    grid().WeightUpDown(1)->Step(+1);  // by one from the value shown
    EXPECT_EQ(grid().WeightBox(1)->text(), "33.5");
    grid().OnCommand(CSetGridDlg::kCmdSave);

    EXPECT_TRUE(grid().isHidden());
    EXPECT_FALSE(upper().isHidden());
    EXPECT_FALSE(main.TabStrip()->isHidden());
    EXPECT_EQ(StoredChest(), Sets({{"Dumbbell Flyes", "12", 33.5, "2", 7}}));
    const StoreRecord a = *Stored("Zel2AUpperBody");
    // A set takes five properties in the order exercise, reps, weight, rest, intensity, so twelve
    // sets fill 106 to 106 + 60 - 1 = 165. Set n starts at 106 + 5 * (n - 1), which puts set 2's
    // exercise at 111 and its weight at 113. Rows left empty are written too, so a later save with
    // fewer sets leaves no old values behind.
    for (int id = 106; id <= 165; ++id)
        EXPECT_TRUE(a.FindProp(static_cast<std::uint16_t>(id))) << id;
    EXPECT_EQ(a.TextAt(111), "");                 // set 2's exercise, stored empty
    EXPECT_EQ(a.DoubleAt(113), 0.0);              // its weight
    EXPECT_EQ(a.UInt16At(165), 0);                // set 12's intensity
    EXPECT_EQ(upper().SetList()->RowCount(), 1);  // all pages refreshed

    OpenChest();
    // Opening again reads the sets back from the record, so this covers the whole round trip,
    // including the half unit in 33.5.
    EXPECT_EQ(AllShown(), Sets({{"Dumbbell Flyes", "12", 33.5, "2", 7}}));
    grid().Cancel();
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(SetGridTest, CancelLeavesTheRecordAsItWas) {
    const SetGroup stored =
        Sets({{"Dumbbell Flyes", "12", 30, "1", 7}, {"Dumbbell Flyes", "10", 35, "1", 8}});
    ASSERT_EQ(Records(BodyRegion::Upper).WriteSetGroup(kToday, 1, stored), RecordOutcome::Done);
    // The whole record is kept for comparison, not just the sets, so a stray property written by
    // Cancel would show up as well.
    const StoreRecord before = *Stored("Zel2AUpperBody");
    OpenChest();
    EXPECT_EQ(AllShown(), stored);
    // Row 2 overwrites a stored set and row 9 adds a new one; neither may reach the store or come
    // back at the next open.
    Type(2, {"Barbell Bench Press", "5", 200, "3", 10});
    Type(9, {"Dumbbell Flyes", "1", 1, "1", 1});
    grid().OnCommand(CSetGridDlg::kCmdCancel);
    EXPECT_TRUE(grid().isHidden());
    EXPECT_FALSE(upper().isHidden());
    EXPECT_EQ(*Stored("Zel2AUpperBody"), before);
    OpenChest();
    EXPECT_EQ(AllShown(), stored);
    grid().Cancel();
}

TEST_F(SetGridTest, ClearCommandsAffectTheirRowsOnly) {
    // The cleared range counts both ends: Clear Below from row 7 clears 7 to 12, Clear Current on
    // row 4 clears just 4, and Clear All clears 1 to 12 even though row 9 is current.
    struct Case {
        int command;
        int current;
        int firstCleared, lastCleared;
    };
    for (const Case& c :
         {Case{CSetGridDlg::kCmdClearBelow, 7, 7, 12}, Case{CSetGridDlg::kCmdClearCurrent, 4, 4, 4},
          Case{CSetGridDlg::kCmdClearAll, 9, 1, 12}}) {
        OpenChest();
        for (int r = 1; r <= 12; ++r)
            Type(r, {QStringLiteral("Ex %1").arg(r), QString::number(r), 10.0 + r, "1", 3});
        // One box left unreadable outside the cleared rows keeps its text.
        if (c.firstCleared > 1)
            grid().WeightBox(1)->setText("heavy");
        FocusRow(c.current);
        grid().OnCommand(c.command);
        for (int r = 1; r <= 12; ++r) {
            const bool cleared = r >= c.firstCleared && r <= c.lastCleared;
            const StrengthSet want = cleared ? StrengthSet{}
                                             : StrengthSet{QStringLiteral("Ex %1").arg(r),
                                                           QString::number(r), 10.0 + r, "1", 3};
            // Shown would report "heavy" as 0 and never match the expected 11, so row 1 is checked
            // by its text and skipped for the full comparison.
            if (r == 1 && c.firstCleared > 1) {
                EXPECT_EQ(grid().WeightBox(1)->text(), "heavy");
                continue;
            }
            EXPECT_EQ(Shown(r), want) << "command " << c.command << " row " << r;
        }
        grid().Cancel();
    }
    // Every case ends in Cancel, so even the first property of the Chest group is still absent. An
    // absent property means never written, while a save of empty rows would leave an empty string
    // there.
    EXPECT_FALSE(Stored("Zel2AUpperBody")->FindProp(106));  // nothing written
}

TEST_F(SetGridTest, AWeightThatIsNotANumberStopsSaveAndKeepsTheText) {
    const SetGroup stored = Sets({{"Dumbbell Flyes", "12", 30, "1", 7}});
    ASSERT_EQ(Records(BodyRegion::Upper).WriteSetGroup(kToday, 1, stored), RecordOutcome::Done);
    OpenChest();
    Type(2, {"Barbell Bench Press", "5", 0, "3", 9});
    for (const char* bad : {"abc", "12kg", "1,5", "nan"}) {
        grid().WeightBox(2)->setText(QString::fromLatin1(bad));
        u.host().messages.clear();
        grid().Save();
        EXPECT_EQ(u.host().messages, QStringList{"Please enter a number."}) << bad;
        EXPECT_FALSE(grid().isHidden());
        EXPECT_EQ(grid().WeightBox(2)->text(), bad);
        // Row 1 is valid and row 2 is not, and the record must stay exactly as it was: a save
        // writes the whole group or nothing.
        EXPECT_EQ(StoredChest(), stored);
    }
    // An empty box is no weight.
    grid().WeightBox(2)->setText("  ");
    u.host().messages.clear();
    grid().Save();
    EXPECT_TRUE(u.host().messages.isEmpty());
    // Blanks alone count as empty, so the weight is stored as 0 and the rest of row 2 is kept.
    EXPECT_EQ(StoredChest(), Sets({stored[0], {"Barbell Bench Press", "5", 0, "3", 9}}));
}

TEST_F(SetGridTest, AllTwelveRowsFitSoNoScrollActionMovesThem) {
    OpenChest();
    QScrollBar* bar = grid().ScrollBar();
    auto rowTops = [&](int r) {
        // The tops of all seven widgets in a row, in one vector, so a single comparison also
        // catches one widget moving without its row.
        return std::vector<int>{grid().RowLabel(r)->y(),     grid().ExerciseBox(r)->y(),
                                grid().RepsBox(r)->y(),      grid().WeightBox(r)->y(),
                                grid().WeightUpDown(r)->y(), grid().RestBox(r)->y(),
                                grid().IntensityBox(r)->y()};
    };
    const int commandBarTop = grid().CommandBar()->geometry().top();
    for (const auto action :
         {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd,
          QAbstractSlider::SliderToMaximum, QAbstractSlider::SliderSingleStepSub}) {
        // triggerAction goes through the slider's own action handling, as a click on the bar
        // would. With a maximum of 0 the value cannot leave 0, and the wheel over a row label must
        // not move the rows by another way.
        bar->triggerAction(action);
        test::WheelOver(grid().RowLabel(6));
        EXPECT_EQ(bar->value(), 0) << action;
        for (int r = 1; r <= 12; ++r)
            EXPECT_EQ(rowTops(r), std::vector<int>(7, 10 + 20 * (r - 1))) << "row " << r;
    }
    EXPECT_LE(grid().RowLabel(12)->geometry().bottom(), commandBarTop - 1);
    grid().Cancel();
}

struct PullLastCase {
    const char* label;
    // When false, the registry value is left out altogether, which is a different state from a
    // stored 0; both count as on.
    bool stored;
    std::uint32_t value;
    bool pulled;
};

class SetGridPullLast : public SetGridTest, public ::testing::WithParamInterface<PullLastCase> {};

TEST_P(SetGridPullLast, OpeningAnEmptyBodyPartTakesTheLastWorkoutWhenOn) {
    const PullLastCase& c = GetParam();
    // Set before the grid opens, since opening is when the last workout is looked up.
    if (c.stored)
        u.registry().SetDword(QStringLiteral("PullLast"), c.value);
    const QDate earlier = kToday.addDays(-3);
    const SetGroup last =
        Sets({{"Dumbbell Flyes", "12", 30, "1", 7}, {"Dumbbell Flyes", "8", 40, "2", 9}});
    StrengthRecords r = Records(BodyRegion::Upper);
    // Today's records exist already because the page made them, but the earlier day has none until
    // this call, and the sets need a record to go into.
    ASSERT_TRUE(r.EnsureDayRecords(earlier, QDateTime(earlier, QTime(8, 0))));
    ASSERT_EQ(r.WriteSetGroup(earlier, 1, last), RecordOutcome::Done);
    OpenChest();
    EXPECT_EQ(AllShown(), c.pulled ? last : SetGroup{});
    EXPECT_FALSE(Stored("Zel2AUpperBody")->FindProp(106));  // shown, not written
    grid().Save();
    // Pulled sets become today's once saved: two flyes sets from three days ago are then stored
    // under kToday. With pulling off, twelve empty sets are stored.
    EXPECT_EQ(StoredChest(), c.pulled ? last : SetGroup{});
}

// Just the value 1 turns pulling off. Missing, 0 and 2 all leave it on, so the setting must not be
// read as a plain yes or no. The label becomes part of the test's name, so labels have to stay
// unique.
INSTANTIATE_TEST_SUITE_P(, SetGridPullLast,
                         ::testing::Values(PullLastCase{"missing", false, 0, true},
                                           PullLastCase{"zero", true, 0, true},
                                           PullLastCase{"one", true, 1, false},
                                           PullLastCase{"two", true, 2, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SetGridTest, PickingTheFirstExercisePullsItsLastSetsOrFillsIn) {
    const QDate twoDaysAgo = kToday.addDays(-2), yesterday = kToday.addDays(-1);
    const SetGroup flyes =
        Sets({{"Dumbbell Flyes", "12", 30, "1", 7}, {"Dumbbell Flyes", "8", 40, "2", 9}});
    StrengthRecords r = Records(BodyRegion::Upper);
    // Yesterday gets a day record but no Chest sets, while the flyes sit two days back. That gap
    // is what tells the "match" case from the "fill in" case.
    for (const QDate& d : {twoDaysAgo, yesterday})
        ASSERT_TRUE(r.EnsureDayRecords(d, QDateTime(d, QTime(8, 0))));
    ASSERT_EQ(r.WriteSetGroup(twoDaysAgo, 1, flyes), RecordOutcome::Done);
    // Switches off the pull on opening, so the grid starts empty and whatever appears later comes
    // from the pick.
    u.registry().SetDword(QStringLiteral("PullLast"), 1);

    auto pick = [&](const QString& name) { test::ChooseFromList(grid().ExerciseBox(1), name); };
    struct Case {
        const char* label;
        std::uint32_t pullWt, fillIn;
        SetGroup expected;
    };
    SetGroup typed = Sets({{"", "5", 50, "3", 2}, {"x", "6", 60, "3", 3}});
    SetGroup filled = typed;
    // Filling in writes the picked name into the first five rows and leaves reps, weight, rest and
    // intensity as typed. Row 2's "x" is overwritten, and rows 3 to 5 get a name with nothing
    // else.
    for (int row = 0; row < 5; ++row)
        filled[row].exercise = "Dumbbell Flyes";
    SetGroup untouched = typed;
    untouched[0].exercise = "Dumbbell Flyes";  // the pick itself
    // With PullWt 0 the pick changes row 1's name and nothing more. With PullWt 1 and FillIn 0 the
    // sets of two days ago replace all twelve rows, so the typed 50 and 60 give way to 30 and 40.
    // With both at 1 the older match is not taken and the names are filled in.
    for (const Case& c : {Case{"off", 0, 0, untouched}, Case{"match", 1, 0, flyes},
                          Case{"fill in at yesterday", 1, 1, filled}}) {
        SCOPED_TRACE(c.label);
        u.registry().SetDword(QStringLiteral("PullWt"), c.pullWt);
        u.registry().SetDword(QStringLiteral("FillIn"), c.fillIn);
        OpenChest();
        // Row 1's name is typed as empty so that the pick is a change from what it shows.
        Type(1, typed[0]);
        Type(2, typed[1]);
        pick("Dumbbell Flyes");
        EXPECT_EQ(AllShown(), c.expected);
        grid().Cancel();
    }

    // Picking the exercise already shown again changes no selection and keeps what was typed.
    u.registry().SetDword(QStringLiteral("PullWt"), 1);
    u.registry().SetDword(QStringLiteral("FillIn"), 0);
    OpenChest();
    pick("Dumbbell Flyes");
    SetGroup retyped = flyes;
    // Row 2 now differs from the pulled set, 25 against 40, so a second pull would be visible.
    retyped[1] = {"Dumbbell Flyes", "20", 25, "1", 3};
    Type(2, retyped[1]);
    pick("Dumbbell Flyes");
    EXPECT_EQ(AllShown(), retyped);
    grid().Cancel();
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(SetGridTest, AnExerciseAddedInTheListEditorIsOfferedInEveryRow) {
    OpenChest();
    Type(3, {"Typed by hand", "1", 1, "1", 1});
    // The handler is registered first because the command opens the editor and the dialog is
    // answered while the command is still running.
    u.host().Expect<CListEditDlg>([](CListEditDlg& editor) {
        EXPECT_EQ(editor.ListName(), "ZelChestList");
        editor.findChild<QLineEdit*>()->setText("Cable Crossovers");
        editor.OnAdd();
        editor.PressOk();
    });
    grid().OnCommand(CSetGridDlg::kCmdEditList);
    // The lists of all rows have to be refilled after the editor closes, and refilling must put
    // back the text each box showed. Row 3 holds a name that is in no list, and row 1 must stay
    // blank and not take the first item.
    for (int r = 1; r <= 12; ++r)
        EXPECT_GE(grid().ExerciseBox(r)->findText("Cable Crossovers"), 0) << r;
    EXPECT_EQ(grid().ExerciseBox(3)->currentText(), "Typed by hand");
    EXPECT_EQ(grid().ExerciseBox(1)->currentText(), "");
    grid().Cancel();
}

TEST_F(SetGridTest, FailureMessages) {
    // An unknown exercise type: no list, no database of its own.
    main.OpenSetGrid(kToday, 1107);
    EXPECT_EQ(u.host().messages,
              (QStringList{"Error finding exercise type", "Error accessing database"}));
    u.host().messages.clear();
    grid().OnCommand(CSetGridDlg::kCmdEditList);  // no editor is shown
    EXPECT_EQ(u.host().messages, QStringList{"Error finding exercise type"});
    grid().Cancel();

    // The day record gone while the grid is open: nothing is written, the grid still closes.
    u.host().messages.clear();
    OpenChest();
    Type(1, {"Dumbbell Flyes", "12", 30, "1", 7});
    DeleteDayRecord("Zel2AUpperBody");
    // Unlike a bad weight, a missing record does not keep the grid open: there is nothing the user
    // could correct in the boxes.
    grid().Save();
    EXPECT_EQ(u.host().messages, QStringList{"Record not found"});
    EXPECT_TRUE(grid().isHidden());
    // The page shown again makes a fresh day record; no set went into it.
    EXPECT_FALSE(Stored("Zel2AUpperBody")->FindProp(106));

    // A day without its record when the grid opens.
    u.host().messages.clear();
    // Opening does not create the day's records, so a day no page has visited gives the error. The
    // database name is still worked out from the type: 1203, Calves, lies in the B record of the
    // lower body.
    main.OpenSetGrid(kToday.addDays(-9), 1203);
    EXPECT_EQ(u.host().messages, QStringList{"Error accessing database"});
    EXPECT_EQ(grid().DatabaseName(), "Zel2BLowerBody");
    grid().Cancel();
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

using test::Sets;

class SetGridBoxes : public SetGridTest {
protected:
    // Two sets of flyes two days ago, to be pulled by a pick of the first exercise.
    SetGroup FlyesHistory() {
        const QDate twoDaysAgo = kToday.addDays(-2);
        const SetGroup flyes =
            Sets({{"Dumbbell Flyes", "12", 30, "1", 7}, {"Dumbbell Flyes", "8", 40, "2", 9}});
        StrengthRecords r = Records(BodyRegion::Upper);
        // EXPECT and not ASSERT, because an ASSERT returns without a value and cannot be used in a
        // function that returns a SetGroup.
        EXPECT_TRUE(r.EnsureDayRecords(twoDaysAgo, QDateTime(twoDaysAgo, QTime(8, 0))));
        EXPECT_EQ(r.WriteSetGroup(twoDaysAgo, 1, flyes), RecordOutcome::Done);
        // PullLast 1 keeps the open from pulling, PullWt 1 makes a pick pull, and FillIn 0 lets it
        // search back to the flyes two days ago.
        u.registry().SetDword(QStringLiteral("PullLast"), 1);
        u.registry().SetDword(QStringLiteral("PullWt"), 1);
        u.registry().SetDword(QStringLiteral("FillIn"), 0);
        return flyes;
    }
};

TEST_F(SetGridBoxes, TypedNamesStayAsTypedAndTypingNeverPulls) {
    FlyesHistory();
    OpenChest();
    const StrengthSet second{"x", "6", 60, "3", 3};
    Type(2, second);
    struct Case {
        int row;
        const char* typed;
    };
    // An item exactly, an item in other case, a prefix of an item: each stays as typed and
    // row 1's leaves the other rows alone.
    for (const Case& c : {Case{1, "Dumbbell Flyes"}, Case{1, "dumbbell flyes"}, Case{3, "Dumbbell"},
                          Case{4, "incline dumbbell press"}}) {
        SCOPED_TRACE(c.typed);
        test::TypeAndLeave(grid().ExerciseBox(c.row), QString::fromLatin1(c.typed));
        EXPECT_EQ(grid().ExerciseBox(c.row)->currentText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(Shown(2), second);
    }
    grid().OnCommand(CSetGridDlg::kCmdSave);
    const SetGroup stored = StoredChest();
    EXPECT_EQ(stored[0].exercise, "dumbbell flyes");
    EXPECT_EQ(stored[1], second);
    EXPECT_EQ(stored[2].exercise, "Dumbbell");
    EXPECT_EQ(stored[3].exercise, "incline dumbbell press");
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(SetGridBoxes, RepickingComparesWithWhatRowOneShows) {
    const SetGroup flyes = FlyesHistory();
    OpenChest();
    test::ChooseFromList(grid().ExerciseBox(1), QStringLiteral("Dumbbell Flyes"));
    ASSERT_EQ(AllShown(), flyes);

    // Typed over, then the same exercise picked again: a change, so its sets come back.
    Type(1, {"Incline", "5", 20, "1", 1});
    Type(2, {"y", "3", 90, "4", 1});
    test::ChooseFromList(grid().ExerciseBox(1), QStringLiteral("Dumbbell Flyes"));
    EXPECT_EQ(AllShown(), flyes);

    // Picked while row 1 already shows it: no change, the typed rows stay.
    const StrengthSet typed{"z", "4", 70, "2", 2};
    Type(3, typed);
    test::ChooseFromList(grid().ExerciseBox(1), QStringLiteral("Dumbbell Flyes"));
    EXPECT_EQ(Shown(3), typed);
    grid().Cancel();
}

TEST_F(SetGridBoxes, TheWheelTurnsOnlyTheFocusedBox) {
    FlyesHistory();
    OpenChest();
    Type(2, {"x", "6", 60, "3", 3});
    const SetGroup before = AllShown();
    // Over row 1's name, a reps box and an intensity box without the focus.
    for (QWidget* w : std::initializer_list<QWidget*>{grid().ExerciseBox(1)->lineEdit(),
                                                      grid().RepsBox(2), grid().IntensityBox(3)}) {
        // A Qt combo box by default changes its value when the wheel turns over it, focused or
        // not, which would alter sets while the user means to scroll.
        test::WheelOver(w);
        EXPECT_EQ(AllShown(), before);
        EXPECT_EQ(grid().RowLabel(1)->y(), 10);
    }
    // The focused box turns, and the grid stays where it is.
    grid().RepsBox(2)->setFocus();
    test::WheelOver(grid().RepsBox(2));
    // The direction is left open; it is enough that the value moves away from "6".
    EXPECT_NE(grid().RepsBox(2)->currentText(), before[1].reps);
    EXPECT_EQ(grid().ScrollBar()->value(), 0);
    grid().Cancel();
}

TEST_F(SetGridBoxes, AWeightOutsideZeroTo999IsRefusedLikeText) {
    OpenChest();
    // All of these read as numbers, so it is the range that refuses them. 999.5 and -0.5 sit just
    // outside the limits and would pass if the weight were rounded or cut to a whole number first.
    for (const char* weight : {"-20", "123456789", "999.5", "1000", "-0.5"}) {
        SCOPED_TRACE(weight);
        Type(1, {"Dumbbell Flyes", "12", 30, "2", 7});
        grid().WeightBox(4)->setText(QString::fromLatin1(weight));
        grid().OnCommand(CSetGridDlg::kCmdSave);
        ASSERT_EQ(u.host().messages, QStringList{kEnterNumberMessage});
        u.host().messages.clear();
        EXPECT_FALSE(grid().isHidden());
        // The focus goes to the offending box, row 4, although row 1 comes first and is valid. Row
        // 4 has no exercise name, and its weight is checked all the same.
        EXPECT_EQ(grid().focusWidget(), grid().WeightBox(4));
        EXPECT_EQ(grid().WeightBox(4)->text(), QString::fromLatin1(weight));
        EXPECT_FALSE(HasBodyPart(*Stored("Zel2AUpperBody"), 1));
    }
    for (const char* weight : {"0", "999", "62.5"}) {
        SCOPED_TRACE(weight);
        Type(1, {"Dumbbell Flyes", "12", 30, "2", 7});
        grid().WeightBox(4)->setText(QString::fromLatin1(weight));
        grid().OnCommand(CSetGridDlg::kCmdSave);
        EXPECT_TRUE(u.host().messages.isEmpty());
        EXPECT_EQ(StoredChest()[3].weight, QString::fromLatin1(weight).toDouble());
        // A successful save closes the grid, so it is opened again for the next weight; the last
        // one opened here is closed by the Cancel below.
        OpenChest();
    }
    grid().Cancel();
}

TEST_F(SetGridBoxes, OneFontInEveryRowWideListsAndAScrollBarDownToTheCommandBar) {
    OpenChest();
    const QFont font = grid().ExerciseBox(1)->font();
    for (int r = 1; r <= 12; ++r) {
        SCOPED_TRACE(r);
        for (QWidget* box : std::initializer_list<QWidget*>{
                 grid().ExerciseBox(r), grid().RepsBox(r), grid().WeightBox(r), grid().RestBox(r),
                 grid().IntensityBox(r)})
            EXPECT_EQ(box->font(), font) << box->metaObject()->className();
    }
    QComboBox* names = grid().ExerciseBox(1);
    names->showPopup();
    // Lets the popup finish its layout before its width is measured.
    QApplication::processEvents();
    const int longest =
        QFontMetrics(names->view()->font()).horizontalAdvance("Incline Dumbbell Press");
    EXPECT_GE(names->view()->width(), longest);
    names->hidePopup();

    const QRect bar = grid().ScrollBar()->geometry();
    EXPECT_EQ(bar.top(), 0);
    // QRect::bottom is the last row inside the rectangle, so one is added to get the first row
    // below it. The bar must meet the command bar with no gap and no overlap.
    EXPECT_EQ(bar.bottom() + 1, grid().CommandBar()->geometry().top());
    grid().Cancel();
}

TEST_F(SetGridBoxes, EveryDefaultExerciseNameFitsItsBox) {
    OpenChest();
    // Typed, and shown from the record: a long name is drawn narrower, never cut.
    QComboBox* box = grid().ExerciseBox(3);
    for (int type : {1101, 1102, 1103, 1104, 1105, 1106, 1201, 1202, 1203, 1204, 1205, 1206}) {
        for (const QString& name : DefaultItems(ListNameForCategory(type))) {
            test::TypeAndLeave(box, name);
            ASSERT_EQ(box->currentText(), name);
            EXPECT_LE(QFontMetrics(box->lineEdit()->font()).horizontalAdvance(name),
                      test::TextRoom(box))
                << name.toStdString();
        }
    }
    // A short one keeps the row's font.
    test::TypeAndLeave(box, QStringLiteral("Dips"));
    // The narrower font must not stick after a long name, or later short names would stay
    // squeezed.
    EXPECT_EQ(box->lineEdit()->font(), grid().ExerciseBox(1)->font());
    grid().Cancel();
}

TEST_F(SetGridBoxes, TheClearMenuOpensUpwardsFromTheCommandBar) {
    OpenChest();
    QRect shown;
    QMenu* menu = grid().ClearMenu();
    // showMenu does not return until the menu is closed, so the timer is started first and fires
    // inside the menu's own event loop, where it notes the position and closes the menu. If it
    // never ran, shown stays invalid and the ASSERT stops the test.
    QTimer::singleShot(0, menu, [&] {
        shown = menu->geometry();
        menu->close();
    });
    grid().CommandBar()->MenuButton()->showMenu();
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(shown.bottom() + 1, grid().CommandBar()->mapToGlobal(QPoint(0, 0)).y());
    grid().Cancel();
}

}  // namespace
}  // namespace zel
