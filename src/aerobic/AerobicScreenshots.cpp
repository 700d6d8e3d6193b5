/*
 * Takes two pictures of the aerobic page filled with sample exercises. The samples go through the
 * normal AerobicRecords calls inside a transaction that is never committed, and the page is then
 * driven as a user would drive it. The setting that shows the ratings is switched on beforehand
 * and put back afterwards. The pages are refreshed last, once both the store and the setting are
 * back.
 */
#include "aerobic/AerobicScreenshots.h"

#include <QApplication>
#include <QTabBar>

#include "aerobic/CAerobicPage.h"
#include "dialogs/ISceneWindow.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

AerobicExercise Sample(const QDate& day, const char* name, const char* course, double distance,
                       int heartRate, const QTime& start, int minutes, const Ratings& ratings) {
    AerobicExercise e;
    e.name = QString::fromLatin1(name);
    e.course = QString::fromLatin1(course);
    e.distance = distance;
    e.heartRate = static_cast<std::uint16_t>(heartRate);
    e.start = WallClock(day, start);
    // End and elapsed follow from start and minutes, so the three agree: 6:45 with 42 minutes ends
    // at 7:27 with 0:42:00 elapsed.
    e.end = e.start.addSecs(minutes * 60);
    e.elapsed = ElapsedBetween(e.start, e.end);
    e.completed = 1;
    e.notes = QStringLiteral("Easy pace, windy");
    e.ratings = ratings;
    return e;
}

void Shoot(ISceneWindow& main, const QString& dir, const QString& name) {
    // Waiting events run first, paints among them. The page applies the ShowBox setting in its
    // paint event, so a picture taken earlier could miss the ratings.
    QApplication::processEvents();
    SaveScreenshot(main.Window(), dir, name);
}

}  // namespace

void SaveAerobicScreenshots(ISceneWindow& main, const QString& dir) {
    // The cast is unchecked and relies on the aerobic tab holding a CAerobicPage.
    CAerobicPage* page = static_cast<CAerobicPage*>(main.Page(Tab::Aerobic));
    if (!page)
        return;
    Environment& env = main.Window().Env();
    const QString showBox = QStringLiteral("ShowBox");
    const std::uint32_t showBoxBefore = env.registry.GetDword(showBox);
    if (showBoxBefore != 1)
        env.registry.SetDword(showBox, 1);
    {
        // CreateDayRecord may commit a transaction of its own inside this one, and ending the
        // outer one has to undo that as well.
        StoreTransaction sample(env.store);
        AerobicRecords records = page->Records();
        const QDate day = page->Day();
        records.EnsureDatabase();
        StoreRecord found;
        // A day that already has a record keeps it, and only its slots 1 and 2 are overwritten for
        // the time of the pictures.
        if (records.FindDayRecord(day, found) == AerobicOutcome::NoDayRecord)
            records.CreateDayRecord(day, env.clock.Now(), nullptr, nullptr);
        records.WriteSlot(day, 1,
                          Sample(day, "Running", "River loop", 5.2, 148, QTime(6, 45), 42,
                                 {5, 6, 6, 7, 7, 8, 8, 8, 9, 9, 8, 8, 9, 9, 10, 9, 8, 7, 6, 5}));
        records.WriteSlot(day, 2,
                          Sample(day, "Stationary Bike", "", 10, 131, QTime(18, 10), 25,
                                 {4, 5, 5, 6, 6, 6, 7, 7, 7, 7, 6, 6, 6, 5, 5, 5, 4, 4, 4, 3}));

        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Aerobic));
        page->LoadDay();
        Shoot(main, dir, QStringLiteral("aerobic_exercise"));
        page->OnButton1();
        Shoot(main, dir, QStringLiteral("aerobic_second_exercise"));
        page->LoadDay();
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Today));
        // No Commit: the sample goes away with the transaction.
    }
    if (showBoxBefore != 1)
        env.registry.SetDword(showBox, showBoxBefore);
    main.RefreshAllPages();
}

}  // namespace zel
