/*
 * Fills the store with sample workouts and a meal, shows the today page, the calendar and the
 * choose-workout dialog over them, and takes the samples out again. Aerobic and Strength each
 * write one completed workout for a given day, and SaveOverviewScreenshots picks the days. Store
 * samples vanish with the open transaction, but the goals are a plain file outside it and need
 * their own removal. The pages are refreshed last, once both are gone.
 */
#include "overview/OverviewScreenshots.h"

#include <QApplication>
#include <QFile>
#include <QTabBar>

#include "aerobic/AerobicRecords.h"
#include "daily/FoodRecords.h"
#include "dialogs/CGoalList.h"
#include "dialogs/ISceneWindow.h"
#include "overview/CCalendarPage.h"
#include "overview/CSelectWorkoutDlg.h"
#include "overview/CTodayPage.h"
#include "platform/CDialogBase.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "strength/StrengthRecords.h"

namespace zel {

namespace {

// Pending events run first, so that a tab change or repaint still in the queue is done before the
// window is saved.
void Shoot(ISceneWindow& main, const QString& dir, const QString& name) {
    QApplication::processEvents();
    SaveScreenshot(main.Window(), dir, name);
}

// Writes the first slot of the day, starting at 7:00. A day record is created only when none is
// found, so one that exists already is used as it is.
void Aerobic(Environment& env, const CurrentUser& user, const QDate& day, const char* name,
             int minutes) {
    AerobicRecords records(env.store, user);
    records.EnsureDatabase();
    StoreRecord found;
    if (records.FindDayRecord(day, found) == AerobicOutcome::NoDayRecord)
        records.CreateDayRecord(day, env.clock.Now(), nullptr, nullptr);
    AerobicExercise e = NewExercise(WallClock(day, QTime(7, 0)));
    e.name = QString::fromLatin1(name);
    // 35 minutes give an end at 7:35; elapsed is then worked out from the two times, so that all
    // three agree.
    e.end = e.start.addSecs(minutes * 60);
    e.elapsed = ElapsedBetween(e.start, e.end);
    // The calendar counts a workout only when this is exactly 1.
    e.completed = 1;
    records.WriteSlot(day, 1, e);
}

// Writes both things the pages look for: an exercise in the first set of group 1, which brings the
// workout into the summary, and a completed header with elapsed time, which gives the calendar its
// icon and minutes.
void Strength(Environment& env, const CurrentUser& user, BodyRegion region, const QDate& day,
              const char* exercise, int minutes) {
    StrengthRecords records(env.store, user, region);
    records.EnsureDatabases();
    records.EnsureDayRecords(day, env.clock.Now());
    SetGroup sets;
    sets[0].exercise = QString::fromLatin1(exercise);
    sets[0].reps = QStringLiteral("10");
    sets[0].weight = 60;
    records.WriteSetGroup(day, 1, sets);
    WorkoutHeader header;
    header.start = WallClock(day, QTime(17, 30));
    header.end = header.start.addSecs(minutes * 60);
    header.elapsed = ElapsedBetween(header.start, header.end);
    header.completed = 1;
    header.notes = kNotesPlaceholder;
    records.WriteHeader(day, header);
}

}  // namespace

void SaveOverviewScreenshots(ISceneWindow& main, const QString& dir) {
    CTodayPage* today = static_cast<CTodayPage*>(main.Page(Tab::Today));
    CCalendarPage* calendar = static_cast<CCalendarPage*>(main.Page(Tab::Calendar));
    // Leaves before anything is written when either page is absent.
    if (!today || !calendar)
        return;
    Environment& env = main.Window().Env();
    const CurrentUser& user = main.User();
    // Read once, so that the day and the meal time belong together even if midnight passes during
    // the run.
    const QDateTime now = env.clock.Now();
    const QDate day = now.date();

    // Remembered now, because after WriteGoals the file exists in either case and the removal at
    // the end must not touch a file that was there before.
    const bool sampleGoals = !QFile::exists(GoalsFilePath(env.folders));
    if (sampleGoals)
        WriteGoals(env.folders, QStringLiteral("Run a 10k in under 50 minutes.\r\n"
                                               "Bench press 80 kg by summer."));
    {
        StoreTransaction sample(env.store);
        Aerobic(env, user, day, "Run", 35);
        Strength(env, user, BodyRegion::Upper, day, "Bench Press", 45);
        FoodRecords food(env.store, user);
        food.EnsureDatabase();
        if (food.HasDayRecord(day) == FoodOutcome::NoDayRecord)
            food.CreateDayRecord(day);
        Meal meal;
        // One hour ahead, at most 23:59. QTime wraps at midnight: 22:30 gives 23:30, but 23:20
        // gives 00:20, which is earlier than now and is replaced by 23:59 below.
        meal.time = std::min(now.time().addSecs(3600), QTime(23, 59));
        if (meal.time < now.time())
            meal.time = QTime(23, 59);
        meal.protein = QStringLiteral("Chicken breast");
        meal.carbohydrate = QStringLiteral("Brown rice");
        meal.vegetable = QStringLiteral("Broccoli");
        meal.other = QStringLiteral("Water");
        food.AddMeal(day, meal);

        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Today));
        Shoot(main, dir, QStringLiteral("today_summary"));

        // Every kind of icon in the shown month, and the grey ones in the next.
        const QDate first(day.year(), day.month(), 1);
        const QDate next = first.addMonths(1);
        auto other = [&](int d) {
            // Days other than today, so that today keeps its own sample.
            const QDate date = first.addDays(d - 1);
            // Moves the sample two weeks on: if today is the 4th, other(4) is the 18th. The days
            // used are 2 to 11, so the latest result is the 25th, which every month has, and no
            // moved day meets another sample.
            return date == day ? first.addDays(d + 13) : date;
        };
        Aerobic(env, user, other(2), "Bike", 40);
        Strength(env, user, BodyRegion::Upper, other(4), "Bench Press", 50);
        Strength(env, user, BodyRegion::Lower, other(6), "Squat", 55);
        // The same argument gives the same date, so this day gets both strength workouts, and
        // other(11) gets aerobic and lower body.
        Strength(env, user, BodyRegion::Upper, other(9), "Bench Press", 40);
        Strength(env, user, BodyRegion::Lower, other(9), "Squat", 40);
        Aerobic(env, user, other(11), "Swim", 30);
        Strength(env, user, BodyRegion::Lower, other(11), "Squat", 20);
        // The 1st to 4th of the next month are in the grid of any month: even 31 days starting on
        // a Saturday leave 42 - 6 - 31 = 5 cells.
        Aerobic(env, user, next, "Run", 25);
        Strength(env, user, BodyRegion::Upper, next.addDays(1), "Bench Press", 30);
        Strength(env, user, BodyRegion::Lower, next.addDays(2), "Squat", 30);
        Aerobic(env, user, next.addDays(3), "Row", 20);
        Strength(env, user, BodyRegion::Upper, next.addDays(3), "Bench Press", 20);

        calendar->OnCurrentMonth();
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Calendar));
        Shoot(main, dir, QStringLiteral("calendar_month"));
        {
            // The options are given directly, so the dialog does not depend on the sample cells.
            CSelectWorkoutDlg choose(env, {kOptionUpperBody, kOptionLowerBody, kOptionAerobic},
                                     &main.Window());
            env.modal.RunModal(choose);
        }
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Today));
        // No Commit: the sample goes away with the transaction.
    }
    if (sampleGoals)
        QFile::remove(GoalsFilePath(env.folders));
    // Comes after the rollback and the file removal, so that the pages read the user's own data
    // again.
    main.RefreshAllPages();
}

}  // namespace zel
