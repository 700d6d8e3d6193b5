/*
 * Turns the stored day records into what the overview pages show, and turns shown texts and cells
 * back into tab numbers. WorkoutSummary and ReadCalendarMonth go through the same two readers,
 * which open a database for a single day and hold nothing afterwards. They judge a day
 * differently: the summary takes any workout that names an exercise, the calendar only those
 * marked completed. TabOfSummary reads the text built by WorkoutSummary, so the wording and order
 * of that text decide where a tap leads.
 */
#include "overview/OverviewRecords.h"

#include <QTextBoundaryFinder>

#include "aerobic/AerobicRecords.h"
#include "store/CurrentUser.h"
#include "store/RecordStore.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthRecords.h"

namespace zel {

namespace {

// The day's record of one of the user's day databases; false when the database, the record or
// its bytes are not there.
bool ReadDayRecord(RecordStore& store, const QString& name, const QDate& day, StoreRecord& out) {
    // Callers pass the same record for read after read; a missing database must not leave an
    // earlier day's properties in it.
    out.Clear();
    if (!StoreDatabase::Exists(store, name))
        return false;
    StoreDatabase db(store);
    if (!db.Open(name) || SeekDayRecord(db, day) != RecordOutcome::Done)
        return false;
    return db.ReadCurrent(out);
}

bool ReadAerobicDay(RecordStore& store, const CurrentUser& user, const QDate& day,
                    StoreRecord& out) {
    AerobicRecords records(store, user);
    if (!records.DatabaseExists())
        return false;
    return records.FindDayRecord(day, out) == AerobicOutcome::Done;
}

// A missing property reads as 0, and a stored value other than 1 also counts as not completed.
bool Completed(const StoreRecord& record, std::uint16_t ident) {
    return record.Int32At(ident).value_or(0) == 1;
}

int Minutes(const StoreRecord& record, std::uint16_t ident) {
    return record.UInt16At(ident).value_or(0);
}

}  // namespace

// count is the number of kinds found, not of exercises, and tells whether a label needs a comma
// before it. Run and Bike raise it to 1 together, so an upper-body record then gives "Run, Bike,
// Upper Body".
QString WorkoutSummary(RecordStore& store, const CurrentUser& user, const QDate& day) {
    QString text;
    int count = 0;
    StoreRecord record;
    if (ReadAerobicDay(store, user, day, record)) {
        bool any = false;
        for (int slot = 1; slot <= kAerobicSlots; ++slot) {
            const QString name = record.TextAt(FindSlotIdents(slot)->name).value_or(QString());
            if (name.isEmpty())
                continue;
            text += text.isEmpty() ? name : QStringLiteral(", ") + name;
            any = true;
        }
        if (any)
            ++count;
    }
    const std::pair<UserDb, QString> strength[] = {
        {UserDb::UpperA, kOptionUpperBody},
        {UserDb::LowerA, kOptionLowerBody},
    };
    for (const auto& [db, label] : strength) {
        if (ReadDayRecord(store, user.DbName(db), day, record) && HasTrainedBodyPart(record, 1)) {
            text += count == 0 ? label : QStringLiteral(", ") + label;
            ++count;
        }
    }
    return count == 0 ? kNoWorkoutScheduled : text;
}

// toNextBoundary starts from position 0, so count is the number of characters passed. With exactly
// 25 the boundary found is the end and the text stays whole; with 26 it is cut and gets the dots.
QString CutSummary(const QString& summary) {
    // Counted in characters as a reader sees them: a cut through a surrogate pair or between a
    // letter and its accent would paint a broken glyph.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, summary);
    int count = 0;
    while (characters.toNextBoundary() != -1) {
        if (++count == kSummaryCut) {
            const qsizetype end = characters.position();
            return end < summary.size() ? summary.left(end) + QStringLiteral("...") : summary;
        }
    }
    return summary;
}

// The empty test has to come before front(), which needs a character. Aerobic names come first in
// the summary, so "Run, Upper Body" gives 3, while "Upper Body, Lower Body" gives 1.
int TabOfSummary(const QString& summary) {
    if (summary.isEmpty() || summary == kNoWorkoutScheduled)
        return 0;
    if (summary.front() == QLatin1Char('U'))
        return 1;
    if (summary.front() == QLatin1Char('L'))
        return 2;
    return 3;
}

// 1 May 2024 is a Wednesday, day 3, so its grid starts on 28 April. A 1st on a Sunday gives 7 % 7
// = 0 and is itself the first cell.
QDate FirstCellDate(int year, int month) {
    const QDate first(year, month, 1);
    // dayOfWeek: Monday 1 .. Sunday 7; the grid starts on Sunday.
    return first.addDays(-(first.dayOfWeek() % 7));
}

CalendarMonth ReadCalendarMonth(RecordStore& store, const CurrentUser& user, int year, int month,
                                bool separateStrength) {
    CalendarMonth cells;
    const QDate first = FirstCellDate(year, month);
    StoreRecord record;
    for (int i = 0; i < kCalendarCells; ++i) {
        CalendarCell& cell = cells[i];
        cell.date = first.addDays(i);
        if (ReadAerobicDay(store, user, cell.date, record)) {
            for (int slot = 1; slot <= kAerobicSlots; ++slot) {
                const SlotIdents& ids = *FindSlotIdents(slot);
                if (!Completed(record, ids.completed))
                    continue;
                cell.aerobic = true;
                cell.minutes += Minutes(record, ids.elapsedMinutes);
            }
            // Raised once per day however many slots were completed, since count is of kinds; the
            // minutes were summed slot by slot.
            if (cell.aerobic)
                ++cell.count;
        }
        if (ReadDayRecord(store, user.DbName(UserDb::UpperA), cell.date, record) &&
            Completed(record, kIdCompleted)) {
            cell.upper = true;
            cell.minutes += Minutes(record, kIdElapsedMinutes);
            ++cell.count;
        }
        if (ReadDayRecord(store, user.DbName(UserDb::LowerA), cell.date, record) &&
            Completed(record, kIdCompleted)) {
            cell.lower = true;
            ++cell.count;
            // Needs cell.upper already settled, so the upper body must be read first. With 50
            // upper and 20 lower minutes the cell shows 70 when separate, else 50.
            if (separateStrength || !cell.upper)
                cell.minutes += Minutes(record, kIdElapsedMinutes);
        }
    }
    return cells;
}

// Stepping from the 1st avoids the shortening of days 29 to 31 in shorter months. December 2024
// plus 1 becomes January 2025.
void StepMonth(int& year, int& month, int delta) {
    const QDate moved = QDate(year, month, 1).addMonths(delta);
    year = moved.year();
    month = moved.month();
}

std::array<QString, 3> WorkoutOptions(const CalendarCell& cell) {
    return {cell.upper ? kOptionUpperBody : QString(), cell.lower ? kOptionLowerBody : QString(),
            cell.aerobic ? kOptionAerobic : QString()};
}

// Meant for a count of 1; with several kinds the first in this order wins.
int TabOfSingleKind(const CalendarCell& cell) {
    if (cell.count == 0)
        return 0;
    return cell.upper ? 1 : cell.lower ? 2 : 3;
}

int TabOfOption(const QString& option) {
    if (option == kOptionUpperBody)
        return 1;
    if (option == kOptionLowerBody)
        return 2;
    if (option == kOptionAerobic)
        return 3;
    return 0;
}

}  // namespace zel
