// Builders for the overview tests: aerobic and strength days written through their own record
// files, as the pages write them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "aerobic/AerobicRecords.h"
#include "strength/StrengthRecords.h"
#include "strength/StrengthTestData.h"

namespace zel::test {

// Returns the records with the database and the day record in place. An existing day record is
// kept, so a test may call the builders again for the same day. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
inline AerobicRecords OpenAerobicDay(RecordStore& store, const CurrentUser& user,
                                     const QDate& day) {
    AerobicRecords records(store, user);
    EXPECT_TRUE(records.EnsureDatabase());
    StoreRecord found;
    if (records.FindDayRecord(day, found) == AerobicOutcome::NoDayRecord) {
        EXPECT_EQ(records.CreateDayRecord(day, QDateTime(day, QTime(7, 0)), nullptr, nullptr),
                  AerobicOutcome::Done);
    }
    return records;
}

// Exercises with these names in slots 1, 2 ...; not completed.
inline void AerobicDay(RecordStore& store, const CurrentUser& user, const QDate& day,
                       std::initializer_list<const char*> names) {
    // Slots are numbered from 1 on each call, so a second call for the same day writes to the same
    // slots again instead of adding behind them.
    AerobicRecords records = OpenAerobicDay(store, user, day);
    int slot = 0;
    for (const char* name : names) {
        AerobicExercise e = NewExercise(QDateTime(day, QTime(7, 0)));
        e.name = QString::fromUtf8(name);
        EXPECT_EQ(records.WriteSlot(day, ++slot, e), AerobicOutcome::Done);
    }
}

// Exercises of (elapsed minutes, completed) in slots 1, 2 ...
inline void CompleteAerobic(RecordStore& store, const CurrentUser& user, const QDate& day,
                            std::initializer_list<std::pair<int, int>> exercises) {
    AerobicRecords records = OpenAerobicDay(store, user, day);
    int slot = 0;
    for (const auto& [minutes, completed] : exercises) {
        AerobicExercise e = NewExercise(QDateTime(day, QTime(7, 0)));
        // The slot is raised only in the WriteSlot call below, hence the + 1: the first exercise
        // is "Exercise 1" and goes into slot 1.
        e.name = QStringLiteral("Exercise %1").arg(slot + 1);
        e.end = e.start.addSecs(60 * minutes);
        // Derived from start and end so the three values agree: 20 minutes end at 07:20.
        e.elapsed = ElapsedBetween(e.start, e.end);
        e.completed = completed;
        EXPECT_EQ(records.WriteSlot(day, ++slot, e), AerobicOutcome::Done);
    }
}

// A set of the exercise as set 1 of the group.
inline void RecordStrength(RecordStore& store, const CurrentUser& user, BodyRegion region,
                           const QDate& day, int group, const char* exercise) {
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
    // The databases must exist before the day records, and these before the set group.
    StrengthRecords records(store, user, region);
    ASSERT_TRUE(records.EnsureDatabases());
    ASSERT_TRUE(records.EnsureDayRecords(day, QDateTime(day, QTime(17, 0))));
    ASSERT_EQ(
        records.WriteSetGroup(day, group, Sets({{QString::fromUtf8(exercise), "10", 50.0, "", 7}})),
        RecordOutcome::Done);
}

// Writes the header of the day's workout but no sets. With completed 0 the workout is recorded yet
// still open, which the calendar must not count.
inline void CompleteStrength(RecordStore& store, const CurrentUser& user, BodyRegion region,
                             const QDate& day, int minutes, int completed = 1) {
    StrengthRecords records(store, user, region);
    ASSERT_TRUE(records.EnsureDatabases());
    ASSERT_TRUE(records.EnsureDayRecords(day, QDateTime(day, QTime(17, 0))));
    WorkoutHeader header;
    header.start = QDateTime(day, QTime(17, 0));
    // The start at 17:00 keeps the workout within its day for anything shorter than seven hours.
    header.end = header.start.addSecs(60 * minutes);
    header.elapsed = ElapsedBetween(header.start, header.end);
    header.completed = completed;
    header.notes = kNotesPlaceholder;
    ASSERT_EQ(records.WriteHeader(day, header), RecordOutcome::Done);
}

}  // namespace zel::test
