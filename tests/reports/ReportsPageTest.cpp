/*
 * Drives the reports page inside the main window as a user would and checks what it shows. Records
 * go into the store first, then Choose picks items in the page's boxes, and Shown paints the page.
 * The series is worked out during that paint, so LastSeries and the names in the filter list are
 * read after a call to Shown. Popup and PointSlots tie the painted points to mouse clicks. Dates
 * count back from kToday, which the popup texts show as 3-14-2026.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMouseEvent>

#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "reports/CReportsPage.h"
#include "reports/ReportTestData.h"
#include "strength/StrengthTestData.h"
#include "support/MainUi.h"
#include "support/PickUi.h"

namespace zel::test {
namespace {

class ReportsPageTest : public MainUi {
protected:
    ReportsPageTest() : MainUi(static_cast<int>(Tab::Reports)) {}

    // The page belongs to the main window; the tests borrow it and must not delete it.
    CReportsPage& page() { return *main.ReportsPage(); }
    // Chooses an item as the user does: the selection changes, then the list closes up.
    static void Choose(QComboBox* box, const QString& text) {
        // findText gives -1 for a text that is not in the list. The assertion then leaves Choose
        // alone, not the calling test, which goes on with the old selection.
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setCurrentIndex(i);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by
        // hand. Without it, code that listens for a real choice would not run.
        emit box->activated(i);
    }
    // Paints the page as the screen would and returns what it shows.
    QImage Shown() { return page().grab().toImage(); }
    // The blank entry of the filter list is kept, so a filter without names gives a list of one
    // empty string, not an empty list.
    static QStringList Items(const QComboBox* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
};

TEST_F(ReportsPageTest, CreatedWithNoKindThePeriodAndSetChosenAndTheTemplatesPlaces) {
    CReportsPage& p = page();
    EXPECT_EQ(p.KindBox()->count(), 29);
    EXPECT_EQ(p.KindBox()->itemText(0), "Body Weight");
    EXPECT_EQ(p.KindBox()->itemText(28), "Workouts Per Week");
    // Index -1 is Qt's "nothing selected", unlike the period and set boxes, which start on their
    // first item.
    EXPECT_EQ(p.KindBox()->currentIndex(), -1);
    EXPECT_EQ(Items(p.PeriodBox()),
              (QStringList{"Past Week", "Past Four Weeks", "Past 12 Weeks", "Past Year"}));
    EXPECT_EQ(p.PeriodBox()->currentText(), "Past Week");
    EXPECT_EQ(p.SetBox()->count(), 12);
    EXPECT_EQ(p.SetBox()->currentText(), "Set 1");
    EXPECT_EQ(p.SetBox()->itemText(11), "Set 12");
    EXPECT_FALSE(p.SetBox()->isVisible());
    EXPECT_FALSE(p.FilterBox()->isVisible());

    // Positions are in dialog units and DluRect turns them into pixels. The height of 10 only
    // completes the rectangle: x, y and width are compared, the box's height is not.
    const struct {
        QComboBox* box;
        int x, y, width;
    } places[] = {{p.KindBox(), 0, 1, 64},
                  {p.PeriodBox(), 89, 1, 50},
                  {p.SetBox(), 64, 1, 26},
                  {p.FilterBox(), 36, 130, 69}};
    for (const auto& place : places) {
        SCOPED_TRACE(place.box->objectName().toStdString());
        const QRect r = DluRect(place.x, place.y, place.width, 10);
        EXPECT_EQ(place.box->x(), r.x());
        EXPECT_EQ(place.box->y(), r.y());
        EXPECT_EQ(place.box->width(), r.width());
        EXPECT_EQ(place.box->font().pixelSize(), TahomaFontPixels(11).pixelSize());
    }
    // Every item of the kind, period and set boxes fits the closed box.
    for (QComboBox* box : {p.KindBox(), p.PeriodBox(), p.SetBox()}) {
        // Widths are measured with the box's own font, so a font change that makes an item too
        // long for the closed box fails here.
        const QFontMetrics metrics(box->font());
        for (const QString& item : Items(box))
            EXPECT_LE(metrics.horizontalAdvance(item), TextRoom(box)) << item.toStdString();
    }

    // Nothing drawn below the boxes.
    const QImage shown = Shown();
    EXPECT_EQ(p.LastSeries().outcome, ReportSeries::Outcome::NoKind);
    // Samples one pixel in three each way, starting under the top row of boxes. ASSERT ends the
    // test at the first coloured pixel instead of reporting thousands.
    for (int y = 25; y < 240; y += 3)
        for (int x = 0; x < 240; x += 3)
            ASSERT_EQ(shown.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(ReportsPageTest, KindsShowTheirBoxesAndAKindChangeEmptiesTheFilter) {
    RecordStore& st = u.store();
    // Base 106 and set 3 put the exercise in property 106 + 5 * 2 = 116 and the weight in 118. Set
    // 1 of the same group starts at 106 itself, so both sets can share a day's record.
    PutStrengthSet(st, UserDb::UpperA, kToday.addDays(-3), 106, 3, "Incline Press", 100);
    PutStrengthSet(st, UserDb::UpperA, kToday.addDays(-2), 106, 3, "Bench Press", 62.5);
    PutStrengthSet(st, UserDb::UpperA, kToday, 106, 3, "Bench Press", 80);
    PutStrengthSet(st, UserDb::UpperA, kToday.addDays(-1), 106, 1, "Dips", 40);
    PutStrengthSet(st, UserDb::UpperB, kToday, 306, 3, "Rows", 90);

    CReportsPage& p = page();
    Choose(p.KindBox(), "Wt Chest, Set #");
    EXPECT_TRUE(p.SetBox()->isVisible());
    EXPECT_TRUE(p.FilterBox()->isVisible());
    // Checked before a paint: the names come from the records read while painting, so only the
    // blank entry is there yet.
    EXPECT_EQ(Items(p.FilterBox()), QStringList{""});

    Choose(p.SetBox(), "Set 3");
    Shown();
    // Three days hold a set 3: today, two and three days ago. Yesterday's record has only set 1
    // and gives no point.
    EXPECT_EQ(p.LastSeries().points.size(), 3u);
    EXPECT_EQ(Items(p.FilterBox()), (QStringList{"", "Bench Press", "Incline Press"}));

    Choose(p.FilterBox(), "Bench Press");
    EXPECT_EQ(p.FilterValue(), "Bench Press");
    Shown();
    ASSERT_EQ(p.LastSeries().points.size(), 2u);
    // Points run from the oldest day, so the first is the one of two days ago. Its weight of 62.5
    // comes out as 62.
    EXPECT_EQ(p.LastSeries().points[0].value, 62);
    // A change of set keeps the names (set 1 has no Bench Press point to add Dips with).
    Choose(p.SetBox(), "Set 1");
    Shown();
    // Set 1 holds only Dips while the filter still asks for Bench Press, so nothing matches. The
    // names must survive this, or the user could not see or undo the filter that emptied the
    // graph.
    EXPECT_EQ(p.LastSeries().outcome, ReportSeries::Outcome::NoEntries);
    EXPECT_EQ(Items(p.FilterBox()), (QStringList{"", "Bench Press", "Incline Press"}));
    EXPECT_EQ(p.FilterBox()->currentText(), "Bench Press");
    // Without the filter, set 1's exercise joins them in its sorted place.
    Choose(p.FilterBox(), "");
    Shown();
    EXPECT_EQ(Items(p.FilterBox()), (QStringList{"", "Bench Press", "Dips", "Incline Press"}));
    EXPECT_EQ(p.FilterBox()->currentText(), "");

    // Back does not inherit Chest's filter.
    Choose(p.SetBox(), "Set 3");
    Choose(p.KindBox(), "Wt Back, Set #");
    // The three names from Chest go at the kind change itself, before any paint. Rows comes in
    // with the next paint, from the UpperB database.
    EXPECT_EQ(Items(p.FilterBox()), QStringList{""});
    EXPECT_EQ(p.FilterValue(), "");
    Shown();
    EXPECT_EQ(p.LastSeries().points.size(), 1u);
    EXPECT_EQ(Items(p.FilterBox()), (QStringList{"", "Rows"}));

    Choose(p.KindBox(), "Aerobic Dist Per Day");
    EXPECT_FALSE(p.SetBox()->isVisible());
    EXPECT_TRUE(p.FilterBox()->isVisible());
    Choose(p.KindBox(), "Body Weight");
    EXPECT_FALSE(p.SetBox()->isVisible());
    EXPECT_FALSE(p.FilterBox()->isVisible());
    Shown();
    EXPECT_EQ(p.LastSeries().outcome, ReportSeries::Outcome::NoEntries);
}

TEST_F(ReportsPageTest, AClickOnAPointShowsItsValueUntilTheNextClick) {
    // The weight rises by one for each day back: 150 today, 156 six days ago. The value in a popup
    // therefore tells which day was hit.
    for (int d = 0; d < 7; ++d)
        PutDay(u.store(), DbOf(UserDb::Food), kToday.addDays(-d),
               {StoreProperty::MakeUInt16(1002, static_cast<std::uint16_t>(150 + d))});
    CReportsPage& p = page();
    Choose(p.KindBox(), "Body Weight");
    QImage before = Shown();
    ASSERT_EQ(p.LastSeries().outcome, ReportSeries::Outcome::Line);
    // Today's point: x 225, value 150 of 140..166.
    const GraphRect marker = p.PointSlots()[6].box;
    ASSERT_EQ(marker.left, 220);
    EXPECT_EQ(before.pixelColor(marker.left, marker.top), QColor(Qt::black));

    const auto click = [&p](const QPoint& at) {
        // A press carries the left button as held, while a release carries no held button, because
        // Qt reports the state after the event.
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, p.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(&p, &e);
        }
    };
    const QPoint tap(marker.left + 2, marker.top + 2);
    click(tap);
    ASSERT_TRUE(p.Popup());
    EXPECT_EQ(p.Popup()->text, "150.0, 3-14-2026");
    const GraphRect r = p.Popup()->rect;
    // The popup opens to the left of the click: with the marker at 220 the tap is at x 222, so the
    // box runs from 122 to 222.
    EXPECT_EQ(r.right, tap.x());
    EXPECT_EQ(r.left, tap.x() - 100);
    const QImage during = Shown();
    EXPECT_EQ(during.pixelColor(r.left, r.top), QColor(Qt::black));
    // Right and bottom lie one past the last drawn pixel, hence the -1 to hit the frame's far
    // corner.
    EXPECT_EQ(during.pixelColor(r.right - 1, r.bottom - 1), QColor(Qt::black));

    // The next click on another point shows that one's value instead.
    const GraphRect first = p.PointSlots()[0].box;
    click(QPoint(first.left + 2, first.top + 2));
    ASSERT_TRUE(p.Popup());
    EXPECT_EQ(p.Popup()->text, "156.0, 3-8-2026");

    // A click beside every point takes it away.
    click(QPoint(120, 60));
    EXPECT_FALSE(p.Popup());
    const QImage after = Shown();
    // The corner that was black under the popup must show again what it showed before the first
    // click.
    EXPECT_EQ(after.pixelColor(r.left, r.top), before.pixelColor(r.left, r.top));

    // Another graph takes it away too.
    click(tap);
    ASSERT_TRUE(p.Popup());
    Choose(p.PeriodBox(), "Past Four Weeks");
    // The popup is gone as soon as the period is chosen, without waiting for a paint.
    EXPECT_FALSE(p.Popup());
}

TEST_F(ReportsPageTest, WorkoutsPerWeekReadsAsOneAtEveryPaint) {
    PutCompleted(u.store(), UserDb::UpperA, kToday, 1);
    PutCompleted(u.store(), UserDb::LowerA, kToday, 1);
    CReportsPage& p = page();
    Choose(p.KindBox(), "Workouts Per Week");
    EXPECT_FALSE(p.FilterBox()->isVisible());
    Shown();
    EXPECT_EQ(p.LastSeries().windows, std::vector<double>{1});
    // Nothing is chosen between the two paints, so the new count can only come from reading the
    // value again while painting. The same two workouts of one day count as 1 before and 2 after.
    u.registry().SetDword("AsOne", 1);
    Shown();
    EXPECT_EQ(p.LastSeries().windows, std::vector<double>{2});
    const QImage shown = Shown();
    // The six-per-week mark at y 105.
    EXPECT_EQ(shown.pixelColor(30, 105), QColor(132, 132, 132));
}

TEST_F(ReportsPageTest, NoPeriodChosenIsAnError) {
    CReportsPage& p = page();
    Choose(p.KindBox(), "Body Weight");
    // Clears the choice in code, without an activated signal, so the page first meets the missing
    // period when it paints.
    p.PeriodBox()->setCurrentIndex(-1);
    Shown();
    Shown();  // one message, not one per paint
    // Lets queued events run before the messages are counted, so that a second message still
    // waiting would be seen.
    QApplication::processEvents();
    EXPECT_EQ(u.host().messages, QStringList{"Error"});
    EXPECT_EQ(p.LastSeries().outcome, ReportSeries::Outcome::Error);
}

TEST_F(ReportsPageTest, TheWheelOverAListWithoutTheFocusChangesNothing) {
    CReportsPage& p = page();
    // This kind shows the set and filter boxes too, so all four lists are on the page when the
    // wheel turns.
    Choose(p.KindBox(), "Wt Chest, Set #");
    for (CPickCombo* box : {p.KindBox(), p.PeriodBox(), p.SetBox(), p.FilterBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const int before = box->currentIndex();
        WheelOver(box);
        WheelOver(box, 1);
        EXPECT_EQ(box->currentIndex(), before);
    }
    EXPECT_EQ(p.KindBox()->currentText(), "Wt Chest, Set #");
}

TEST_F(ReportsPageTest, TheFilterEndsAboveTheTabStripAndTheKindListOpensWide) {
    CReportsPage& p = page();
    Choose(p.KindBox(), "Wt Chest, Set #");
    const int tabTop = main.TabStrip()->geometry().top();
    // The box's lower edge is carried into the main window's coordinates to compare it with the
    // tab strip. The height is one past the last row, so an equal value means touching, not
    // overlapping.
    EXPECT_LE(p.FilterBox()->mapTo(&main, QPoint(0, p.FilterBox()->height())).y(), tabTop);
    CPickCombo* box = p.KindBox();
    const QFontMetrics metrics(box->view()->font());
    int longest = 0;
    for (int i = 0; i < box->count(); ++i)
        longest = std::max(longest, metrics.horizontalAdvance(box->itemText(i)));
    box->showPopup();
    // The list gets its final width when it is opened and laid out, so it is measured only after
    // the events have run.
    QApplication::processEvents();
    EXPECT_GE(box->view()->width(), longest);
    box->hidePopup();
    // One font for the page's four lists.
    for (CPickCombo* other : {p.PeriodBox(), p.SetBox(), p.FilterBox()})
        EXPECT_EQ(other->font(), box->font());
}
}  // namespace
}  // namespace zel::test
