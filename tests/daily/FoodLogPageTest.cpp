/*
 * Tests the food log page from the outside: its controls are set as a user would set them, then
 * the stored day record is read back and compared with what the page shows. Changing a field
 * writes the day at once, with no separate save step, while meal commands go through the context
 * menu or OnCommand() and may open a dialog whose answer was queued beforehand. Showing a day
 * creates its record if there is none, and later writes need that record. Tests that expect exact
 * messages depend on the host's message list, which keeps growing until it is cleared.
 */
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>

#include "daily/FoodUi.h"
#include "platform/CDatePicker.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "store/DayKey.h"
#include "store/RegistryValues.h"
#include "support/PickUi.h"

namespace zel {
namespace {

using test::Idents;

class FoodLogPageTest : public test::FoodUi {};

TEST_F(FoodLogPageTest, ADayWithoutARecordShowsEmptyAndGetsOnlyKeyAndPlaceholder) {
    const QDate other(2026, 2, 1);
    EXPECT_FALSE(Stored(other));
    page().SetPageDate(other);
    ASSERT_TRUE(Stored(other));
    // 1132 holds the notes, so apart from the key only the placeholder is stored. The zeros shown
    // for the measurements are not in the record.
    EXPECT_EQ(Idents(*Stored(other)), (std::vector<int>{64, 1132}));
    EXPECT_EQ(page().DayPicker()->date(), other);
    for (Measure m : {Measure::Water, Measure::Weight, Measure::BodyFat, Measure::Chest})
        EXPECT_EQ(page().Field(m)->text(), "0");
    EXPECT_EQ(page().NotesEdit()->toPlainText(), kNotesPlaceholder);
    EXPECT_EQ(page().SleepQualityList()->currentText(), "0");
    EXPECT_EQ(page().MealList()->RowCount(), 0);
    EXPECT_EQ(page().ProteinCount()->text(), "0");
    EXPECT_TRUE(u.host().messages.isEmpty());
    // Showing the day wrote nothing more.
    EXPECT_EQ(Stored(other)->PropCount(), 2);
}

TEST_F(FoodLogPageTest, ControlsSitAtTheirTemplatePlaces) {
    EXPECT_EQ(page().DayPicker()->geometry(), DluRect(1, 1, 53, 12));
    EXPECT_EQ(page().MealList()->geometry(), DluRect(1, 79, 136, 53));
    EXPECT_EQ(page().NotesEdit()->geometry(), DluRect(0, 56, 82, 23));
    // A field and its arrows share the template's rectangle.
    const QRect weight = DluRect(75, 1, 19, 12);
    // Field and arrows are separate widgets, so neither has the full rectangle; only their union
    // can be compared with the template.
    EXPECT_EQ(page()
                  .Field(Measure::Weight)
                  ->geometry()
                  .united(page().UpDown(Measure::Weight)->geometry()),
              weight);
    // The small font (11 pixels high) on the measurements, notes and list; the dialog's font on
    // the date picker and the counters.
    EXPECT_EQ(page().NotesEdit()->font(), TahomaFontPixels(11));
    EXPECT_EQ(page().MealList()->font(), TahomaFontPixels(11));
    EXPECT_EQ(page().Field(Measure::Calves)->font(), TahomaFontPixels(11));
    EXPECT_EQ(page().ProteinCount()->font(), TahomaFont(8));
    const QStringList headings = {"Time", "Protein", "Carb", "Veg", "Other"};
    const int widths[] = {36, 47, 47, 46, 46};
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(page().MealList()->headerItem()->text(c), headings[c]);
        EXPECT_EQ(page().MealList()->columnWidth(c), widths[c]);
    }
    int upDowns = 0;
    for (const MeasureInfo& info : kMeasures) {
        // UpDown() gives null for a measure without arrows, so the loop both checks the ranges and
        // counts the measures that have them.
        if (CUpDownCtrl* ud = page().UpDown(info.measure)) {
            ++upDowns;
            EXPECT_EQ(ud->Lower(), 0);
            EXPECT_EQ(ud->Upper(), 999);
        }
    }
    EXPECT_EQ(upDowns, 12);
}

TEST_F(FoodLogPageTest, EachChangeWritesAllFifteenMeasurements) {
    // setText() alone is enough to make the page write the record.
    page().Field(Measure::Weight)->setText("182");
    StoreRecord r = *Stored();
    EXPECT_EQ(r.UInt16At(1002), 182);
    // The 2 are the key and the notes, present since the record was made. One changed field adds
    // 14 more values, and with the notes these are the fifteen measurements.
    EXPECT_EQ(r.PropCount(), 2 + 14);
    page().Field(Measure::Sleep)->setText("7.5");
    page().Field(Measure::Chest)->setText("42.5");
    page().SleepQualityList()->setCurrentIndex(6);
    // Qt sends activated only for a choice by the user, not for setCurrentIndex(), so the signal
    // is sent by hand.
    emit page().SleepQualityList()->activated(6);
    r = *Stored();
    EXPECT_EQ(r.DoubleAt(1147), 7.5);
    EXPECT_EQ(r.DoubleAt(1151), 42.5);
    EXPECT_EQ(r.UInt16At(1153), 6);
    // Writing the other fields has kept the weight, since each write carries the page's current
    // values for all of them.
    EXPECT_EQ(r.UInt16At(1002), 182);

    // Steps: whole numbers, body fat in tenths.
    page().Field(Measure::BodyFat)->setText("14.5");
    page().UpDown(Measure::BodyFat)->Step(1);
    EXPECT_EQ(page().Field(Measure::BodyFat)->text(), "14.6");
    // 14.6 has no exact binary form, so the result of a step in tenths is compared with a small
    // tolerance. Values such as 7.5 and 42.5 are exact and need none.
    EXPECT_DOUBLE_EQ(*Stored()->DoubleAt(1003), 14.6);
    page().Field(Measure::Water)->setText("7");
    page().UpDown(Measure::Water)->Step(1);
    EXPECT_EQ(page().Field(Measure::Water)->text(), "8");
    EXPECT_EQ(Stored()->UInt16At(1001), 8);

    // Notes: the placeholder goes on focus, the text is written as typed and on leaving.
    Focus(page().NotesEdit(), QEvent::FocusIn);
    // The placeholder is real text in the edit, not a hint drawn by Qt, so the page itself has to
    // take it out on focus.
    EXPECT_EQ(page().NotesEdit()->toPlainText(), "");
    page().NotesEdit()->setPlainText("Felt good");
    Focus(page().NotesEdit(), QEvent::FocusOut);
    EXPECT_EQ(Stored()->TextAt(1132), "Felt good");
    EXPECT_TRUE(u.host().messages.isEmpty());

    // Read back on another visit.
    page().SetPageDate(kToday.addDays(1));
    page().SetPageDate(kToday);
    EXPECT_EQ(page().Field(Measure::Weight)->text(), "182");
    EXPECT_EQ(page().Field(Measure::BodyFat)->text(), "14.6");
    EXPECT_EQ(page().SleepQualityList()->currentIndex(), 6);
    EXPECT_EQ(page().NotesEdit()->toPlainText(), "Felt good");
}

TEST_F(FoodLogPageTest, BadValuesAreNamedWriteNothingAndStayForCorrection) {
    page().Field(Measure::Weight)->setText("180");
    // Taken after a valid write, so the record is already full and an unwanted write of a bad or
    // zeroed value would change it.
    const StoreRecord before = *Stored();
    struct Case {
        Measure field;
        const char* text;
        const char* message;
    };
    // Most cases lie just past a limit, such as 24.5 for a sleep limit of 24.0 or 100 for a water
    // limit of 99. "abc" is no number at all, and 60.5 is within the range but not whole.
    const Case cases[] = {
        {Measure::Water, "100", "Please enter an integer between 0 and 99 for Water (cups)."},
        {Measure::BodyFat, "100", "Please enter a number between 0.0 and 99.9 for %Body Fat."},
        {Measure::Sleep, "24.5", "Please enter a number between 0.0 and 24.0 for Sleep."},
        {Measure::Chest, "abc", "Please enter a number between 0.0 and 999.9 for Chest."},
        {Measure::Systolic, "1000", "Please enter an integer between 0 and 999 for BP sys."},
        {Measure::RestingHeartRate, "60.5",
         "Please enter an integer between 0 and 999 for Rest HR."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared each time because the check below expects exactly one message, and putting the
        // old text back also goes through the page.
        u.host().messages.clear();
        QLineEdit* edit = page().Field(c.field);
        const QString old = edit->text();
        edit->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(u.host().messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(*Stored(), before);
        EXPECT_EQ(edit->text(), c.text);
        // The bad text stays in the field, so it is replaced before the next case; a write covers
        // all fields, and each case should have just one bad value.
        edit->setText(old);
    }
}

TEST_F(FoodLogPageTest, MealsListInTimeOrderWithCounters) {
    // The meals are added as 12:30, 8:00 and 19:15, so the second has to go in before the first.
    AddMeal(QTime(12, 30), {"Chicken", "", "Salad", ""});
    AddMeal(QTime(8, 0), {"Eggs", "Oatmeal", "", "Coffee"});
    AddMeal(QTime(19, 15), {"", "", "", "Vitamins"});
    EXPECT_EQ(Column(0), (QStringList{"8:00A", "12:30P", "7:15P"}));
    EXPECT_EQ(Column(1), (QStringList{"Eggs", "Chicken", ""}));
    EXPECT_EQ(Column(4), (QStringList{"Coffee", "", "Vitamins"}));
    // The counters count meals with a non-empty item, not all rows: Chicken and Eggs make 2
    // proteins, Oatmeal 1 carb and Salad 1 vegetable.
    EXPECT_EQ(page().ProteinCount()->text(), "2");
    EXPECT_EQ(page().CarbCount()->text(), "1");
    EXPECT_EQ(page().VegCount()->text(), "1");
    // As stored: slot times and items at their identifiers, no "temp" left.
    const StoreRecord r = *Stored();
    // Slots follow time order and lie 6 apart: 1010, 1016, 1022. The third item sits 4 above its
    // slot's time, so the 12:30 salad is at 1016 + 4 = 1020.
    EXPECT_EQ(r.FileTimeAt(1010), TimeOfDayValue(8, 0));
    EXPECT_EQ(r.FileTimeAt(1016), TimeOfDayValue(12, 30));
    EXPECT_EQ(r.FileTimeAt(1022), TimeOfDayValue(19, 15));
    EXPECT_EQ(r.TextAt(1020), "Salad");
    EXPECT_FALSE(TempExists());
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(FoodLogPageTest, TapAndHoldMenusEditAndDeleteWithoutAQuestion) {
    AddMeal(QTime(8, 0), {"Eggs"});
    AddMeal(QTime(12, 0), {"Chicken"});
    AddMeal(QTime(18, 0), {"Fish"});
    CContextListCtrl* list = page().MealList();

    // A point 3 pixels above the bottom of the view lies below the three rows, so the menu is the
    // one for empty space.
    QMenu* empty = list->TapAndHold(QPoint(20, list->viewport()->height() - 3));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(MenuTexts(empty), (QStringList{"Add Meal"}));
    empty->hide();

    // Edit row 1 (08:00) to 20:00: the dialog opens in edit mode with the meal's values.
    QMenu* item = list->TapAndHold(list->RowRect(0).center());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(MenuTexts(item), (QStringList{"Delete", "Edit", "-", "Add Meal"}));
    // Queued before the menu choice, since choosing Edit opens the dialog at once.
    u.host().Expect<CAddMealDlg>([this](CAddMealDlg& d) {
        EXPECT_TRUE(d.IsEditMode());
        EXPECT_EQ(d.TimePicker()->time(), QTime(8, 0));
        EXPECT_EQ(d.TimePicker()->date(), kToday);
        EXPECT_EQ(d.ItemBox(CAddMealDlg::Protein)->currentText(), "Eggs");
        d.TimePicker()->setTime(QTime(20, 0));
        d.PressOk();
    });
    Choose(item, "Edit");
    // Moving the 8:00 meal to 20:00 puts it behind 12:00 and 18:00, so the row changes place as
    // well as time.
    EXPECT_EQ(Column(1), (QStringList{"Chicken", "Fish", "Eggs"}));

    // Delete row 2: at once, no question; the rows close up.
    const int dialogs = u.host().dialogs.size();
    Choose(list->TapAndHold(list->RowRect(1).center()), "Delete");
    EXPECT_EQ(u.host().dialogs.size(), dialogs);
    EXPECT_EQ(Column(1), (QStringList{"Chicken", "Eggs"}));
    // With two meals left only the slots at 1010 and 1016 are in use; the third slot's time must
    // be gone from the record, not just from the list.
    EXPECT_FALSE(Stored()->FindProp(1022));
    EXPECT_FALSE(TempExists());

    // Without a selection.
    list->clearSelection();
    // In Qt clearSelection() leaves the current item set, so both are reset to be sure that no row
    // is chosen.
    list->setCurrentItem(nullptr);
    page().OnCommand(CFoodLogPage::kCmdEditMeal);
    page().OnCommand(CFoodLogPage::kCmdDeleteMeal);
    // Edit and delete each answer a missing selection with this text, and neither changes the
    // meals.
    EXPECT_EQ(u.host().messages,
              (QStringList{"Max meals exceeded for this day", "Max meals exceeded for this day"}));
    EXPECT_EQ(Column(1), (QStringList{"Chicken", "Eggs"}));
}

TEST_F(FoodLogPageTest, FifteenMealsFillTheListAndASixteenthIsRefused) {
    // Runs from 22:00 down to 8:00, so each new meal goes in front of all earlier ones and every
    // stored slot has to move.
    for (int i = 0; i < 15; ++i)
        AddMeal(QTime(22 - i, 0), {QStringLiteral("P%1").arg(22 - i)});
    EXPECT_EQ(page().MealList()->RowCount(), 15);
    EXPECT_EQ(Column(0).first(), "8:00A");
    EXPECT_EQ(Column(0).last(), "10:00P");
    const StoreRecord full = *Stored();
    // 23:00 would sort last, so the refusal comes from the number of meals and not from a clash
    // with an existing time.
    AddMeal(QTime(23, 0), {"Late"});
    EXPECT_EQ(u.host().messages, QStringList{"Max meals exceeded for this day"});
    EXPECT_EQ(*Stored(), full);
    EXPECT_EQ(page().MealList()->RowCount(), 15);
    EXPECT_FALSE(TempExists());
}

TEST_F(FoodLogPageTest, MissingDayRecordMessages) {
    // The record goes behind the page's back.
    {
        StoreDatabase d(u.store());
        ASSERT_TRUE(d.Open("Zel2Food"));
        ASSERT_TRUE(d.SeekEqual(DayKeyProp(kToday)));
        ASSERT_TRUE(d.DeleteCurrent());
    }
    page().RefreshPage();
    page().OnCommand(CFoodLogPage::kCmdEditMeal);
    page().OnCommand(CFoodLogPage::kCmdDeleteMeal);
    // Three calls give four messages, and their order counts. The first and the last have the same
    // text, so they cannot be told apart by wording alone.
    EXPECT_EQ(u.host().messages, (QStringList{"Error accessing food database on Add Items",
                                              "Error accessing food database on item Edit",
                                              "Error accessing food db on item delete",
                                              "Error accessing food database on Add Items"}));
    // A save has nothing to write into: silent.
    u.host().messages.clear();
    page().Field(Measure::Weight)->setText("150");
    EXPECT_TRUE(u.host().messages.isEmpty());
    // Unlike showing a day, changing a field does not create the missing record.
    EXPECT_FALSE(Stored());
}

TEST_F(FoodLogPageTest, ChangingTheDateSharesItWhenAsked) {
    // The setting has to be on before the date changes, as it decides whether the other pages are
    // given the new day.
    u.registry().SetDword("CkDate", 1);
    const QDate other(2026, 3, 10);
    // Goes through the picker, as a user would, and not through SetPageDate().
    page().DayPicker()->setDate(other);
    EXPECT_EQ(page().Day(), other);
    EXPECT_TRUE(Stored(other));
    EXPECT_EQ(main.Page(Tab::UpperBody)->GivenDate(), other);
}

TEST(FoodLogPageTime, TimesShowAsHourMinutesAndTheFirstLetterOfAmPm) {
    // Hour 0 shows as 12 with the morning letter, and hour 12 stays 12 with the evening one.
    EXPECT_EQ(CFoodLogPage::MealTimeText(QTime(0, 5)), "12:05A");
    EXPECT_EQ(CFoodLogPage::MealTimeText(QTime(8, 0)), "8:00A");
    EXPECT_EQ(CFoodLogPage::MealTimeText(QTime(12, 0)), "12:00P");
    EXPECT_EQ(CFoodLogPage::MealTimeText(QTime(23, 59)), "11:59P");

    // The letter is the first of the locale's own AM and PM texts.
    const QLocale before;
    // The default locale belongs to the whole process, so the previous one is kept and must be put
    // back for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString am = QLocale().amText().left(1), pm = QLocale().pmText().left(1);
    const QString morning = CFoodLogPage::MealTimeText(QTime(8, 0));
    const QString evening = CFoodLogPage::MealTimeText(QTime(19, 30));
    QLocale::setDefault(before);
    // Comes after the locale is restored, because a failed ASSERT returns at once. It makes sure
    // the chosen locale really has a different letter; with "A" the two checks below would prove
    // nothing.
    ASSERT_NE(am, "A");
    EXPECT_EQ(morning, "8:00" + am);
    EXPECT_EQ(evening, "7:30" + pm);
}

TEST_F(FoodLogPageTest, TheWheelOverAListWithoutTheFocusChangesNothing) {
    // Index 4 leaves room to move both ways, whereas a list at index 0 could hide a turn towards
    // the start.
    page().SleepQualityList()->setCurrentIndex(4);
    emit page().SleepQualityList()->activated(4);
    const StoreRecord before = *Stored();
    // The focus goes to another control, so neither list has it when the wheel turns over them.
    page().Field(Measure::Weight)->setFocus();
    for (CPickCombo* list : {page().SleepQualityList(), page().FeelingList()}) {
        test::WheelOver(list);
        test::WheelOver(list, 1);
    }
    EXPECT_EQ(page().SleepQualityList()->currentIndex(), 4);
    EXPECT_EQ(page().FeelingList()->currentIndex(), 0);
    EXPECT_EQ(*Stored(), before);
}

TEST_F(FoodLogPageTest, AUserChangeKeepsThePagesOwnDay) {
    // A day other than today, so that a page falling back to today after the user change would be
    // caught.
    const QDate day = kToday.addDays(-6);
    page().DayPicker()->setDate(day);
    page().Field(Measure::Weight)->setText("182");
    ASSERT_EQ(Stored(day)->UInt16At(1002), 182);

    main.ChangeUser(QStringLiteral("Ann"));
    EXPECT_EQ(page().Day(), day);
    EXPECT_EQ(page().DayPicker()->date(), day);
    EXPECT_NE(page().Field(Measure::Weight)->text(), "182");
    // The user's name is added to the database name. Showing the kept day creates its record
    // there, and the check for today shows that the page did not pass through today on the way.
    EXPECT_TRUE(test::ReadDayRecord(u.store(), QStringLiteral("Zel2FoodAnn"), day));
    EXPECT_FALSE(test::ReadDayRecord(u.store(), QStringLiteral("Zel2FoodAnn"), kToday));

    // An empty name leads back to the database without a suffix, where the weight of 182 was
    // stored.
    main.ChangeUser(QString());
    EXPECT_EQ(page().Day(), day);
    EXPECT_EQ(page().Field(Measure::Weight)->text(), "182");
}

TEST_F(FoodLogPageTest, TheCountersAndTheListEndAboveTheTabStripAndTheRatingListsMatch) {
    const int tabTop = main.TabStrip()->geometry().top();
    for (QLabel* counter : {page().ProteinCount(), page().CarbCount(), page().VegCount()}) {
        // The counter's line of text, not only its top, shows above the strip.
        const int textBottom =
            counter->mapTo(&main, QPoint(0, 0)).y() + QFontMetrics(counter->font()).height();
        EXPECT_LE(textBottom, tabTop) << counter->objectName().toStdString();
    }
    CContextListCtrl* list = page().MealList();
    // The point at y = height lies just below the list's last pixel row, so being equal to tabTop
    // still means no overlap.
    EXPECT_LE(list->mapTo(&main, QPoint(0, list->height())).y(), tabTop);
    EXPECT_EQ(page().FeelingList()->font(), page().SleepQualityList()->font());
}
}  // namespace
}  // namespace zel
