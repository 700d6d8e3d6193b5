/*
 * Fills the store with twelve weeks of made-up records, steers the reports page through its combo
 * boxes and saves a picture of each state. The writes and pictures share one store transaction
 * that is never committed, so the page reads the sample while it lasts. The page collects its data
 * while painting, so a paint has to run between a choice and any use of the points, slots or
 * filter names. At the end the combo boxes are reset, once the sample is gone.
 */
#include "reports/ReportScreenshots.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QTabBar>
#include <cstdio>

#include "dialogs/ISceneWindow.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "reports/CReportsPage.h"
#include "store/Clock.h"
#include "store/DayKey.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"

namespace zel {

namespace {

// Adds the properties to the day's record of a day database, creating both where missing.
void Put(RecordStore& store, const QString& name, const QDate& day,
         std::initializer_list<StoreProperty> props) {
    // A new database gets its seed record before any day record, through a handle of its own that
    // closes with this block.
    if (!StoreDatabase::Exists(store, name)) {
        StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, kDayKeyIdent);
        StoreDatabase seed(store);
        if (seed.Open(name))
            seed.AddRecord(SeedRecord());
    }
    StoreDatabase db(store);
    if (!db.Open(name))
        return;
    StoreRecord r;
    for (const StoreProperty& p : props)
        r.AddProp(p);
    // The seek decides between the two writes: a hit leaves the day's record current for
    // WriteCurrent, a miss needs a new record that carries the day key itself.
    if (db.SeekEqual(DayKeyProp(day))) {
        db.WriteCurrent(r);
    } else {
        r.AddProp(DayKeyProp(day));
        db.AddRecord(r);
    }
}

void WriteSample(RecordStore& store, const CurrentUser& user, const QDate& today) {
    const QString food = user.DbName(UserDb::Food), upper = user.DbName(UserDb::UpperA),
                  lower = user.DbName(UserDb::LowerA), aerobic = user.DbName(UserDb::Aerobic);
    // Body weights of the last 28 days, oldest first; 0 marks a day without an entry. Index 27 -
    // back puts today (back 0) on the last number, 176.
    static const int kWeights[] = {184, 0,   183, 183, 0,   182, 181, 182, 0,   181,
                                   180, 180, 0,   179, 180, 0,   178, 178, 177, 0,
                                   178, 177, 0,   176, 176, 0,   175, 176};
    static const char* const kChest[] = {"Barbell Bench Press", "Incline Dumbbell Press",
                                         "Cable Crossovers"};
    // 84 days with today included, the same span as "Past 12 Weeks".
    for (int back = 83; back >= 0; --back) {
        const QDate day = today.addDays(-back);
        if (back < 28 && kWeights[27 - back] != 0)
            Put(store, food, day,
                {StoreProperty::MakeUInt16(1002, static_cast<std::uint16_t>(kWeights[27 - back]))});
        const int weekday = day.dayOfWeek();
        if (weekday == Qt::Monday || weekday == Qt::Thursday) {
            // Thursday comes three days after Monday, so both get the same exercise, and the next
            // week moves on to another. That puts three names into the filter list.
            const int n = back % 3;
            // Properties 106 and 108 are the exercise and weight of set 1, which the strength
            // series reads. The division by 7 is an integer one, so the weight rises 2.5 a week:
            // back 10 gives n = 1 and 135 + 10 + 10 * 2.5 = 170.
            Put(store, upper, day,
                {StoreProperty::MakeInt32(105, 1),
                 StoreProperty::MakeText(106, QString::fromLatin1(kChest[n])),
                 StoreProperty::MakeText(107, QStringLiteral("8")),
                 StoreProperty::MakeDouble(108, 135 + 10 * n + (83 - back) / 7 * 2.5),
                 StoreProperty::MakeText(109, QStringLiteral("2")),
                 StoreProperty::MakeUInt16(110, 6)});
        }
        // Seven days flip the parity of back, so Friday counts every other week. These days never
        // meet the upper-body days above, so the sample's workout count is the same whether or not
        // the two are counted as one.
        if (weekday == Qt::Tuesday || (weekday == Qt::Friday && back % 2 == 0))
            Put(store, lower, day, {StoreProperty::MakeInt32(105, 1)});
        // One completed run in the first aerobic slot, of 3.1 to 4.6 in steps of 0.5.
        if (weekday == Qt::Wednesday || weekday == Qt::Saturday)
            Put(store, aerobic, day,
                {StoreProperty::MakeText(701, QStringLiteral("Running")),
                 StoreProperty::MakeDouble(722, 3.1 + back % 4 * 0.5),
                 StoreProperty::MakeInt32(105, 1)});
    }
}

void Shoot(ISceneWindow& main, const QString& dir, const QString& name) {
    // Lets the pending repaints run first, or the picture would show the state before the last
    // choice.
    QApplication::processEvents();
    SaveScreenshot(main.Window(), dir, name);
}

// The main window with a combo box's list dropped down over it: the list is a window of its
// own, so it is drawn into the picture where it lies.
void ShootWithList(ISceneWindow& main, QComboBox* box, const QString& dir, const QString& name) {
    box->showPopup();
    QApplication::processEvents();
    QPixmap picture = main.Window().grab();
    QWidget* list = box->view()->window();
    // A list that is part of the main window, or not visible, is left out here: the grab above
    // already has what there is of it.
    if (list && list != &main.Window() && list->isVisible()) {
        QPainter p(&picture);
        // The difference of the two global origins is the list's place within the picture.
        p.drawPixmap(list->mapToGlobal(QPoint(0, 0)) - main.Window().mapToGlobal(QPoint(0, 0)),
                     list->grab());
    }
    box->hidePopup();
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    if (!picture.save(path, "PNG"))
        std::fprintf(stderr, "Zelmora: cannot save the screenshot %s\n",
                     qPrintable(QDir::toNativeSeparators(path)));
}

void Choose(QComboBox* box, const QString& text) {
    // A text that is not in the list gives -1, which clears the selection.
    const int i = box->findText(text);
    box->setCurrentIndex(i);
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so it is sent by
    // hand.
    emit box->activated(i);
}

}  // namespace

void SaveReportScreenshots(ISceneWindow& main, const QString& dir) {
    CReportsPage* page = static_cast<CReportsPage*>(main.Page(Tab::Reports));
    if (!page)
        return;
    Environment& env = main.Window().Env();
    // The tab must be in front, since a hidden page is not painted and its series and slots would
    // stay empty.
    main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Reports));
    {
        StoreTransaction sample(env.store);
        WriteSample(env.store, main.User(), env.clock.Now().date());

        Choose(page->PeriodBox(), QStringLiteral("Past Four Weeks"));
        Choose(page->KindBox(), QStringLiteral("Body Weight"));
        Shoot(main, dir, QStringLiteral("reports_body_weight"));

        // Tapping the third point from the right.
        QApplication::processEvents();
        // Unlike update(), repaint() paints before it returns, so the series and slots read next
        // belong to the kind just chosen.
        page->repaint();
        const std::size_t count = page->LastSeries().points.size();
        // Points are in day order, so count - 3 is the third from the right. With fewer than three
        // points the popup picture is skipped.
        if (count >= 3) {
            const GraphRect box = page->PointSlots()[count - 3].box;
            page->StylusDown(QPoint(box.left + 4, box.top + 4));
            Shoot(main, dir, QStringLiteral("reports_tap_popup"));
        }

        Choose(page->KindBox(), QStringLiteral("Wt Chest, Set #"));
        Choose(page->PeriodBox(), QStringLiteral("Past 12 Weeks"));
        // This paint gathers the exercise names and puts them into the filter box; before it, the
        // change of kind has left just the blank entry there.
        page->repaint();
        ShootWithList(main, page->FilterBox(), dir, QStringLiteral("reports_strength_filter"));

        Choose(page->KindBox(), QStringLiteral("Workouts Per Week"));
        Shoot(main, dir, QStringLiteral("reports_workouts_per_week"));

        // The sample holds no value for this kind, so the graph is empty unless the user's own
        // records have one in the period.
        Choose(page->KindBox(), QStringLiteral("Resting HR"));
        Shoot(main, dir, QStringLiteral("reports_no_entries"));
        // No Commit: the sample goes away with the transaction.
    }
    // Comes after the block so that the page's next paint no longer finds the sample. Clearing the
    // kind also drops the filter, its names and the popup.
    page->KindBox()->setCurrentIndex(-1);
    page->PeriodBox()->setCurrentIndex(0);
    page->SetBox()->setCurrentIndex(0);
    page->update();
}

}  // namespace zel
