/*
 * Fills both strength pages with sample workouts, takes pictures of the two set lists and the
 * chest set grid, and then drops the samples. All sample writes happen inside one store
 * transaction that is left uncommitted, so the user's own records stay as they were. The pages are
 * refreshed only after that transaction has ended, which replaces the sample on screen with the
 * stored data.
 */
#include "strength/StrengthScreenshots.h"

#include <QApplication>
#include <QTabBar>

#include "dialogs/ISceneWindow.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "strength/CLowerBodyPage.h"
#include "strength/CSetGridDlg.h"
#include "strength/CUpperBodyPage.h"

namespace zel {

namespace {

// The databases and day records have to be ensured first, because WriteHeader and WriteSetGroup
// only change an existing day record. Each group replaces that group's values for the page's
// current day; groups not listed keep theirs.
void WriteSample(CStrengthPage& page, const QTime& start, int minutes,
                 const std::vector<std::pair<int, SetGroup>>& groups) {
    StrengthRecords records = page.Records();
    const QDate day = page.Day();
    records.EnsureDatabases();
    records.EnsureDayRecords(day, page.Env().clock.Now());
    const QDateTime from = WallClock(day, start);
    const QDateTime to = from.addSecs(minutes * 60);
    records.WriteHeader(day,
                        {from, to, ElapsedBetween(from, to), 1, QStringLiteral("Felt strong")});
    for (const auto& [group, sets] : groups)
        records.WriteSetGroup(day, group, sets);
}

// Builds a group from pairs of reps and weight, with intensity rising by one per set: eight sets
// starting at 3 get 3 to 10. The remaining sets stay empty. At most twelve pairs fit, as the index
// is not checked.
SetGroup Sets(const QString& exercise, std::initializer_list<std::pair<const char*, double>> sets,
              const char* rest, std::uint16_t intensity) {
    SetGroup group;
    int i = 0;
    for (const auto& [reps, weight] : sets)
        group[i++] = {exercise, QString::fromLatin1(reps), weight, QString::fromLatin1(rest),
                      intensity++};
    return group;
}

void Shoot(ISceneWindow& main, const QString& dir, const QString& name) {
    // Twice: a list lays out its items first, and only then shows the scroll bars they need.
    QApplication::processEvents();
    QApplication::processEvents();
    SaveScreenshot(main.Window(), dir, name);
}

}  // namespace

void SaveStrengthScreenshots(ISceneWindow& main, const QString& dir) {
    CUpperBodyPage* upper = static_cast<CUpperBodyPage*>(main.Page(Tab::UpperBody));
    CLowerBodyPage* lower = static_cast<CLowerBodyPage*>(main.Page(Tab::LowerBody));
    if (!upper || !lower)
        return;
    {
        // Has to be open before the first sample write and stay open until the last picture is
        // taken.
        StoreTransaction sample(main.Window().Env().store);
        WriteSample(*upper, QTime(18, 0), 65,
                    // Twenty sets: the list fills and scrolls, and ends above the tab strip.
                    {{1, Sets(QStringLiteral("Barbell Bench Press"),
                              {{"12", 95},
                               {"10", 135},
                               {"8", 155},
                               {"6", 175},
                               {"6", 175},
                               {"8", 155},
                               {"10", 135},
                               {"12", 95}},
                              "2", 3)},
                     {2, Sets(QStringLiteral("Military Press"),
                              {{"10", 65}, {"8", 75}, {"8", 75}, {"6", 85}}, "2", 5)},
                     {3, Sets(QStringLiteral("Wide Grip Pulldowns"),
                              {{"12", 100},
                               {"10", 110},
                               {"10", 120},
                               {"8", 130},
                               {"8", 130},
                               {"10", 120},
                               {"12", 110},
                               {"15", 90}},
                              "1", 2)}});
        WriteSample(*lower, QTime(7, 15), 40,
                    {{1, Sets(QStringLiteral("Barbell Squats"), {{"10", 185}, {"8", 205}}, "3", 7)},
                     {3, Sets(QStringLiteral("Seated Calf Raises"), {{"15", 90}}, "1", 4)}});

        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::UpperBody));
        Shoot(main, dir, QStringLiteral("strength_upper_sets"));
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::LowerBody));
        Shoot(main, dir, QStringLiteral("strength_lower_sets"));

        // The chest grid is opened through the upper page, so its tab is brought back to the front
        // first.
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::UpperBody));
        upper->OnCommand(ids::kCmdChest);
        Shoot(main, dir, QStringLiteral("strength_setgrid_chest"));
        // Closes the grid without saving while the sample day it was opened on still exists.
        main.SetGrid()->Cancel();
        // No Commit: the sample goes away with the transaction.
    }
    // Outside the block on purpose: a refresh inside it would load the sample again.
    main.RefreshAllPages();
}

}  // namespace zel
