/*
 * Works the aerobic page in the running main window with clicks and keys, then compares the store
 * and the screen with what was entered. A test first calls OpenPage, which starts the program and
 * brings up the tab; controls are then found by name, and Stored reads slot 1 of the day from the
 * store and not from the page. The tests enter a whole run and read it again, look at the pixels
 * of an open rating list, edit a time part by part and step the distance with its arrows. The
 * clock is set by the test, so "now" is a known time.
 */
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QImage>
#include <QLineEdit>

#include "aerobic/AerobicRecords.h"
#include "dialogs/IMainWindow.h"
#include "journeys/Journey.h"
#include "platform/CUpDownCtrl.h"
#include "shell/CMainDlg.h"
#include "store/CurrentUser.h"

namespace zel::journey {
namespace {

class Aerobic : public Journey {
protected:
    void OpenPage() {
        Start();
        ClickTab(Main(), static_cast<int>(Tab::Aerobic));
    }
    // The type asked for need only be as exact as the use: a button that is merely clicked is
    // looked up as a plain QWidget.
    template <class T>
    T* Field(const char* name) {
        return Find<T>(&Main(), QString::fromLatin1(name));
    }
    // Slot 1 of the day as the store holds it.
    AerobicExercise Stored(const QDate& day = kToday) {
        static const CurrentUser user;
        AerobicRecords records(Store(), user);
        StoreRecord record;
        AerobicExercise e;
        EXPECT_EQ(records.FindDayRecord(day, record), AerobicOutcome::Done);
        ReadSlot(record, 1, day, Clock().Now(), e);
        return e;
    }
    // Reads the hour property by itself, to see what is stored between two keystrokes. Unlike
    // Stored it does not report a missing day; the result is then empty and the caller's
    // comparison fails.
    std::optional<std::uint16_t> StoredStartHour() {
        static const CurrentUser user;
        AerobicRecords records(Store(), user);
        StoreRecord record;
        records.FindDayRecord(kToday, record);
        return record.UInt16At(102);
    }
};

TEST_F(Aerobic, ARunWithCourseDistanceAndRatingsIsStoredAndShownAgain) {
    OpenPage();
    Settings().SetDword("ShowBox", 1);  // read as the page paints
    Pick(Field<QComboBox>("Exercise"), QStringLiteral("Run"));
    // The course list starts empty: a course is added with its list editor first.
    Answer([](QWidget* dialog) {
        Type(All<QLineEdit>(dialog).value(0), QStringLiteral("Lake loop"));
        ClickButton(dialog, QStringLiteral("Add"));
        ClickButton(dialog, QStringLiteral("OK"));
    });
    Click(Field<QWidget>("Edit course list"));
    // Makes sure the list editor really came up and was answered before the new course is picked.
    ASSERT_TRUE(AllAnswered());
    Pick(Field<QComboBox>("Course"), QStringLiteral("Lake loop"));
    Retype(Field<QLineEdit>("Distance"), QStringLiteral("5.2"));
    PickByKeys(Field<QComboBox>("Minute 1"), QStringLiteral("3"));
    PickByKeys(Field<QComboBox>("Minute 3"), QString());  // the empty item
    PickByKeys(Field<QComboBox>("Minute 20"), QStringLiteral("10"));
    Clock().Set(QDateTime(kToday, QTime(7, 5, 40)));
    Click(Field<QWidget>("Start now"));
    Clock().Set(QDateTime(kToday, QTime(7, 41, 10)));
    Click(Field<QWidget>("End now"));
    Click(Find<QCheckBox>(&Main(), QStringLiteral("Completed")));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    const AerobicExercise e = Stored();
    EXPECT_EQ(e.name, "Run");
    EXPECT_EQ(e.course, "Lake loop");
    EXPECT_EQ(e.distance, 5.2);
    // The rating of minute n is kept at index n - 1, so "Minute 20" is ratings[19]. The empty item
    // is stored as kEmptyRating, and minute 2, never touched, keeps its default.
    EXPECT_EQ(e.ratings[0], 3);
    EXPECT_EQ(e.ratings[2], kEmptyRating);
    EXPECT_EQ(e.ratings[19], 10);
    EXPECT_EQ(e.ratings[1], kDefaultRatings[1]);
    // Seconds are cut off, not rounded: 7:05:40 is stored as 7:05.
    EXPECT_EQ(e.start.time(), QTime(7, 5));
    EXPECT_EQ(e.end.time(), QTime(7, 41));
    EXPECT_EQ(e.completed, 1);

    // Another tab and back: the page reads the day again and shows what was stored.
    ClickTab(Main(), static_cast<int>(Tab::Today));
    ClickTab(Main(), static_cast<int>(Tab::Aerobic));
    EXPECT_EQ(Field<QComboBox>("Exercise")->currentText(), "Run");
    EXPECT_EQ(Field<QComboBox>("Course")->currentText(), "Lake loop");
    EXPECT_EQ(Field<QLineEdit>("Distance")->text(), "5.2");
    EXPECT_EQ(Field<QComboBox>("Minute 1")->currentText(), "3");
    EXPECT_EQ(Field<QComboBox>("Minute 20")->currentText(), "10");
    EXPECT_EQ(Field<QDateTimeEdit>("Start")->time(), QTime(7, 5));
    EXPECT_EQ(Field<QDateTimeEdit>("End")->time(), QTime(7, 41));
    // Taken from the stored minutes, 7:41 less 7:05. The clock times with their seconds would give
    // 35:30.
    EXPECT_EQ(Field<QDateTimeEdit>("Time")->time(), QTime(0, 36, 0));
    EXPECT_TRUE(Find<QCheckBox>(&Main(), QStringLiteral("Completed"))->isChecked());
}

TEST_F(Aerobic, AnOpenRatingListShowsItsCurrentValueHighlighted) {
    OpenPage();
    Settings().SetDword("ShowBox", 1);
    // Forces a paint now, since the setting is read only when the page paints.
    Main().repaint();
    auto* box = Field<QComboBox>("Minute 1");
    ASSERT_NE(box, nullptr);
    Click(box);
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(WaitFor([view] { return view->isVisible(); }));
    // The item's rectangle is in the viewport's coordinates while the picture is of the whole
    // popup window, so it is shifted by the viewport's place in that window.
    const QRect item = view->visualRect(view->currentIndex())
                           .translated(view->viewport()->mapTo(view->window(), QPoint()));
    const QImage shot = view->window()->grab().toImage();
    int dark = 0, light = 0;
    // The bottom and right of a QRect are its last row and column, hence the inclusive bounds.
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            dark += c.lightness() < 80;
            light += c.lightness() > 200;
        }
    // Dark blue with the value in white, not an empty white box.
    EXPECT_GT(dark, item.width() * item.height() / 2);
    EXPECT_GT(light, 0);
    Key(view, Qt::Key_Escape);
}

TEST_F(Aerobic, TimePartsAreSetByTheirKeysAndTabLeavesTheField) {
    OpenPage();
    auto* start = Field<QDateTimeEdit>("Start");
    ASSERT_EQ(start->time(), QTime(9, 30));
    Click(start->findChild<QLineEdit*>());  // where a click into the field lands
    Key(start, Qt::Key_End);                // the AM/PM part
    Type(start, QStringLiteral("p"));
    EXPECT_EQ(start->time(), QTime(21, 30));
    // The AM/PM key takes effect and is stored at once, without Enter, and works in either case.
    EXPECT_EQ(StoredStartHour(), 21);
    Type(start, QStringLiteral("A"));
    EXPECT_EQ(start->time(), QTime(9, 30));
    EXPECT_EQ(StoredStartHour(), 9);

    // Typed digits count with Enter, not before: "1" on the way to "11" is never stored.
    Key(start, Qt::Key_Home);
    Type(start, QStringLiteral("1"));
    EXPECT_EQ(StoredStartHour(), 9);
    // With the "1" before it this makes 1105: two digits fill the hour and the rest go on into the
    // minutes, giving 11:05 once Enter is pressed.
    Type(start, QStringLiteral("105"));
    EXPECT_EQ(StoredStartHour(), 9);
    Key(start, Qt::Key_Enter);
    EXPECT_EQ(start->time(), QTime(11, 5));
    EXPECT_EQ(Stored().start.time(), QTime(11, 5));

    // Left and Right step between the parts.
    Key(start, Qt::Key_Home);
    Key(start, Qt::Key_Right);
    Key(start, Qt::Key_Right);
    Key(start, Qt::Key_Left);
    // Home stands on the hour, two steps right reach AM/PM and one step left the minutes, so 20
    // turns 11:05 into 11:20.
    Type(start, QStringLiteral("20"));
    Key(start, Qt::Key_Enter);
    EXPECT_EQ(Stored().start.time(), QTime(11, 20));

    // Tab must leave the whole field, not go on to its next part.
    Key(start, Qt::Key_Tab);
    EXPECT_NE(Main().focusWidget(), start);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Aerobic, TheDistanceArrowsStepWholeNumbersFromZeroToAHundred) {
    OpenPage();
    auto* distance = Field<QLineEdit>("Distance");
    CUpDownCtrl* arrows = All<CUpDownCtrl>(&Main()).value(0);
    ASSERT_NE(arrows, nullptr);
    ASSERT_EQ(arrows->Buddy(), distance);
    // One point just inside the top edge and one just inside the bottom edge, for the up and the
    // down arrow.
    const QPoint up(arrows->width() / 2, 1), down(arrows->width() / 2, arrows->height() - 2);
    Retype(distance, QStringLiteral("2.5"));
    Click(arrows, up);
    // An arrow goes to the nearest whole number on its side: from 2.5 up to 3 and down to 2, not
    // to 3.5 or 1.5.
    EXPECT_EQ(distance->text(), "3");
    EXPECT_EQ(Stored().distance, 3.0);
    Retype(distance, QStringLiteral("2.5"));
    Click(arrows, down);
    EXPECT_EQ(distance->text(), "2");
    Retype(distance, QStringLiteral("100"));
    Click(arrows, up);
    // At the upper limit the arrow changes nothing and brings up no message.
    EXPECT_EQ(distance->text(), "100");
    EXPECT_EQ(Stored().distance, 100.0);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace zel::journey
