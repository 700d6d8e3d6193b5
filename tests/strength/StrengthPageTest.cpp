/*
 * Checks the upper and lower body pages: their layout, the list of the day's sets, the context
 * menus, the linked time fields and the way a change reaches the day record. Tests act on a page's
 * controls as a user would, then read both the controls and the stored record. The two pages share
 * the AsOne setting, which decides whether a day, the times and the Completed mark pass from one
 * to the other. Sets written straight to the store appear after RefreshPage, so helpers that write
 * them refresh the page afterwards.
 */
#include "strength/CStrengthPage.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabBar>

#include "dialogs/CQuestionDlg.h"
#include "platform/CContextListCtrl.h"
#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/ResourceIds.h"
#include "store/RegistryValues.h"
#include "strength/StrengthUi.h"

namespace zel {
namespace {

using test::Sets;

// Both pages are live in every test, also when their tab is not in front, so a test can change one
// and look at the other.
class StrengthPageTest : public test::StrengthUi {
protected:
    void ShowTab(Tab tab) {
        // The enum's values are used as tab indexes, so the two orders must agree. Events are
        // processed so that showing and hiding have taken effect before the test goes on.
        main.TabStrip()->setCurrentIndex(static_cast<int>(tab));
        QApplication::processEvents();
    }
    // Three Chest sets and two Back sets on the upper page's day.
    void ChestAndBack() {
        StrengthRecords r = Records(BodyRegion::Upper);
        // Chest is group 1 and Back group 3, and they lie in different records, A and B. The list
        // therefore has to join both records, and deleting one group can be checked against the
        // other.
        ASSERT_EQ(r.WriteSetGroup(kToday, 1,
                                  Sets({{"Barbell Bench Press", "10", 135, "2", 6},
                                        {"Barbell Bench Press", "8", 152.5, "2", 7},
                                        {"Dumbbell Flyes", "12", 30, "1", 8}})),
                  RecordOutcome::Done);
        ASSERT_EQ(r.WriteSetGroup(kToday, 3,
                                  Sets({{"Wide Grip Pulldowns", "12", 100, "1", 5},
                                        {"One Arm Rows", "", 45, "", 0}})),
                  RecordOutcome::Done);
        // The sets went to the store without the page knowing, so it has to read them again.
        upper().RefreshPage();
    }
    static QStringList Row(const CContextListCtrl* list, int row) {
        QStringList texts;
        // The list has five columns: exercise, reps, weight, rest and intensity.
        for (int c = 0; c < 5; ++c)
            texts << list->RowText(row, c);
        return texts;
    }
};

TEST_F(StrengthPageTest, TemplatePositionsColumnsAndFonts) {
    // The casts give both pages one common type, as the loop's initializer list needs. The two
    // pages share one layout except for the Completed box, which starts at 81 on the upper page
    // and 84 on the lower.
    for (CStrengthPage* page :
         {static_cast<CStrengthPage*>(&upper()), static_cast<CStrengthPage*>(&lower())}) {
        const bool isUpper = page->Region() == BodyRegion::Upper;
        EXPECT_EQ(page->DayPicker()->geometry(), DluRect(1, 2, 54, 11));
        EXPECT_EQ(page->NotesEdit()->geometry(), DluRect(2, 16, 72, 29));
        EXPECT_EQ(page->StartNowButton()->geometry(), DluRect(86, 2, 8, 10));
        EXPECT_EQ(page->StartPicker()->geometry(), DluRect(96, 2, 41, 10));
        EXPECT_EQ(page->EndNowButton()->geometry(), DluRect(86, 12, 8, 10));
        EXPECT_EQ(page->EndPicker()->geometry(), DluRect(96, 12, 41, 10));
        EXPECT_EQ(page->TimeLabel()->geometry(), DluRect(79, 24, 18, 8));
        EXPECT_EQ(page->TimeLabel()->text(), "Time:");
        EXPECT_EQ(page->ElapsedPicker()->geometry(), DluRect(99, 23, 38, 11));
        EXPECT_EQ(page->CompletedBox()->geometry(), DluRect(isUpper ? 81 : 84, 34, 50, 10));
        EXPECT_EQ(page->CompletedBox()->text(), "Completed");
        EXPECT_EQ(page->SetList()->geometry(), DluRect(2, 44, 135, 96));
        EXPECT_EQ(page->StartPicker()->displayFormat(), "h:mm AP");
        EXPECT_EQ(page->ElapsedPicker()->displayFormat(), "HH:mm:ss");
        EXPECT_EQ(page->StartNowButton()->UpPicture(), "btn_now_up");
        EXPECT_EQ(page->StartNowButton()->DownPicture(), "btn_now_down");
        EXPECT_EQ(page->SetList()->font().pixelSize(), TahomaFontPixels(11).pixelSize());
        EXPECT_EQ(page->NotesEdit()->font().pixelSize(), TahomaFontPixels(11).pixelSize());

        const CContextListCtrl* list = page->SetList();
        const QStringList headings = {"Exercise", "Rep", "Wt", "Rest", "Int"};
        const int widths[] = {99, 29, 37, 31, 25};
        const Qt::Alignment align[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight,
                                       Qt::AlignRight, Qt::AlignLeft};
        ASSERT_EQ(list->columnCount(), 5);
        for (int c = 0; c < 5; ++c) {
            EXPECT_EQ(list->headerItem()->text(c), headings[c]);
            EXPECT_EQ(list->header()->sectionSize(c), widths[c]);
            // Qt keeps vertical and horizontal alignment in one value, so the vertical bits are
            // masked off before comparing.
            EXPECT_EQ(
                Qt::Alignment(list->headerItem()->textAlignment(c)) & Qt::AlignHorizontal_Mask,
                align[c]);
        }
    }
}

TEST_F(StrengthPageTest, FirstDayShowsTheNewRecordsDefaults) {
    for (CStrengthPage* page :
         {static_cast<CStrengthPage*>(&upper()), static_cast<CStrengthPage*>(&lower())}) {
        EXPECT_EQ(page->DayPicker()->date(), kToday);
        // Start and end both take the time the record was made, so the elapsed time starts at 0.
        EXPECT_EQ(page->StartPicker()->time(), QTime(9, 30));
        EXPECT_EQ(page->EndPicker()->time(), QTime(9, 30));
        EXPECT_EQ(page->ElapsedPicker()->time(), QTime(0, 0, 0));
        EXPECT_FALSE(page->CompletedBox()->isChecked());
        EXPECT_EQ(page->NotesEdit()->toPlainText(), "<Click to add Notes>");
        EXPECT_EQ(page->SetList()->RowCount(), 0);
    }
    // Showing a page for the first time is what creates the day's record, so both are there before
    // anything is edited or saved.
    EXPECT_TRUE(Stored("Zel2AUpperBody"));
    EXPECT_TRUE(Stored("Zel2BLowerBody"));
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(StrengthPageTest, ListsTheDaysSetsInGroupOrderWithTheirFormats) {
    ChestAndBack();
    const CContextListCtrl* list = upper().SetList();
    ASSERT_EQ(list->RowCount(), 5);
    // Weights are shown with one decimal, so 135 becomes "135.0". Empty reps and rest stay blank,
    // while an intensity of 0 is shown as "0".
    EXPECT_EQ(Row(list, 0), (QStringList{"Barbell Bench Press", "10", "135.0", "2", "6"}));
    EXPECT_EQ(Row(list, 1), (QStringList{"Barbell Bench Press", "8", "152.5", "2", "7"}));
    EXPECT_EQ(Row(list, 3), (QStringList{"Wide Grip Pulldowns", "12", "100.0", "1", "5"}));
    EXPECT_EQ(Row(list, 4), (QStringList{"One Arm Rows", "", "45.0", "", "0"}));
    // One count per group, in group order. These counts tie a list row to its group: rows 0 to 2
    // are Chest's three, so row 3 is the first of Back.
    EXPECT_EQ(upper().Listed().counts, (std::array<int, 6>{3, 0, 2, 0, 0, 0}));
    EXPECT_EQ(lower().SetList()->RowCount(), 0);
}

TEST_F(StrengthPageTest, DeleteOnRowFourRemovesTheBackGroupAfterAsking) {
    ChestAndBack();
    ShowTab(Tab::UpperBody);
    CContextListCtrl* list = upper().SetList();
    // Cancel is tried first, so the same five rows are still there for the second pass, where OK
    // removes Back's two and leaves three.
    for (bool answerOk : {false, true}) {
        // RowRect counts from 0, so index 3 is the fourth row and the first Back set. Deleting
        // from any one set removes its whole group, as the question says.
        QMenu* menu = list->TapAndHold(list->RowRect(3).center());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuTexts(menu), (QStringList{"Delete", "-", "Edit"}));
        EXPECT_EQ(list->SelectedRow(), 3);
        EXPECT_EQ(list->currentItem(), list->topLevelItem(3));
        // The answer is set up before the menu item is chosen, since the question is asked while
        // that choice is being handled.
        u.host().Expect<CQuestionDlg>([answerOk](CQuestionDlg& q) {
            EXPECT_EQ(q.Text(),
                      "This will delete all exercises for the selected group.  Continue?");
            answerOk ? q.PressOk() : q.PressCancel();
        });
        Choose(menu, "Delete");
        EXPECT_EQ(list->RowCount(), answerOk ? 3 : 5);
    }
    // A right click is a tap-and-hold too.
    const QPoint at = list->RowRect(1).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    // The position is in viewport coordinates, so the event goes to the viewport and not to the
    // list itself.
    QApplication::sendEvent(list->viewport(), &click);
    ASSERT_NE(list->ShownMenu(), nullptr);
    EXPECT_EQ(MenuTexts(list->ShownMenu()), (QStringList{"Delete", "-", "Edit"}));
    EXPECT_EQ(list->SelectedRow(), 1);
    list->ShownMenu()->hide();

    const StoreRecord b = *Stored("Zel2BUpperBody");
    // Deleting takes the set properties out of the record and does not just empty them, and the
    // day's record itself stays. Chest in the A record is untouched.
    EXPECT_EQ(b.PropCount(), 1);  // the day key alone
    EXPECT_EQ(Stored("Zel2AUpperBody")->TextAt(106), "Barbell Bench Press");
    EXPECT_EQ(upper().Listed().counts, (std::array<int, 6>{3, 0, 0, 0, 0, 0}));
}

TEST_F(StrengthPageTest, TapAndHoldOnEmptySpaceOpensABodyPart) {
    ChestAndBack();
    struct Case {
        BodyRegion region;
        const char* item;
        int type;
        const char* db;
        // The identifier of the group's first property. Group 2 starts at 206 and group 3 at 306,
        // each 100 above the one before, with Chest at 106. The last digits of the type give the
        // same group number: 1102 is 2 and 1203 is 3.
        int base;
        QStringList menu;
    };
    const Case cases[] = {
        {BodyRegion::Upper,
         "Shoulders",
         1102,
         "Zel2AUpperBody",
         206,
         {"Chest", "Shoulders", "Back", "Triceps", "Biceps", "Misc"}},
        {BodyRegion::Lower,
         "Calves",
         1203,
         "Zel2BLowerBody",
         306,
         {"Quads", "Hamstrings", "Calves", "Abs", "Misc 1", "Misc 2"}},
    };
    for (const Case& c : cases) {
        CStrengthPage& page = c.region == BodyRegion::Upper ? static_cast<CStrengthPage&>(upper())
                                                            : static_cast<CStrengthPage&>(lower());
        ShowTab(c.region == BodyRegion::Upper ? Tab::UpperBody : Tab::LowerBody);
        CContextListCtrl* list = page.SetList();
        // Five pixels above the bottom edge lies below the last row, so no row is hit: the
        // selection is cleared and the menu offers body parts in place of Delete and Edit.
        QMenu* menu = list->TapAndHold(QPoint(20, list->viewport()->height() - 5));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuTexts(menu), c.menu);
        EXPECT_EQ(list->SelectedRow(), -1);
        Choose(menu, c.item);
        EXPECT_FALSE(grid().isHidden()) << c.item;
        EXPECT_TRUE(page.isHidden());
        EXPECT_EQ(grid().ExerciseType(), c.type);
        EXPECT_EQ(grid().DatabaseName(), c.db);
        EXPECT_EQ(grid().BaseIdent(), c.base);
        EXPECT_EQ(grid().Day(), kToday);
        // The grid covers the page, so each case closes it and checks that the page is back before
        // the next one starts.
        grid().Cancel();
        EXPECT_TRUE(grid().isHidden());
        EXPECT_FALSE(page.isHidden());
    }
    // Edit on a row opens that row's body part: row 4 is Back.
    ShowTab(Tab::UpperBody);
    // The group is found from the row: past Chest's three rows comes Back, so the type is 1103.
    Choose(upper().SetList()->TapAndHold(upper().SetList()->RowRect(3).center()), "Edit");
    EXPECT_EQ(grid().ExerciseType(), 1103);
    grid().Cancel();
}

TEST_F(StrengthPageTest, ToolbarCommandsOpenTheirBodyParts) {
    const std::pair<int, int> commands[] = {
        {ids::kCmdChest, 1101},   {ids::kCmdShoulders, 1102},  {ids::kCmdBack, 1103},
        {ids::kCmdTriceps, 1104}, {ids::kCmdBiceps, 1105},     {ids::kCmdMisc, 1106},
        {ids::kCmdQuads, 1201},   {ids::kCmdHamstrings, 1202}, {ids::kCmdCalves, 1203},
        {ids::kCmdAbs, 1204},     {ids::kCmdMisc1, 1205},      {ids::kCmdMisc2, 1206},
    };
    // The commands are sent with no change of tab, so a lower body command has to work whichever
    // page is in front.
    for (auto [command, type] : commands) {
        main.OnCommand(command);
        EXPECT_FALSE(grid().isHidden()) << command;
        EXPECT_EQ(grid().ExerciseType(), type);
        grid().Cancel();
    }
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(StrengthPageTest, TimeRulesKeepStartEndAndElapsedTogetherAndSave) {
    CStrengthPage& page = upper();
    // One user action with the state expected after it. The steps build on each other: each starts
    // from the times the one before left, so their order matters and a new step belongs at the
    // end.
    struct Step {
        const char* label;
        std::function<void()> act;
        QTime start, end, elapsed;
        int storedMinutes, storedSeconds;
    };
    const Step steps[] = {
        {"end later",
         [&] {
             // 10:45 less 9:30 is 1:15, stored as 75 minutes and 0 seconds.
             page.EndPicker()->setDateTime(WallClock(kToday, {10, 45}));
         },
         {9, 30},
         {10, 45},
         {1, 15, 0},
         75,
         0},
        {"end before start",
         [&] {
             // An end before the start gives the distance between them, not a negative time or a
             // run past midnight: 9:30 and 8:00 make 1:30, or 90 minutes.
             page.EndPicker()->setDateTime(WallClock(kToday, {8, 0}));
         },
         {9, 30},
         {8, 0},
         {1, 30, 0},
         90,
         0},
        {"start moved",
         [&] {
             // Moving the start leaves the end alone and works out the elapsed time again: 7:50 to
             // 8:00 is 10 minutes.
             page.StartPicker()->setDateTime(WallClock(kToday, {7, 50}));
         },
         {7, 50},
         {8, 0},
         {0, 10, 0},
         10,
         0},
        {"elapsed typed",
         [&] { page.ElapsedPicker()->setTime(QTime(0, 40, 20)); },
         {7, 50},
         QTime(8, 30, 20),
         {0, 40, 20},
         40,
         20},
        {"start now",
         [&] {
             // The clock's seconds are dropped, so 10:47:33 becomes 10:47. The end still carries
             // 20 seconds from the step before: 10:47:00 and 8:30:20 are 2:16:40 apart, and the
             // elapsed time is cut to whole minutes, 2:16, or 136.
             u.clock().Set(QDateTime(kToday, QTime(10, 47, 33)));
             page.StartNowButton()->click();
         },
         {10, 47},
         QTime(8, 30, 20),
         {2, 16, 0},
         136,
         0},
        {"end now",
         [&] {
             // Cut and not rounded: 11:59:59 gives 11:59, and 10:47 to 11:59 is 72 minutes.
             u.clock().Set(QDateTime(kToday, QTime(11, 59, 59)));
             page.EndNowButton()->click();
         },
         {10, 47},
         {11, 59},
         {1, 12, 0},
         72,
         0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.act();
        EXPECT_EQ(page.StartPicker()->time(), s.start);
        EXPECT_EQ(page.EndPicker()->time(), s.end);
        EXPECT_EQ(page.ElapsedPicker()->time(), s.elapsed);
        const StoreRecord a = *Stored("Zel2AUpperBody");
        // The start is stored as hour and minute, and the elapsed time as whole minutes with the
        // seconds in a property of their own. 40:20 is thus 40 in 104 and 20 in 1133.
        EXPECT_EQ(a.UInt16At(102), s.start.hour());
        EXPECT_EQ(a.UInt16At(103), s.start.minute());
        EXPECT_EQ(a.UInt16At(104), s.storedMinutes);
        EXPECT_EQ(a.UInt16At(1133), s.storedSeconds);
    }
    EXPECT_TRUE(u.host().messages.isEmpty());
}

struct AsOneCase {
    const char* label;
    // False leaves the registry value missing, which counts as on, just as 0 and 2 do; 1 alone
    // keeps the pages apart.
    bool stored;
    std::uint32_t value;
    bool carried;
};

class StrengthPageAsOne : public StrengthPageTest,
                          public ::testing::WithParamInterface<AsOneCase> {};

TEST_P(StrengthPageAsOne, CompletedAndTimesGoToTheOtherPagesOwnDay) {
    const AsOneCase& c = GetParam();
    if (c.stored)
        u.registry().SetDword(QStringLiteral("AsOne"), c.value);
    const QDate upperDay = kToday.addDays(-2);
    // The upper page is put on another day than the lower one, so a change carried to the same
    // date and not to the page's own day would be caught.
    main.SetUpperDate(upperDay);
    lower().NotesEdit()->setPlainText("lower notes");

    // click and not setChecked, because a page saves on the user's click.
    lower().CompletedBox()->click();
    EXPECT_EQ(Stored("Zel2ALowerBody")->Int32At(105), 1);
    EXPECT_EQ(upper().CompletedBox()->isChecked(), c.carried);
    EXPECT_EQ(Stored("Zel2AUpperBody", upperDay)->Int32At(105), c.carried ? 1 : 0);
    EXPECT_EQ(Stored("Zel2AUpperBody")->Int32At(105), 0);  // today's upper record is not the target

    lower().EndPicker()->setDateTime(WallClock(kToday, {10, 5}));
    // The start is 9:30 on both pages, so an end of 10:05 gives 35 minutes. When nothing is
    // carried, the upper record keeps its first value of 0.
    EXPECT_EQ(Stored("Zel2AUpperBody", upperDay)->UInt16At(104), c.carried ? 35 : 0);
    EXPECT_EQ(upper().ElapsedPicker()->time(), c.carried ? QTime(0, 35) : QTime(0, 0));
    // Notes are not passed.
    EXPECT_EQ(Stored("Zel2AUpperBody", upperDay)->TextAt(1132), "<Click to add Notes>");
    EXPECT_TRUE(u.host().messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, StrengthPageAsOne,
                         ::testing::Values(AsOneCase{"missing", false, 0, true},
                                           AsOneCase{"zero", true, 0, true},
                                           AsOneCase{"one", true, 1, false},
                                           AsOneCase{"two", true, 2, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(StrengthPageTest, NotesPlaceholderClearsOnFocusAndAnEmptyNoteIsStored) {
    ShowTab(Tab::LowerBody);
    QPlainTextEdit* notes = lower().NotesEdit();
    Focus(notes, QEvent::FocusIn);
    // The placeholder is ordinary text in the box and in the record, so it has to be removed when
    // the user enters, or it would become part of the note.
    EXPECT_EQ(notes->toPlainText(), "");
    Focus(notes, QEvent::FocusOut);
    EXPECT_EQ(Stored("Zel2ALowerBody")->TextAt(1132), "");
    lower().RefreshPage();
    // An empty note is a stored value of its own. Loading it must not bring the placeholder back.
    EXPECT_EQ(notes->toPlainText(), "");

    // Typed notes survive leaving the page while the box still has the focus.
    Focus(notes, QEvent::FocusIn);
    notes->setPlainText("Knee felt\nfine");
    // No FocusOut is sent here, so leaving the tab has to save the notes by itself.
    ShowTab(Tab::Today);
    EXPECT_EQ(Stored("Zel2ALowerBody")->TextAt(1132), "Knee felt\nfine");
    ShowTab(Tab::LowerBody);
    EXPECT_EQ(notes->toPlainText(), "Knee felt\nfine");
}

TEST_F(StrengthPageTest, ChangingTheDayLoadsItSharesItAndDropDownSavesFirst) {
    ShowTab(Tab::UpperBody);
    upper().CompletedBox()->setChecked(true);  // not a click: nothing saved yet
    EXPECT_EQ(Stored("Zel2AUpperBody")->Int32At(105), 0);
    // Opening the calendar is the last moment when the page still stands for the old day, so
    // pending changes are saved there. Without it the Completed mark would be lost once another
    // date is chosen.
    upper().DayPicker()->DropDown();
    EXPECT_EQ(Stored("Zel2AUpperBody")->Int32At(105), 1);
    // The popup is a window of its own and would otherwise stay open over the rest of the test.
    upper().DayPicker()->calendarWidget()->window()->hide();

    const QDate other = kToday.addDays(-5);
    upper().DayPicker()->setDate(other);
    EXPECT_EQ(upper().Day(), other);
    EXPECT_FALSE(upper().CompletedBox()->isChecked());
    // Going to a day with no records creates both the A and the B record.
    EXPECT_TRUE(Stored("Zel2AUpperBody", other));
    EXPECT_TRUE(Stored("Zel2BUpperBody", other));
    // One workout (AsOne missing): the lower page follows.
    EXPECT_EQ(lower().Day(), other);

    u.registry().SetDword(QStringLiteral("AsOne"), 1);
    upper().DayPicker()->setDate(kToday);
    EXPECT_EQ(upper().Day(), kToday);
    // Coming back shows the mark saved when the calendar was opened, so it was read from the
    // record and not left over in the box. The other day showed it unchecked in between.
    EXPECT_TRUE(upper().CompletedBox()->isChecked());
    EXPECT_EQ(lower().Day(), other);
}

TEST_F(StrengthPageTest, MissingDayRecordsGiveTheirMessages) {
    ChestAndBack();
    DeleteDayRecord("Zel2AUpperBody");
    // A save does not create a missing record: it reports the error and leaves the store as it is.
    upper().CompletedBox()->click();
    EXPECT_EQ(u.host().messages, QStringList{"Database access error"});
    EXPECT_FALSE(Stored("Zel2AUpperBody"));

    u.host().messages.clear();
    // Load reads what is there and creates nothing. Without the A record the list stays empty,
    // although Back's sets are still in the B record.
    upper().Load();
    EXPECT_EQ(u.host().messages, QStringList{"Error accessing database"});
    EXPECT_EQ(upper().SetList()->RowCount(), 0);

    // A missing B record only shortens the list.
    u.host().messages.clear();
    // RefreshPage, unlike Load, makes the missing day record again. The Load after it would
    // otherwise repeat the A record's error and hide what the lost B record does.
    upper().RefreshPage();
    DeleteDayRecord("Zel2BUpperBody");
    upper().Load();
    EXPECT_TRUE(u.host().messages.isEmpty());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST_F(StrengthPageTest, TwentySetsListEndsAboveTheTabStripWithItsLastRowShown) {
    SetGroup chest, back;
    // Twelve sets fill a whole group, and eight in a second one bring the list to 20 rows, more
    // than fit without scrolling.
    for (int i = 0; i < 12; ++i)
        chest[i] = {"Barbell Bench Press", "10", 135, "2", 6};
    for (int i = 0; i < 8; ++i)
        back[i] = {"Wide Grip Pulldowns", "12", 100, "1", 5};
    StrengthRecords r = Records(BodyRegion::Upper);
    ASSERT_EQ(r.WriteSetGroup(kToday, 1, chest), RecordOutcome::Done);
    ASSERT_EQ(r.WriteSetGroup(kToday, 3, back), RecordOutcome::Done);
    ShowTab(Tab::UpperBody);
    upper().RefreshPage();
    CContextListCtrl* list = upper().SetList();
    ASSERT_EQ(list->RowCount(), 20);

    const int tabTop = main.TabStrip()->geometry().top();
    // Both positions are brought into the main window's coordinates, since the list and the tab
    // strip have different parents to measure from.
    EXPECT_LE(list->mapTo(&main, QPoint(0, list->height())).y(), tabTop);
    list->scrollToBottom();
    QApplication::processEvents();
    // Row 19 is the last, counting from 0. Its rectangle is relative to the viewport, so it is
    // first held against the viewport and then mapped to the window to compare it with the tab
    // strip.
    const QRect last = list->visualItemRect(list->topLevelItem(19));
    const QRect view = list->viewport()->rect();
    EXPECT_GE(last.top(), view.top());
    EXPECT_LE(last.bottom(), view.bottom());
    EXPECT_LE(list->viewport()->mapTo(&main, last.bottomLeft()).y(), tabTop);
}

TEST_F(StrengthPageTest, AUserChangeKeepsEachPagesOwnDay) {
    const QDate upperDay = kToday.addDays(-3), lowerDay = kToday.addDays(-5);
    // GiveDate sets one page's day without passing it on, even though AsOne is missing and a date
    // picked by the user would be shared. That is how the two pages get different days here.
    upper().GiveDate(upperDay);
    lower().GiveDate(lowerDay);
    ASSERT_EQ(Records(BodyRegion::Upper)
                  .WriteSetGroup(upperDay, 1, Sets({{"Barbell Bench Press", "10", 135, "2", 6}})),
              RecordOutcome::Done);
    upper().RefreshPage();
    ASSERT_EQ(upper().SetList()->RowCount(), 1);

    // The user's name is added to the database names, so "Zel2AUpperBody" becomes
    // "Zel2AUpperBodyAnn". The pages keep their days and load the new user's records for them.
    main.ChangeUser(QStringLiteral("Ann"));
    EXPECT_EQ(upper().Day(), upperDay);
    EXPECT_EQ(upper().DayPicker()->date(), upperDay);
    EXPECT_EQ(lower().Day(), lowerDay);
    EXPECT_EQ(lower().DayPicker()->date(), lowerDay);
    // Ann's own records of those days: created empty, nothing of the default user's shown.
    EXPECT_EQ(upper().SetList()->RowCount(), 0);
    EXPECT_TRUE(Stored("Zel2AUpperBodyAnn", upperDay).has_value());
    EXPECT_TRUE(Stored("Zel2ALowerBodyAnn", lowerDay).has_value());

    // An empty name means the default user, whose names carry no suffix. The set written before
    // the change is listed again, so switching users left that record as it was.
    main.ChangeUser(QString());
    EXPECT_EQ(upper().Day(), upperDay);
    EXPECT_EQ(upper().SetList()->RowCount(), 1);
}

TEST_F(StrengthPageTest, NowButtonsSayWhatTheyDo) {
    for (CStrengthPage* page :
         {static_cast<CStrengthPage*>(&upper()), static_cast<CStrengthPage*>(&lower())}) {
        // The buttons show pictures and no words, so the tooltip is where their purpose can be
        // read. Both pages must give the same texts.
        EXPECT_EQ(page->StartNowButton()->toolTip(), "Set the start time to now");
        EXPECT_EQ(page->EndNowButton()->toolTip(), "Set the end time to now");
    }
}

}  // namespace
}  // namespace zel
