/*
 * Shows and edits one day's workout for one body region: a header with times, a Completed box and
 * notes, and below it the list of recorded sets. Refresh has the databases and day records made
 * ready, then Load reads them into the fields and listed_, and ShowSets fills the list. User
 * changes go through SaveHeader, which reads the controls into the fields and writes them; times
 * and Completed can then be handed to the other region's page. The list and listed_ must stay in
 * step, because a selected row is turned into its set group through listed_.
 */
#include "strength/CStrengthPage.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "dialogs/CQuestionDlg.h"
#include "dialogs/IMainWindow.h"
#include "platform/CContextListCtrl.h"
#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/DateTimeExchange.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/Clock.h"
#include "store/RegistryValues.h"
#include "strength/CLowerBodyPage.h"
#include "strength/CUpperBodyPage.h"

namespace zel {

using namespace ids;

namespace {

constexpr int kListFontPixels = 11;

// Toolbar and empty-space menu commands, in set-group order.
constexpr int kUpperCommands[kSetGroupCount] = {kCmdChest,   kCmdShoulders, kCmdBack,
                                                kCmdTriceps, kCmdBiceps,    kCmdMisc};
constexpr int kLowerCommands[kSetGroupCount] = {kCmdQuads, kCmdHamstrings, kCmdCalves,
                                                kCmdAbs,   kCmdMisc1,      kCmdMisc2};

// The index is the set group less one: group 3 of the lower body is kCmdCalves at index 2. The
// empty-space menu and OnCommand both rely on this order.
const int* CommandsOf(BodyRegion region) {
    return region == BodyRegion::Upper ? kUpperCommands : kLowerCommands;
}

const QString kDeleteQuestion =
    QStringLiteral("This will delete all exercises for the selected group.  Continue?");

bool AsOne(const Environment& env) {
    // Stored inverted: anything but 1 means upper and lower body count as one workout.
    return env.registry.GetDword(QStringLiteral("AsOne")) != 1;
}

}  // namespace

// Makes no controls. They come later in CreateControls, so methods that can run before then ask
// ControlsMade first.
CStrengthPage::CStrengthPage(Environment& env, IMainWindow& main, QWidget* parent,
                             BodyRegion region)
    : CPage(env, main, parent), region_(region) {
    setFont(TahomaFont(8));
}

void CStrengthPage::CreateControls() {
    const BodyRegion region = region_;
    QPlainTextEdit* notes = MakeNotesEdit(DluRect(2, 16, 72, 29));
    header_ = std::make_unique<CWorkoutHeader>(
        this,
        CWorkoutHeader::Layout{
            .day = DluRect(1, 2, 54, 11),
            .startNow = DluRect(86, 2, 8, 10),
            .start = DluRect(96, 2, 41, 10),
            .endNow = DluRect(86, 12, 8, 10),
            .end = DluRect(96, 12, 41, 10),
            .completed = DluRect(region == BodyRegion::Upper ? 81 : 84, 34, 50, 10),
            .timeLabel = DluRect(79, 24, 18, 8),
            .elapsed = DluRect(99, 23, 38, 11),
        },
        notes, CWorkoutHeader::Fields{day_, start_, end_, elapsed_, completed_, notes_}, filling_);
    // Tab goes from the day to the notes, then through the times to Completed.
    QWidget::setTabOrder(DayPicker(), notes);
    QWidget::setTabOrder(ElapsedPicker(), CompletedBox());
    StartNowButton()->setToolTip(QStringLiteral("Set the start time to now"));
    EndNowButton()->setToolTip(QStringLiteral("Set the end time to now"));

    list_ = new CContextListCtrl(this);
    list_->setObjectName(QStringLiteral("setList"));
    list_->setGeometry(DluRect(2, 44, 135, 96));

    std::vector<CContextListCtrl::MenuItem> emptyMenu;
    // The name is read without a null check, so each of the region's groups must have a body part
    // that FindBodyPart knows.
    for (int g = 1; g <= kSetGroupCount; ++g)
        emptyMenu.push_back({CommandsOf(region)[g - 1],
                             QString::fromLatin1(FindBodyPart(ExerciseTypeOf(region, g))->name)});
    list_->SetEmptyMenu(emptyMenu);
    list_->SetItemMenu({{kCmdDeleteGroup, QStringLiteral("Delete")},
                        {0, QString()},
                        {kCmdEditGroup, QStringLiteral("Edit")}});

    connect(list_, &CContextListCtrl::menuCommand, this, &CStrengthPage::OnCommand);
    connect(DayPicker(), &QDateTimeEdit::dateChanged, this, [this] { OnDayChanged(); });
    // The day about to be left is written before another day can be picked.
    connect(DayPicker(), &CDatePicker::droppedDown, this, [this] {
        if (!IsFilling())
            SaveHeader();
    });
    connect(header_.get(), &CWorkoutHeader::timeChanged, this, &CStrengthPage::OnTimeChanged);
    connect(CompletedBox(), &QAbstractButton::clicked, this, [this] { OnCompletedClicked(); });

    header_->SetFormats();
    notes->setFont(TahomaFontPixels(kListFontPixels));
    list_->setFont(TahomaFontPixels(kListFontPixels));
    list_->SetColumns({{QStringLiteral("Exercise"), 99, Qt::AlignLeft},
                       {QStringLiteral("Rep"), 29, Qt::AlignRight},
                       {QStringLiteral("Wt"), 37, Qt::AlignRight},
                       {QStringLiteral("Rest"), 31, Qt::AlignRight},
                       {QStringLiteral("Int"), 25, Qt::AlignLeft}});
    // Load may have run while there were no controls and then only filled the fields and listed_;
    // these two calls bring that data onto the screen.
    UpdateData(false);
    ShowSets();
}

// Built anew on each call, so that after a change of user the next access already uses that user's
// databases.
StrengthRecords CStrengthPage::Records() const {
    return StrengthRecords(Env().store, Main().User(), region_);
}

// Today and the current time are only starting values; Load replaces the times with those of the
// day's header when it can be read.
void CStrengthPage::OnInitDialog() {
    day_ = Env().clock.Now().date();
    start_ = end_ = WallClock(Env().clock.Now());
    UpdateData(false);
    Refresh();
}

void CStrengthPage::DoDataExchange(DataExchange& dx) {
    // Without controls an exchange does nothing and the fields keep their values.
    if (!ControlsMade())
        return;
    header_->Exchange(dx);
}

// Unlike OnDayChanged this does not call ShareDate, so a day set from outside is not sent round
// again.
void CStrengthPage::SetPageDate(const QDate& date) {
    day_ = date;
    UpdateData(false);
    Refresh();
}

void CStrengthPage::ReloadPage() {
    // Another user: the page's own day, from that user's databases.
    UpdateData(false);
    Refresh();
}

// When the databases or the day's records cannot be made ready, it returns before Load, and the
// list and fields stay as they were.
void CStrengthPage::Refresh() {
    StrengthRecords records = Records();
    if (!records.EnsureDatabases() || !records.EnsureDayRecords(day_, Env().clock.Now())) {
        Env().modal.ShowMessage(records.LastError());
        return;
    }
    Load();
}

// Empties the list and listed_ together before reading, so a failure cannot leave rows on screen
// that listed_ does not know. If only the sets fail to read, the header is already shown and the
// list stays empty.
void CStrengthPage::Load() {
    if (ControlsMade())
        list_->DeleteAllItems();
    listed_ = RecordedSets{};
    StrengthRecords records = Records();
    WorkoutHeader header;
    const RecordOutcome read = records.ReadHeader(day_, Env().clock.Now(), header);
    if (read != RecordOutcome::Done) {
        Report(read, records, QStringLiteral("Error accessing database"));
        return;
    }
    start_ = header.start;
    end_ = header.end;
    elapsed_ = header.elapsed;
    completed_ = header.completed;
    notes_ = header.notes;
    UpdateData(false);

    const RecordOutcome listed = records.ReadRecordedSets(day_, listed_);
    if (listed != RecordOutcome::Done) {
        Report(listed, records, QStringLiteral("Error accessing database"));
        return;
    }
    ShowSets();
}

// Appends one list row for each entry of listed_, in the same order, so the list must be empty
// beforehand. Weights get one decimal: 100 is shown as 100.0.
void CStrengthPage::ShowSets() {
    if (!ControlsMade())
        return;
    for (const RecordedSet& row : listed_.rows) {
        const StrengthSet& s = row.values;
        list_->AddRow({s.exercise, s.reps, QString::asprintf("%.1f", s.weight), s.rest,
                       QString::asprintf("%d", int{s.intensity})});
    }
}

// Says nothing for Done, so callers can pass each outcome without checking it. The text for a
// missing day record comes from the caller.
void CStrengthPage::Report(RecordOutcome outcome, const StrengthRecords& records,
                           const QString& notFound) {
    if (outcome == RecordOutcome::NoDayRecord)
        Env().modal.ShowMessage(notFound);
    else if (outcome == RecordOutcome::StoreFailed)
        Env().modal.ShowMessage(records.LastError());
}

bool CStrengthPage::SaveHeader() {
    // What is written passes through the controls, as the user's own change does.
    EnsureControls();
    UpdateData(true);
    StrengthRecords records = Records();
    const RecordOutcome written =
        records.WriteHeader(day_, {start_, end_, elapsed_, completed_, notes_});
    Report(written, records, QStringLiteral("Database access error"));
    return written == RecordOutcome::Done;
}

void CStrengthPage::OnTimeChanged(TimeChange change) {
    if (IsFilling())
        return;
    // Adjusts the times before SaveHeader reads the controls. The other page gets them only once
    // they are written here.
    header_->ApplyTimeChange(change, Env().clock.Now());
    if (SaveHeader())
        PassHeaderOn();
}

void CStrengthPage::OnCompletedClicked() {
    if (IsFilling())
        return;
    if (SaveHeader())
        PassHeaderOn();
}

// Hands over the times and Completed but not the notes, which stay separate for each region.
void CStrengthPage::PassHeaderOn() {
    if (!AsOne(Env()))
        return;
    if (CStrengthPage* other = OtherPage())
        other->TakeHeader(start_, end_, elapsed_, completed_);
}

void CStrengthPage::TakeHeader(const QDateTime& start, const QDateTime& end, const QTime& elapsed,
                               int completed) {
    start_ = start;
    end_ = end;
    elapsed_ = elapsed;
    completed_ = completed;
    UpdateData(false);
    // Calls SaveHeader alone and not PassHeaderOn, so the values do not travel back to the page
    // they came from.
    SaveHeader();
}

// The cast is not checked: the main window must return a CStrengthPage, or null, for these two
// tabs.
CStrengthPage* CStrengthPage::OtherPage() const {
    // Pages reach each other only through the main window.
    return static_cast<CStrengthPage*>(
        Main().Page(region_ == BodyRegion::Upper ? Tab::LowerBody : Tab::UpperBody));
}

// The picker already shows the new day here, so UpdateData brings it into day_ before Refresh
// loads it. Days set by the code itself are skipped through IsFilling.
void CStrengthPage::OnDayChanged() {
    if (IsFilling())
        return;
    UpdateData(true);
    Refresh();
    Main().ShareDate(region_ == BodyRegion::Upper ? Tab::UpperBody : Tab::LowerBody, day_);
}

void CStrengthPage::OnCommand(int command) {
    if (command == kCmdDeleteGroup) {
        DeleteSelectedGroup();
        return;
    }
    if (command == kCmdEditGroup) {
        EditSelectedGroup();
        return;
    }
    // Looks the number up in this region's table; the position found is the set group. A number
    // that is not in the table does nothing.
    for (int g = 1; g <= kSetGroupCount; ++g) {
        if (CommandsOf(region_)[g - 1] == command) {
            OpenBodyPart(ExerciseTypeOf(region_, g));
            return;
        }
    }
}

void CStrengthPage::OpenBodyPart(int exerciseType) {
    Main().OpenSetGrid(day_, exerciseType);
}

void CStrengthPage::EditSelectedGroup() {
    const int row = SetList()->SelectedRow();
    if (row < 0)
        return;
    // The list counts rows from 0 and GroupOfRow from 1, so the first row asks for GroupOfRow(1).
    // A negative row means nothing is selected.
    OpenBodyPart(ExerciseTypeOf(region_, listed_.GroupOfRow(row + 1)));
}

// Deletes the whole set group that the selected row belongs to, not just that row, and only when
// the question returns 1.
void CStrengthPage::DeleteSelectedGroup() {
    const int row = SetList()->SelectedRow();
    if (row < 0)
        return;
    if (CQuestionDlg::Ask(Env(), kDeleteQuestion, this) != 1)
        return;
    StrengthRecords records = Records();
    const RecordOutcome deleted = records.DeleteSetGroup(day_, listed_.GroupOfRow(row + 1));
    Report(deleted, records, QStringLiteral("Error accessing database"));
    // Runs after a failure too, so the list shows what the database really holds.
    Load();
}

void CStrengthPage::showEvent(QShowEvent* event) {
    CPage::showEvent(event);
    // A spontaneous event comes from the window system, such as restoring a minimized window, and
    // needs no reload. Before initialization day_ is not set yet, and OnInitDialog does its own
    // Refresh.
    if (!event->spontaneous() && Initialized())
        Refresh();
}

void CStrengthPage::hideEvent(QHideEvent* event) {
    CPage::hideEvent(event);
    // Only when the page itself is hidden (another tab, the set grid), not when the window
    // around it goes away.
    if (event->spontaneous() || !Initialized() || !isHidden())
        return;
    // The notes edit loses its focus only after the page is hidden: write the notes first, so
    // that the reload does not drop what was typed.
    if (editingNotes_) {
        // Cleared before saving, so that the focus loss that follows the hiding does not write the
        // notes a second time.
        editingNotes_ = false;
        SaveHeader();
    }
    Refresh();
}

bool CStrengthPage::eventFilter(QObject* watched, QEvent* event) {
    // ControlsMade is asked first because header_ is null until CreateControls has run. The notes
    // are written when their edit loses the focus, whether or not the text changed.
    if (ControlsMade() && watched == header_->NotesEdit()) {
        if (event->type() == QEvent::FocusIn) {
            editingNotes_ = true;
        } else if (event->type() == QEvent::FocusOut && editingNotes_) {
            editingNotes_ = false;
            SaveHeader();
        }
    }
    return CPage::eventFilter(watched, event);
}

}  // namespace zel
