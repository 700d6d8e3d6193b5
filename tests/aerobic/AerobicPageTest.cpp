/*
 * Drives the aerobic page inside the main window and checks both what its controls show and what
 * the store holds afterwards. A test changes a control or calls a button's handler, then reads the
 * day record back from the store instead of relying on the page. The clock, the registry values
 * and the host come from the fixture: messages collect in a list, and a dialog is answered by a
 * handler that has to be queued before the action that opens it. Data written straight to the
 * store reaches the controls only after RefreshPage or a change of date.
 */
#include "aerobic/CAerobicPage.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>

#include "aerobic/AerobicTestData.h"
#include "dialogs/CListEditDlg.h"
#include "dialogs/CQuestionDlg.h"
#include "dialogs/SortedListItem.h"
#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "store/NamedLists.h"
#include "store/RegistryValues.h"
#include "strength/StrengthUi.h"
#include "support/PickUi.h"

namespace zel {
namespace {

using test::TaggedExercise;

class AerobicPageTest : public test::StrengthUi {
protected:
    // Selects the tab and lets pending events run, so that each test starts with the aerobic page
    // as the current one.
    AerobicPageTest() {
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Aerobic));
        QApplication::processEvents();
    }
    CAerobicPage& page() { return *main.AerobicPage(); }
    AerobicRecords Records() { return AerobicRecords(u.store(), main.User()); }
    std::optional<StoreRecord> Day(const QDate& day = kToday) {
        return test::ReadDayRecord(u.store(), QStringLiteral("Zel2Aerobic"), day);
    }
    // Dereferences the day's record unchecked, so the day must already exist. Showing a day on the
    // page creates it.
    AerobicExercise StoredSlot(int slot, const QDate& day = kToday) {
        AerobicExercise e;
        ReadSlot(*Day(day), slot, day, u.clock().Now(), e);
        return e;
    }
    // Goes past the page: the controls keep their old values until the page loads the day again.
    // The day's record has to be there first, made by the page or by CreateDayRecord.
    void WriteSlots(const QDate& day, std::initializer_list<int> slotNumbers) {
        for (int slot : slotNumbers)
            ASSERT_EQ(Records().WriteSlot(day, slot, TaggedExercise(slot, day)),
                      AerobicOutcome::Done);
    }
    // A null text2 stands for a hidden second button. An empty but non-null string would instead
    // demand a visible button without text.
    void ExpectButtons(const QString& text1, const QString& text2) {
        EXPECT_EQ(page().Button1()->text(), text1);
        EXPECT_EQ(page().Button2()->isVisibleTo(&page()), !text2.isNull());
        if (!text2.isNull()) {
            EXPECT_EQ(page().Button2()->text(), text2);
        }
    }
    // Queues the answer to the next question, so it must be called before the deletion starts.
    void AnswerDelete(bool ok) {
        u.host().Expect<CQuestionDlg>([ok](CQuestionDlg& q) {
            EXPECT_EQ(q.Text(), "OK to delete this aerobic exercise?");
            ok ? q.PressOk() : q.PressCancel();
        });
    }
};

TEST_F(AerobicPageTest, ControlsSitAtTheirTemplatePositionsWithTheirFormatsAndItems) {
    CAerobicPage& p = page();
    const std::pair<QWidget*, QRect> placed[] = {
        {p.DayPicker(), DluRect(1, 1, 53, 12)},
        {p.StartNowButton(), DluRect(81, 1, 8, 14)},
        {p.StartPicker(), DluRect(91, 1, 47, 14)},
        {p.EndNowButton(), DluRect(81, 14, 8, 14)},
        {p.EndPicker(), DluRect(91, 14, 47, 14)},
        {p.CompletedBox(), DluRect(1, 14, 50, 10)},
        {p.DeleteButton(), DluRect(1, 26, 14, 11)},
        {p.TimeLabel(), DluRect(75, 29, 18, 8)},
        {p.ElapsedPicker(), DluRect(95, 27, 43, 14)},
        {p.ExerciseLabel(), DluRect(0, 43, 29, 8)},
        {p.ExerciseListButton(), DluRect(117, 40, 10, 14)},
        {p.CourseLabel(), DluRect(4, 55, 26, 8)},
        {p.CourseListButton(), DluRect(117, 52, 10, 11)},
        {p.DistanceLabel(), DluRect(1, 66, 31, 8)},
        {p.DistanceEdit(), DluRect(33, 64, 26, 12)},
        {p.DistanceUpDown(), DluRect(49, 65, 11, 10)},
        {p.HeartRateLabel(), DluRect(3, 76, 28, 8)},
        {p.HeartRateEdit(), DluRect(33, 75, 26, 12)},
        {p.HeartRateUpDown(), DluRect(49, 76, 11, 10)},
        {p.NotesEdit(), DluRect(63, 64, 72, 23)},
        {p.Button1(), DluRect(3, 123, 64, 17)},
        {p.Button2(), DluRect(72, 123, 64, 17)},
    };
    for (const auto& [w, rect] : placed)
        EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
    // The drop-downs' own boxes start where the template puts them, as wide.
    EXPECT_EQ(p.ExerciseBox()->geometry().topLeft(), DluRect(33, 40, 85, 66).topLeft());
    // Only corner and width are compared; the heights of 66 and 60 in the rectangles are left out,
    // since a template gives a drop-down's height with its list opened.
    EXPECT_EQ(p.ExerciseBox()->width(), DluRect(33, 40, 85, 66).width());
    EXPECT_EQ(p.CourseBox()->geometry().topLeft(), DluRect(33, 52, 85, 60).topLeft());
    EXPECT_EQ(p.CourseBox()->width(), DluRect(33, 52, 85, 60).width());
    EXPECT_EQ(p.RatingLabel(0)->text(), "Min. 1-8");
    EXPECT_EQ(p.RatingLabel(1)->text(), "9-16");
    EXPECT_EQ(p.RatingLabel(2)->text(), "17-20");
    EXPECT_EQ(p.TimeLabel()->text(), "Time:");
    EXPECT_EQ(p.ExerciseLabel()->text(), "Exercise:");
    EXPECT_EQ(p.CourseLabel()->text(), "Course:");
    EXPECT_EQ(p.DistanceLabel()->text(), "Distance:");
    EXPECT_EQ(p.HeartRateLabel()->text(), "Avg HR:");
    EXPECT_EQ(p.CompletedBox()->text(), "Completed");

    // The minutes whose box has a twelfth, empty item at index 11; the other boxes stop at "10".
    const std::set<int> withEmpty = {1, 3, 4, 5, 6, 7, 11, 13, 14, 17, 18, 19, 20};
    const int rowsY[] = {88, 98, 109};
    for (int m = 1; m <= 20; ++m) {
        SCOPED_TRACE(m);
        QComboBox* box = p.RatingBox(m);
        // Eight boxes to a row, as the row labels say: minute 12 gives row 1, column 3, and minute
        // 17 starts row 2.
        const int row = (m - 1) / 8, column = (m - 1) % 8;
        // In its row and column, after its label's text, short of the window's edge, apart
        // from its neighbours, with room for "10" beside the arrow.
        const QRect r = box->geometry();
        EXPECT_EQ(r.top(), DluToPixelsY(rowsY[row]));
        QLabel* label = p.RatingLabel(row);
        EXPECT_GT(r.left(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_GE(r.center().y(), label->geometry().top());
        EXPECT_LE(r.center().y(), label->geometry().bottom());
        EXPECT_LT(r.right(), DluToPixelsX(139) - 1);
        if (column > 0) {
            EXPECT_GT(r.left(), p.RatingBox(m - 1)->geometry().right());
        }
        EXPECT_GE(r.width() - 13, box->fontMetrics().horizontalAdvance("10"));
        EXPECT_FALSE(box->isEditable());
        ASSERT_EQ(box->count(), withEmpty.count(m) ? 12 : 11);
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(box->itemText(i), QString::number(i));
        if (box->count() == 12) {
            EXPECT_EQ(box->itemText(11), "");
        }
        EXPECT_EQ(box->font().pixelSize(), TahomaFontPixels(11).pixelSize());
    }
    for (QWidget* w : {static_cast<QWidget*>(p.NotesEdit()), static_cast<QWidget*>(p.Button1()),
                       static_cast<QWidget*>(p.Button2()), static_cast<QWidget*>(p.RatingLabel(0))})
        EXPECT_EQ(w->font().pixelSize(), TahomaFontPixels(11).pixelSize());

    EXPECT_EQ(p.StartPicker()->displayFormat(), "h:mm AP");
    EXPECT_EQ(p.EndPicker()->displayFormat(), "h:mm AP");
    EXPECT_EQ(p.ElapsedPicker()->displayFormat(), "HH:mm:ss");
    EXPECT_EQ(p.DistanceUpDown()->Buddy(), p.DistanceEdit());
    EXPECT_EQ(p.DistanceUpDown()->Lower(), 0);
    EXPECT_EQ(p.DistanceUpDown()->Upper(), 100);
    EXPECT_EQ(p.HeartRateUpDown()->Buddy(), p.HeartRateEdit());
    EXPECT_EQ(p.HeartRateUpDown()->Upper(), 250);
    EXPECT_EQ(p.DeleteButton()->UpPicture(), "btn_del_up");
    EXPECT_EQ(p.DeleteButton()->DownPicture(), "btn_del_down");
    EXPECT_EQ(p.StartNowButton()->UpPicture(), "btn_now_up");
    EXPECT_EQ(p.ExerciseListButton()->UpPicture(), "btn_list_up");
    EXPECT_EQ(p.NotesEdit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // The exercise box offers the aerobic list with its defaults, the course box starts empty.
    QStringList offered;
    for (int i = 0; i < p.ExerciseBox()->count(); ++i)
        offered << p.ExerciseBox()->itemText(i);
    QStringList defaults = DefaultItems(kAerobicList);
    std::sort(defaults.begin(), defaults.end(), ListTextLess);
    // The box takes the first 100 items after sorting, so the defaults have to be sorted with the
    // same comparison before they are cut.
    EXPECT_EQ(offered, defaults.mid(0, 100));
    EXPECT_EQ(p.CourseBox()->count(), 0);
    EXPECT_TRUE(p.ExerciseBox()->isEditable());
    // Qt gives an editable combo box a completer of its own, which could change what the user
    // types; it has to be removed.
    EXPECT_EQ(p.ExerciseBox()->completer(), nullptr);
}

TEST_F(AerobicPageTest, FirstDayOfANewDatabaseShowsTheDefaults) {
    EXPECT_EQ(page().Day(), kToday);
    const auto day = Day();
    ASSERT_TRUE(day);
    EXPECT_EQ(day->TextAt(701), "");
    EXPECT_EQ(CountExercises(*day), 1);
    ExpectButtons("Add another ex. today", QString());
    // Ratings are stored from index 0 while the boxes are numbered from minute 1, hence m - 1.
    for (int m = 1; m <= 20; ++m)
        EXPECT_EQ(page().RatingBox(m)->currentIndex(), kDefaultRatings[m - 1]) << m;
    EXPECT_EQ(page().NotesEdit()->toPlainText(), "<Click to add Notes>");
    EXPECT_EQ(page().StartPicker()->dateTime(), WallClock(kToday, {9, 30}));
    EXPECT_EQ(page().DistanceEdit()->text(), "0");
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(AerobicPageTest, DayAfterATwoExerciseDayOffersItsSecondName) {
    AerobicExercise first = TaggedExercise(1, kToday);
    ASSERT_EQ(Records().WriteSlot(kToday, 1, first), AerobicOutcome::Done);
    WriteSlots(kToday, {2});
    const QDate next = kToday.addDays(1);
    page().SetPageDate(next);

    const auto day = Day(next);
    ASSERT_TRUE(day);
    EXPECT_EQ(CountExercises(*day), 1);
    // A day with one exercise has 31 properties. Other tests expect the same count after edits and
    // after a deletion, which shows that rewriting a slot adds no stray ones.
    EXPECT_EQ(day->PropCount(), 31);
    EXPECT_EQ(StoredSlot(1, next).ratings, first.ratings);
    EXPECT_EQ(StoredSlot(1, next).name, "");
    // The page offers two exercises although the new record holds one: the count also follows the
    // exercises of the day before.
    EXPECT_EQ(page().ExerciseCount(), 2);
    ExpectButtons("Click to view Exercise 2", "Add third ex. for today");

    // Button 1 creates the second exercise at once, from the defaults.
    page().OnButton1();
    EXPECT_EQ(page().CurrentSlot(), 2);
    // Asserted before StoredSlot reads the slot, so a missing exercise is not mistaken for one
    // with empty fields.
    ASSERT_TRUE(HasSlot(*Day(next), 2));
    const AerobicExercise second = StoredSlot(2, next);
    EXPECT_EQ(second.name, "");
    EXPECT_EQ(second.ratings, kDefaultRatings);
    test::ExpectWholeOrAbsent(*Day(next), 2);
    // The text ends in the name of the exercise the button leads to, which is still empty here;
    // with a named exercise it reads "Click to view today's exercise: Exercise 2".
    ExpectButtons("Click to view today's exercise: ", "Click to add a third ex. today");

    // Button 1 again: back to slot 1 of a day that now has two.
    page().OnButton1();
    EXPECT_EQ(page().CurrentSlot(), 1);
    // With slot 1 shown, the offer of a third exercise is worded differently than with slot 2
    // shown.
    ExpectButtons("Click to view today's exercise: ", "Add third ex. for today");
    EXPECT_TRUE(u.host().messages.isEmpty());
}

// Unlike the second exercise, which Button 1 stores at once, the third exists only on the page
// until a field changes. A glance at an empty third exercise therefore leaves no trace in the
// record.
TEST_F(AerobicPageTest, NewThirdExerciseIsStoredOnlyByItsFirstChange) {
    WriteSlots(kToday, {1, 2, 3});
    const QDate next = kToday.addDays(1);
    page().SetPageDate(next);
    ExpectButtons("Click to view Exercise 2", "Click to view Exercise 3");

    page().OnButton2();
    EXPECT_EQ(page().CurrentSlot(), 3);
    EXPECT_FALSE(HasSlot(*Day(next), 3));
    EXPECT_EQ(page().ExerciseBox()->currentText(), "");
    ExpectButtons("Click to view today's exercise: ", "Click to view today's exercise: ");

    page().DistanceEdit()->setText("3.5");
    const auto day = Day(next);
    ASSERT_TRUE(HasSlot(*day, 3));
    // Slots need not be filled in order: slot 3 is stored here while slot 2 is still absent, so
    // code that walks the slots must not stop at the first gap.
    EXPECT_FALSE(HasSlot(*day, 2));
    // Slot 3 keeps its distance in property 922, 200 above the 722 of slot 1.
    EXPECT_EQ(day->DoubleAt(922), 3.5);
    // One changed field writes the entire slot, the untouched ratings included, with their
    // defaults.
    EXPECT_EQ(StoredSlot(3, next).ratings, kDefaultRatings);
    test::ExpectWholeOrAbsent(*day, 3);
}

TEST_F(AerobicPageTest, ThirdExerciseShownButNeverChangedIsNotCounted) {
    WriteSlots(kToday, {1, 2});
    page().RefreshPage();
    ExpectButtons("Click to view today's exercise: Exercise 2", "Add third ex. for today");
    page().OnButton2();
    // The count includes the third exercise being shown, though nothing of it is stored.
    // RefreshPage counts from the store again and comes back to 2.
    EXPECT_EQ(page().ExerciseCount(), 3);
    page().OnButton2();  // count 3, slot 3: to slot 2
    EXPECT_EQ(page().CurrentSlot(), 2);
    EXPECT_EQ(page().ExerciseBox()->currentText(), "Exercise 2");
    page().RefreshPage();
    EXPECT_EQ(page().ExerciseCount(), 2);
    EXPECT_FALSE(HasSlot(*Day(), 3));
}

TEST_F(AerobicPageTest, ShowBoxOnlyHidesTheRatings) {
    for (std::uint32_t showBox : {0u, 1u}) {
        SCOPED_TRACE(showBox);
        u.registry().SetDword("ShowBox", showBox);
        // The page picks up the changed registry value when it paints, so the repaint has to come
        // before the checks.
        page().repaint();
        for (int m : {1, 20})
            EXPECT_EQ(page().RatingBox(m)->isVisibleTo(&page()), showBox == 1);
        EXPECT_EQ(page().RatingLabel(2)->isVisibleTo(&page()), showBox == 1);

        // A hidden box still stores and reloads its rating. The two rounds use different values,
        // so the second one is a real change that has to be written.
        page().RatingBox(4)->setCurrentIndex(showBox ? 3 : 2);
        // The rating of minute m is property 701 + m, so minute 4 is 705.
        EXPECT_EQ(Day()->UInt16At(705), showBox ? 3 : 2);
        page().RefreshPage();
        EXPECT_EQ(page().RatingBox(4)->currentIndex(), showBox ? 3 : 2);
    }
}

TEST_F(AerobicPageTest, RatingsStoreTheEmptyItemAsElevenAndNoSelectionAsZero) {
    // Box 1 is one of those with the empty item; box 2 has no index 11, so it serves for the case
    // without a selection.
    page().RatingBox(1)->setCurrentIndex(11);
    EXPECT_EQ(Day()->UInt16At(702), kEmptyRating);
    page().RatingBox(2)->setCurrentIndex(-1);
    EXPECT_EQ(Day()->UInt16At(703), 0);
    page().RefreshPage();
    EXPECT_EQ(page().RatingBox(1)->currentIndex(), 11);
    // No selection was stored as 0 and comes back as the item "0", so the state without a
    // selection does not survive a reload.
    EXPECT_EQ(page().RatingBox(2)->currentIndex(), 0);
}

TEST_F(AerobicPageTest, TimeRulesKeepStartEndAndElapsedTogether) {
    CAerobicPage& p = page();
    p.StartPicker()->setDateTime(WallClock(kToday, {7, 0}));
    // A new elapsed time moves the end and leaves the start: 7:00 plus 1:30:15 is 8:30:15. It is
    // stored as 90 minutes in property 104 and 15 seconds in 1133.
    p.ElapsedPicker()->setTime(QTime(1, 30, 15));
    EXPECT_EQ(p.EndPicker()->dateTime(), WallClock(kToday, QTime(8, 30, 15)));
    auto day = Day();
    EXPECT_EQ(day->UInt16At(102), 7);
    EXPECT_EQ(day->UInt16At(103), 0);
    EXPECT_EQ(day->UInt16At(104), 90);
    EXPECT_EQ(day->UInt16At(1133), 15);

    // A start after the end keeps a positive elapsed time.
    p.StartPicker()->setDateTime(WallClock(kToday, {9, 0}));
    // From 9:00 back to 8:30:15 is 1785 seconds, which gives 29 whole minutes. The remaining 45
    // seconds are dropped, so the stored seconds fall to 0.
    EXPECT_EQ(p.ElapsedPicker()->time(), QTime(0, 29, 0));
    EXPECT_EQ(Day()->UInt16At(104), 29);
    EXPECT_EQ(Day()->UInt16At(1133), 0);

    u.clock().Set(QDateTime(kToday, QTime(10, 15, 44)));
    p.EndNowButton()->click();
    // The clock's 44 seconds are cut off, and 9:00 to 10:15 makes the 75 minutes stored below.
    EXPECT_EQ(p.EndPicker()->dateTime(), WallClock(kToday, {10, 15}));
    EXPECT_EQ(p.ElapsedPicker()->time(), QTime(1, 15, 0));
    EXPECT_EQ(Day()->UInt16At(104), 75);
    u.clock().Set(QDateTime(kToday, QTime(9, 45, 10)));
    p.StartNowButton()->click();
    EXPECT_EQ(p.StartPicker()->dateTime(), WallClock(kToday, {9, 45}));
    EXPECT_EQ(Day()->UInt16At(103), 45);
    // The new start of 9:45 is measured against the end of 10:15 set before.
    EXPECT_EQ(Day()->UInt16At(104), 30);
}

TEST_F(AerobicPageTest, FieldsAreWrittenAsTheyChange) {
    CAerobicPage& p = page();
    p.ExerciseBox()->setEditText("Rowing");
    p.CourseBox()->setEditText("Lake");
    p.HeartRateEdit()->setText("141");
    p.DistanceUpDown()->Step(1);
    p.CompletedBox()->click();
    // Entering the notes removes the placeholder, so it cannot become part of the stored text.
    test::StrengthUi::Focus(p.NotesEdit(), QEvent::FocusIn);
    EXPECT_EQ(p.NotesEdit()->toPlainText(), "");
    p.NotesEdit()->setPlainText("Hard");
    // Read once after all the changes: every field was written on its own, and a later write must
    // not have undone an earlier one.
    const AerobicExercise stored = StoredSlot(1);
    EXPECT_EQ(stored.name, "Rowing");
    EXPECT_EQ(stored.course, "Lake");
    EXPECT_EQ(stored.heartRate, 141);
    EXPECT_EQ(stored.distance, 1.0);
    EXPECT_EQ(stored.completed, 1);
    EXPECT_EQ(stored.notes, "Hard");
    test::ExpectWholeOrAbsent(*Day(), 1);
    EXPECT_EQ(Day()->PropCount(), 31);
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(AerobicPageTest, NumbersOutOfRangeAreRefusedAndWriteNothing) {
    CAerobicPage& p = page();
    p.ExerciseBox()->setEditText("Swim");
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* message;
    } cases[] = {
        {p.DistanceEdit(), "1000", "Distance: please enter a number between 0.0 and 999.9."},
        {p.DistanceEdit(), "-0.5", "Distance: please enter a number between 0.0 and 999.9."},
        {p.DistanceEdit(), "far", "Distance: please enter a number between 0.0 and 999.9."},
        {p.HeartRateEdit(), "1000", "Avg HR: please enter a whole number between 0 and 999."},
        {p.HeartRateEdit(), "12.5", "Avg HR: please enter a whole number between 0 and 999."},
        {p.HeartRateEdit(), "x", "Avg HR: please enter a whole number between 0 and 999."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        u.host().messages.clear();
        // Taken anew in each round, because setting the number back to a valid one at the end of a
        // round lets the course typed in that round be stored.
        const StoreRecord before = *Day();
        c.edit->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(u.host().messages, QStringList{QString::fromLatin1(c.message)});
        // Another field's change cannot write past the refused number either.
        p.CourseBox()->setEditText(QStringLiteral("Pool ") + c.typed);
        EXPECT_EQ(*Day(), before);
        EXPECT_EQ(c.edit->text(), c.typed);
        // A refused number left in place would block the writes of the next case and bring up its
        // own message there.
        c.edit->setText("0");
    }
    u.host().messages.clear();
    // The limits themselves are accepted. The up-down controls stop at 100 and 250, but that does
    // not restrict typed numbers.
    p.DistanceEdit()->setText("999.9");
    p.HeartRateEdit()->setText("999");
    EXPECT_TRUE(u.host().messages.isEmpty());
    EXPECT_EQ(Day()->DoubleAt(722), 999.9);
    EXPECT_EQ(Day()->UInt16At(723), 999);
}

// Pressing a Now button reads and shows only the times again. If the number fields were shown
// again as well, the refused "1200" would silently turn back into the last accepted 12.
TEST_F(AerobicPageTest, ARefusedNumberStaysAsTypedWhenATimeChanges) {
    CAerobicPage& p = page();
    p.DistanceEdit()->setText("12");
    p.HeartRateEdit()->setText("130");
    const char* const kDistance = "Distance: please enter a number between 0.0 and 999.9.";
    const char* const kHeartRate = "Avg HR: please enter a whole number between 0 and 999.";
    for (auto [edit, typed, message] : {std::tuple{p.DistanceEdit(), "1200", kDistance},
                                        std::tuple{p.HeartRateEdit(), "1300", kHeartRate}}) {
        SCOPED_TRACE(typed);
        edit->setText(QString::fromLatin1(typed));
        const StoreRecord before = *Day();
        // Cleared after the typing, so the single message expected below is the one from the
        // button press: the refused number stops the write of the new time too.
        u.host().messages.clear();
        p.EndNowButton()->click();
        EXPECT_EQ(u.host().messages, QStringList{QString::fromLatin1(message)});
        EXPECT_EQ(edit->text(), typed);
        EXPECT_EQ(*Day(), before);
        // Back to the accepted value, so that the next case has only its own refused number on the
        // page.
        edit->setText(edit == p.DistanceEdit() ? "12" : "130");
    }
    EXPECT_EQ(StoredSlot(1).distance, 12.0);
    EXPECT_EQ(StoredSlot(1).heartRate, 130);
}

// A day always keeps its first exercise, so deleting the only one resets its fields instead of
// removing the slot, and the ratings carry over.
TEST_F(AerobicPageTest, DeletingTheOnlyExerciseEmptiesItAndKeepsItsRatings) {
    CAerobicPage& p = page();
    p.ExerciseBox()->setEditText("Rowing");
    p.DistanceEdit()->setText("4");
    p.RatingBox(3)->setCurrentIndex(1);
    const Ratings ratings = StoredSlot(1).ratings;

    // Declining the question must leave everything stored as it was.
    AnswerDelete(false);
    p.OnDelete();
    EXPECT_EQ(StoredSlot(1).name, "Rowing");

    // Moves the clock so that the start time proves the slot was begun afresh: 11:05:30 becomes
    // 11:05, with an elapsed time of 0.
    u.clock().Set(QDateTime(kToday, QTime(11, 5, 30)));
    AnswerDelete(true);
    p.OnDelete();
    const auto day = Day();
    ASSERT_TRUE(day);
    EXPECT_EQ(day->PropCount(), 31);
    const AerobicExercise e = StoredSlot(1);
    EXPECT_EQ(e.name, "");
    EXPECT_EQ(e.distance, 0.0);
    EXPECT_EQ(e.ratings, ratings);
    EXPECT_EQ(e.start, WallClock(kToday, {11, 5}));
    EXPECT_EQ(e.elapsed, QTime(0, 0, 0));
    EXPECT_EQ(p.ExerciseBox()->currentText(), "");
}

TEST_F(AerobicPageTest, DeletingAnExerciseOfThreeMovesTheOthersDown) {
    WriteSlots(kToday, {1, 2, 3});
    page().RefreshPage();
    page().OnButton1();  // slot 2
    AnswerDelete(true);
    page().OnDelete();
    // After a deletion the page shows the slot before the deleted one, here 1 after 2 and further
    // down 2 after 3.
    EXPECT_EQ(page().CurrentSlot(), 1);
    EXPECT_EQ(page().ExerciseCount(), 2);
    // Compares every field, so the former third exercise must have moved down complete.
    EXPECT_EQ(StoredSlot(2), TaggedExercise(3, kToday));
    EXPECT_FALSE(HasSlot(*Day(), 3));

    page().OnButton2();  // add a third, written by its first change
    page().ExerciseBox()->setEditText("Walk");
    ASSERT_TRUE(HasSlot(*Day(), 3));
    AnswerDelete(true);
    page().OnDelete();
    EXPECT_EQ(page().CurrentSlot(), 2);
    // Slot 2 now holds what was the third exercise, hence the name.
    EXPECT_EQ(page().ExerciseBox()->currentText(), "Exercise 3");
    EXPECT_FALSE(HasSlot(*Day(), 3));
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(AerobicPageTest, ListEditorsRefillTheirBoxesAndKeepTheTypedText) {
    // A course that is not in the list, so refilling the box cannot find it among the items.
    page().CourseBox()->setEditText("Hill");
    u.host().Expect<CListEditDlg>([](CListEditDlg& editor) {
        EXPECT_EQ(editor.ListName(), "ZelCourseList");
        editor.findChild<QLineEdit*>()->setText("Park loop");
        editor.OnAdd();
        editor.PressOk();
    });
    page().CourseListButton()->click();
    EXPECT_EQ(page().CourseBox()->count(), 1);
    EXPECT_EQ(page().CourseBox()->itemText(0), "Park loop");
    // Qt makes the first item added to an empty combo box the current one, so the typed text would
    // turn into "Park loop" unless it were put back after the refill.
    EXPECT_EQ(page().CourseBox()->currentText(), "Hill");
    EXPECT_EQ(StoredSlot(1).course, "Hill");
}

TEST_F(AerobicPageTest, ChangedDateMovesEveryPageOnlyWithCkDate) {
    for (std::uint32_t ckDate : {0u, 1u}) {
        SCOPED_TRACE(ckDate);
        u.registry().SetDword("CkDate", ckDate);
        // Each round uses another day, because setting a picker to the date it already shows
        // signals no change.
        const QDate day = kToday.addDays(ckDate ? -2 : -1);
        page().DayPicker()->setDate(day);
        EXPECT_EQ(page().Day(), day);
        EXPECT_TRUE(Day(day));
        // With CkDate at 0 the upper-body page stays on today; with 1 it follows.
        EXPECT_EQ(upper().Day(), ckDate ? day : kToday);
    }
}

TEST_F(AerobicPageTest, TypedNamesAreStoredAsTypedNeverCompletedOrReCased) {
    CAerobicPage& p = page();
    ASSERT_GT(p.ExerciseBox()->count(), 0);
    const QString item = p.ExerciseBox()->itemText(0);
    // An item in other case, a prefix of it, a name of no item.
    for (const QString& typed : {item.toLower(), item.left(3), QStringLiteral("Hill sprints")}) {
        SCOPED_TRACE(typed.toStdString());
        test::TypeAndLeave(p.ExerciseBox(), typed);
        EXPECT_EQ(p.ExerciseBox()->currentText(), typed);
        EXPECT_EQ(StoredSlot(1).name, typed);
    }
    test::ChooseFromList(p.ExerciseBox(), item);
    // The box remembers the text it showed before the pick, which is the last one typed in the
    // loop.
    EXPECT_EQ(p.ExerciseBox()->ShownBeforePick(), "Hill sprints");
    EXPECT_EQ(StoredSlot(1).name, item);
}

TEST_F(AerobicPageTest, TheWheelOverABoxWithoutTheFocusChangesNothing) {
    CAerobicPage& p = page();
    // Index 5 and, below, item 1 both have neighbours on either side, so a step in either
    // direction would show.
    p.RatingBox(3)->setCurrentIndex(5);
    p.ExerciseBox()->setEditText(p.ExerciseBox()->itemText(1));
    const AerobicExercise before = StoredSlot(1);
    // Puts the focus on a field that is not among those tested.
    p.DistanceEdit()->setFocus();
    // The line edit is tried on its own because it is a child widget covering most of the box, and
    // wheel events go to the widget under the pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{p.RatingBox(3), p.ExerciseBox(),
                                                      p.ExerciseBox()->lineEdit()}) {
        test::WheelOver(w);
        test::WheelOver(w, 1);
    }
    EXPECT_EQ(p.RatingBox(3)->currentIndex(), 5);
    EXPECT_EQ(p.ExerciseBox()->currentText(), before.name);
    EXPECT_EQ(StoredSlot(1).ratings, before.ratings);
    EXPECT_EQ(StoredSlot(1).name, before.name);
}

TEST_F(AerobicPageTest, AUserChangeKeepsThePagesOwnDay) {
    const QDate day = kToday.addDays(-4);
    // Showing the day creates its record, which the WriteSlot that follows builds on.
    page().DayPicker()->setDate(day);
    ASSERT_EQ(Records().WriteSlot(day, 1, TaggedExercise(1, day)), AerobicOutcome::Done);
    page().RefreshPage();
    ASSERT_EQ(page().ExerciseBox()->currentText(), "Exercise 1");

    main.ChangeUser(QStringLiteral("Ann"));
    EXPECT_EQ(page().Day(), day);
    EXPECT_EQ(page().DayPicker()->date(), day);
    EXPECT_NE(page().ExerciseBox()->currentText(), "Exercise 1");
    // Each user has a database of their own, named with the user's name at the end. Ann's gets the
    // day the page was on and, as the next check shows, none for today, so the page did not go
    // through today on its way.
    EXPECT_TRUE(test::ReadDayRecord(u.store(), QStringLiteral("Zel2AerobicAnn"), day));
    EXPECT_FALSE(test::ReadDayRecord(u.store(), QStringLiteral("Zel2AerobicAnn"), kToday));

    main.ChangeUser(QString());
    EXPECT_EQ(page().Day(), day);
    // Returning to the first user brings back the exercise stored before, so the visit to the
    // other user's data left it alone.
    EXPECT_EQ(page().ExerciseBox()->currentText(), "Exercise 1");
}

TEST_F(AerobicPageTest, AMissingDatabaseIsReportedWithThePagesOwnMessages) {
    CAerobicPage& p = page();
    const struct {
        const char* action;
        std::function<void()> run;
        const char* message;
    } cases[] = {
        {"a field changed", [&] { p.HeartRateEdit()->setText("120"); }, "Record not found error"},
        {"del",
         [&] {
             // The question comes before the database is touched, so it needs its answer even
             // though the deletion is going to fail.
             AnswerDelete(true);
             p.DeleteButton()->click();
         },
         "Error accessing Aerobic"},
        {"Button 1 to a second exercise", [&] { p.Button1()->click(); },
         "Error accessing database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        // The user's data deleted under the page.
        StoreDatabase db(u.store());
        // Deleted anew in each round, since the refresh at the end of the round before made the
        // database again.
        ASSERT_TRUE(db.Open(QStringLiteral("Zel2Aerobic")));
        ASSERT_TRUE(db.DeleteDatabase());
        u.host().messages.clear();
        c.run();
        EXPECT_EQ(u.host().messages, QStringList{QString::fromLatin1(c.message)});
        // Reporting the error must not bring the database back; only loading the day does that.
        EXPECT_FALSE(StoreDatabase::Exists(u.store(), QStringLiteral("Zel2Aerobic")));
        p.RefreshPage();  // loading the day makes the database again
        ASSERT_TRUE(Day());
    }
}

TEST_F(AerobicPageTest, ASlotWhoseNameHasAnotherKindShowsNothingOfTheDayBefore) {
    CAerobicPage& p = page();
    const QDate yesterday = kToday.addDays(-1);
    // Yesterday has not been shown on the page yet, so its record is created here before a slot
    // can be written.
    ASSERT_EQ(Records().CreateDayRecord(yesterday, u.clock().Now(), nullptr, nullptr),
              AerobicOutcome::Done);
    WriteSlots(yesterday, {1});
    {
        // Today's first exercise with a name that is not a text.
        StoreDatabase db(u.store());
        ASSERT_TRUE(db.Open(QStringLiteral("Zel2Aerobic")));
        ASSERT_TRUE(db.SeekEqual(DayKeyProp(kToday)));
        StoreRecord r;
        ASSERT_TRUE(db.ReadCurrent(r));
        // The name comes back as a number under the same property and the distance is left out,
        // while the rest of the slot stays. The day key is not touched, so the record is still
        // found by its day.
        r.RemoveProp(701);
        r.RemoveProp(722);
        r.AddProp(StoreProperty::MakeUInt16(701, 3));
        ASSERT_TRUE(db.ReplaceCurrent(r));
    }
    // Fills the controls with yesterday's exercise first; otherwise empty fields on today would
    // prove nothing.
    p.SetPageDate(yesterday);
    ASSERT_EQ(p.ExerciseBox()->currentText(), "Exercise 1");
    p.SetPageDate(kToday);
    // A name of another kind makes the slot read as if it were not there, so the other fields are
    // reset to their defaults as well.
    EXPECT_EQ(p.ExerciseBox()->currentText(), "");
    EXPECT_EQ(p.CourseBox()->currentText(), "");
    EXPECT_EQ(p.DistanceEdit()->text(), "0");
    EXPECT_EQ(p.HeartRateEdit()->text(), "0");
    EXPECT_EQ(p.RatingBox(1)->currentIndex(), kDefaultRatings[0]);

    // The next change saves this day's own fields, nothing of yesterday's.
    p.HeartRateEdit()->setText("99");
    const AerobicExercise stored = StoredSlot(1);
    EXPECT_EQ(stored.name, "");
    EXPECT_EQ(stored.course, "");
    EXPECT_EQ(stored.distance, 0.0);
    EXPECT_EQ(stored.heartRate, 99);
    // The write puts a complete slot with the default ratings in place of the damaged one.
    EXPECT_EQ(stored.ratings, kDefaultRatings);
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST_F(AerobicPageTest, TheButtonsEndAboveTheTabStripAndTheListsOpenWide) {
    const int tabTop = main.TabStrip()->geometry().top();
    for (QWidget* w :
         {static_cast<QWidget*>(page().Button1()), static_cast<QWidget*>(page().Button2()),
          static_cast<QWidget*>(page().RatingBox(20))}) {
        SCOPED_TRACE(w->objectName().toStdString());
        // The widgets lie in different parents, so the bottom edge is translated into the window's
        // coordinates before it is compared with the top of the tab strip.
        EXPECT_LE(w->mapTo(&main, QPoint(0, w->height())).y(), tabTop);
    }
    CPickCombo* box = page().ExerciseBox();
    // Measured in the font of the opened list, which need not be that of the box.
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = std::max(longest,
                           QFontMetrics(box->view()->font()).horizontalAdvance(box->itemText(i)));
    // The list gets its width only when it opens, so it is shown and its events are processed
    // before measuring.
    box->showPopup();
    QApplication::processEvents();
    EXPECT_GE(box->view()->width(), longest);
    box->hidePopup();
    // One font for every rating box.
    for (int m = 2; m <= kRatingMinutes; ++m)
        EXPECT_EQ(page().RatingBox(m)->font(), page().RatingBox(1)->font()) << m;
}

}  // namespace
}  // namespace zel
