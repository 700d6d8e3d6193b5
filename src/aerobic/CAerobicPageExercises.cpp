// The aerobic page's moves between the day's exercises: which one is shown, what Button 1 and
// Button 2 say and do, and "del".
#include <QPushButton>

#include "aerobic/CAerobicPage.h"
#include "dialogs/CQuestionDlg.h"
#include "platform/CDatePicker.h"
#include "platform/Environment.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RecordStore.h"

namespace zel {

namespace {

// The first prefix goes before names read from the day's own record, the second before names taken
// from the earlier day a new record began from.
const QString kViewToday = QStringLiteral("Click to view today's exercise: ");
const QString kView = QStringLiteral("Click to view ");

}  // namespace

// Gives true for Done, otherwise shows one message and gives false. The caller words the
// NoDayRecord case through notFound; StoreFailed takes its text from records, so records must be
// the object whose call gave the outcome.
bool CAerobicPage::Report(AerobicOutcome outcome, const AerobicRecords& records,
                          const QString& notFound) {
    switch (outcome) {
        case AerobicOutcome::Done:
            return true;
        case AerobicOutcome::NoDayRecord:
            Env().modal.ShowMessage(notFound);
            return false;
        case AerobicOutcome::NoPriorRecord:
            Env().modal.ShowMessage(QStringLiteral("Error finding prior record"));
            return false;
        case AerobicOutcome::BadSlot:
            Env().modal.ShowMessage(QStringLiteral("Error finding number of exercises"));
            return false;
        case AerobicOutcome::StoreFailed:
            Env().modal.ShowMessage(records.LastError());
            return false;
    }
    return false;
}

// Keeps the texts first, because a day can be loaded before the controls exist; ShowButtons then
// does nothing and has to run again once they are made.
void CAerobicPage::SetButtons(const QString& text1, const QString& text2, bool show2) {
    buttonTexts_ = {text1, text2};
    showButton2_ = show2;
    buttonsSet_ = true;
    ShowButtons();
}

void CAerobicPage::ShowButtons() {
    if (!ControlsMade() || !buttonsSet_)
        return;
    button1_->setText(buttonTexts_[0]);
    button2_->setText(buttonTexts_[1]);
    button2_->setVisible(showButton2_);
}

void CAerobicPage::LoadDay() {
    slot_ = 1;
    AerobicRecords records = Records();
    if (!records.EnsureDatabase()) {
        Env().modal.ShowMessage(records.LastError());
        return;
    }
    // Once the controls exist the picker decides the day; before that, day_ stands as it was set.
    if (ControlsMade())
        day_ = header_->DayPicker()->date();
    StoreRecord record;
    const AerobicOutcome found = records.FindDayRecord(day_, record);
    if (found == AerobicOutcome::Done) {
        count_ = CountExercises(record);
        const QString name2 = record.TextAt(FindSlotIdents(2)->name).value_or(QString());
        const QString name3 = record.TextAt(FindSlotIdents(3)->name).value_or(QString());
        if (count_ == 1)
            SetButtons(QStringLiteral("Add another ex. today"), QString(), false);
        else if (count_ == 2)
            SetButtons(kViewToday + name2, QStringLiteral("Add third ex. for today"), true);
        else
            SetButtons(kViewToday + name2, kViewToday + name3, true);
        ReadSlot(record, 1, day_, Env().clock.Now(), exercise_);
        ShowFields();
        return;
    }
    // Only a missing record leads on to creating one: another outcome, such as a failed read, does
    // not show that the day is empty.
    if (found != AerobicOutcome::NoDayRecord) {
        Report(found, records, QString());
        return;
    }
    DayStart start;
    AerobicExercise first;
    if (!Report(records.CreateDayRecord(day_, Env().clock.Now(), &start, &first), records,
                QString()))
        return;
    // A day begun from an earlier one takes over that day's count. With priorCount 2, Button 1
    // offers the earlier second exercise by name and Button 2 a third; from the defaults the count
    // is 1 and Button 2 is hidden.
    count_ = start.fromDefaults ? 1 : start.priorCount;
    if (count_ == 1)
        SetButtons(QStringLiteral("Add another ex. today"), QString(), false);
    else if (count_ == 2)
        SetButtons(kView + start.priorSlot2Name, QStringLiteral("Add third ex. for today"), true);
    else
        SetButtons(kView + start.priorSlot2Name, kView + start.priorSlot3Name, true);
    exercise_ = first;
    ShowFields();
}

// Reads the record afresh for the names on the buttons. Callers set slot_ and count_ first, as
// this method changes neither; it serves slots 2 and 3, while slot 1 is shown by LoadDay.
void CAerobicPage::ShowSlot(int slot) {
    AerobicRecords records = Records();
    StoreRecord record;
    if (!Report(records.FindDayRecord(day_, record), records,
                QStringLiteral("Error accessing database")))
        return;
    const QString name1 = record.TextAt(FindSlotIdents(1)->name).value_or(QString());
    const QString name2 = record.TextAt(FindSlotIdents(2)->name).value_or(QString());
    if (slot == 2) {
        // The stored third slot decides this text, not count_: after going from an unchanged new
        // third exercise to slot 2, count_ is still 3 but the button offers to add one.
        SetButtons(kViewToday + name1,
                   HasSlot(record, 3)
                       ? kViewToday + record.TextAt(FindSlotIdents(3)->name).value_or(QString())
                       : QStringLiteral("Click to add a third ex. today"),
                   true);
    } else {
        SetButtons(kViewToday + name1, kViewToday + name2, true);
    }
    if (HasSlot(record, slot)) {
        ReadSlot(record, slot, day_, Env().clock.Now(), exercise_);
        ShowFields();
        return;
    }
    exercise_ = NewExercise(Env().clock.Now());
    ShowFields();
    // A new second exercise counts at once; a new third one only once it is changed.
    if (slot == 2)
        Report(records.WriteSlot(day_, 2, exercise_), records,
               QStringLiteral("Record not found error"));
}

// Leads from slot 1 to slot 2, and from slot 2 or 3 back to slot 1. (Count 1, slot 1) becomes (2,
// 2), where ShowSlot writes the new exercise. (3, 3) goes through LoadDay, which takes the count
// from the record again.
void CAerobicPage::OnButton1() {
    if (count_ == 1) {
        count_ = 2;
        slot_ = 2;
        ShowSlot(2);
    } else if ((count_ == 2 || count_ == 3) && slot_ == 1) {
        slot_ = 2;
        ShowSlot(2);
    } else if ((count_ == 2 && slot_ == 2) || (count_ == 3 && (slot_ == 2 || slot_ == 3))) {
        LoadDay();
    } else if (count_ < 1 || count_ > 3) {
        Env().modal.ShowMessage(QStringLiteral("Error"));
    }
}

// Leads to slot 3 from slot 1 or 2, and from slot 3 to slot 2, as the texts set by ShowSlot say.
// (2, 1) and (2, 2) both become (3, 3); with count 1 no branch applies.
void CAerobicPage::OnButton2() {
    if (count_ == 2) {
        count_ = 3;
        slot_ = 3;
        ShowSlot(3);
    } else if (count_ == 3 && (slot_ == 1 || slot_ == 2)) {
        slot_ = 3;
        ShowSlot(3);
    } else if (count_ == 3 && slot_ == 3) {
        slot_ = 2;
        ShowSlot(2);
    }
}

void CAerobicPage::OnDelete() {
    if (CQuestionDlg::Ask(Env(), kDeleteQuestion, this) != 1)
        return;
    AerobicRecords records = Records();
    AfterRemove after = AfterRemove::ReloadDay;
    if (!Report(records.RemoveSlot(day_, slot_, &after), records,
                QStringLiteral("Error accessing Aerobic")))
        return;
    // RemoveSlot has chosen what to show next. For ShowSlot2 the state must be set to (2, 2) here,
    // since ShowSlot leaves it alone.
    switch (after) {
        case AfterRemove::EmptyOnlyExercise:
            EmptyOnlyExercise();
            return;
        case AfterRemove::ReloadDay:
            LoadDay();
            return;
        case AfterRemove::ShowSlot2:
            count_ = 2;
            slot_ = 2;
            ShowSlot(2);
            return;
    }
}

void CAerobicPage::EmptyOnlyExercise() {
    // The record and its ratings stay; the other fields are emptied, then start and end are set
    // to now, each change written as the user's own would be, together.
    UpdateData(true);
    // Working on a copy keeps exercise_ unchanged until the store has taken the new values, and
    // carries the ratings over.
    AerobicExercise emptied = exercise_;
    emptied.name.clear();
    emptied.course.clear();
    emptied.distance = 0.0;
    emptied.heartRate = 0;
    emptied.completed = 0;
    emptied.notes = kNotesPlaceholder;
    const QDateTime now = Env().clock.Now();
    AerobicRecords records = Records();
    QString failure;
    {
        // This block ends the transaction before a message opens or LoadDay reads the store.
        // Commit is reached only when both writes gave Done.
        StoreTransaction transaction(Env().store);
        AerobicOutcome outcome = AerobicOutcome::Done;
        for (TimeChange change : {TimeChange::StartNow, TimeChange::EndNow}) {
            ApplyTimeChange(change, now, emptied.start, emptied.end, emptied.elapsed);
            outcome = records.WriteSlot(day_, 1, emptied);
            if (outcome != AerobicOutcome::Done)
                break;
        }
        if (outcome == AerobicOutcome::NoDayRecord)
            failure = QStringLiteral("Record not found error");
        else if (outcome != AerobicOutcome::Done)
            failure = records.LastError();
        else if (!transaction.Commit())
            failure = Env().store.LastError();
    }
    if (failure.isEmpty()) {
        exercise_ = emptied;
        ShowFields();
        return;
    }
    Env().modal.ShowMessage(failure);
    // The page shows the exercise the store kept.
    LoadDay();
}

}  // namespace zel
