/*
 * Builds the grid of set rows for one body part and moves values between its boxes, the array
 * sets_ and the day's record. OpenFor stores the day and the exercise type, then Prepare opens the
 * database and fills sets_ from the record or from an earlier workout. ExchangeRow carries one row
 * in either direction, and ReadRows and ShowRows rest on it. Save reads the boxes, seeks the day's
 * record again and writes the group; Close then shuts the database and tells the main window.
 * While filling_ is set, changes the code makes to the boxes do not count as the user's picks.
 */
#include "strength/CSetGridDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>

#include "dialogs/IMainWindow.h"
#include "dialogs/PickLists.h"
#include "platform/CCommandBar.h"
#include "platform/CImageButton.h"
#include "platform/CPickCombo.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/FitText.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/NumberExchange.h"
#include "platform/Pictures.h"
#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthPrefill.h"

namespace zel {

namespace {

constexpr int kFirstRowY = 10;
constexpr int kCommandBarY = 268;
constexpr int kCommandBarHeight = 26;
constexpr int kGridFontPixels = 11;

// Columns in dialog units (x, width). The template's rest and intensity columns overlap; these
// keep its order and widths and sit side by side. The twelve rows fit above the command bar, so
// the scroll bar has nothing to scroll and stays hidden: its column goes to the exercise names,
// which are the widest texts of a row.
struct ColumnDlu {
    int x, width;
};
// How far the rows reach below the command bar's top; nothing to scroll when they fit.
constexpr int kRowsOverflow =
    kFirstRowY + CSetGridDlg::kRows * CSetGridDlg::kRowHeight - kCommandBarY;
// With twelve rows the overflow is 10 + 12 * 20 - 268 = -18, so the range is 0 and the 10 units of
// the scroll column go to the exercise names: they run from 9 to 70, and the last column ends at
// 113 + 10 + 16 = 139.
constexpr int kScrollRange = kRowsOverflow > 0 ? kRowsOverflow : 0;
constexpr int kScrollColumnDlu = kScrollRange > 0 ? 0 : 10;
constexpr ColumnDlu kLabelColumn{0, 9};
constexpr ColumnDlu kExerciseColumn{9, 51 + kScrollColumnDlu};
constexpr ColumnDlu kRepsColumn{60 + kScrollColumnDlu, 16};
constexpr ColumnDlu kWeightColumn{76 + kScrollColumnDlu, 15};
constexpr ColumnDlu kUpDownColumn{91 + kScrollColumnDlu, 6};
constexpr ColumnDlu kRestColumn{97 + kScrollColumnDlu, 16};
constexpr ColumnDlu kIntensityColumn{113 + kScrollColumnDlu, 16};

// Both limits count as in range: 0 and 999 pass, 999.5 and -1 do not. NaN fails both comparisons
// and is refused too.
bool WeightInRange(double weight) {
    return weight >= 0.0 && weight <= CSetGridDlg::kMaxWeight;
}

const QColor kCurrentLabelText(255, 0, 0);
const QColor kCurrentLabelBack(255, 214, 55);

// Drop-down arrows narrow enough for a two-digit box.
const QString kComboStyle = QStringLiteral(
    "QComboBox { border: 1px solid #808080; background: white; padding: 0px 0px 0px 1px; }"
    "QComboBox::drop-down { width: 9px; border-left: 1px solid #b0b0b0; }"
    "QComboBox::down-arrow { image: url(:/images/combo_arrow.svg); width: 5px; height: 3px; }");

// Adds the numbers 0 to lastItem, both included, so an item's text equals its index; 20 gives 21
// items and -1 gives an empty list. The combo belongs to parent.
CPickCombo* MakeCombo(QWidget* parent, bool editable, int lastItem, const QFont& font) {
    auto* combo = new CPickCombo(editable, parent);
    combo->setFont(font);
    for (int i = 0; i <= lastItem; ++i)
        combo->addItem(QString::number(i));
    combo->setStyleSheet(kComboStyle);
    return combo;
}

// Only x and width are dialog units. The y position and the row height are pixels, so DluRect gets
// dummy values for them and its y and height are not used.
void Place(QWidget* w, const ColumnDlu& c, int y) {
    const QRect r = DluRect(c.x, 0, c.width, 1);
    w->setGeometry(r.x(), y, r.width(), CSetGridDlg::kRowHeight);
}

}  // namespace

// Creates the controls once; OpenFor reuses them for each body part and day. LayoutRows and
// SetCurrentRow come last because they touch the labels, the boxes, the bars and the scroll bar,
// which must all exist by then.
CSetGridDlg::CSetGridDlg(Environment& env, IMainWindow& main, QWidget* parent)
    : CDialogBase(env, parent), main_(main), db_(std::make_unique<StoreDatabase>(env.store)) {
    setObjectName(QStringLiteral("CSetGridDlg"));
    // Plain widget flags make the dialog a child inside its parent instead of a window of its own.
    setWindowFlags(Qt::Widget);
    setAutoFillBackground(true);
    setFont(TahomaFont(8));
    // Black on white for every control but the current row's label.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);

    const QFont gridFont = TahomaFontPixels(kGridFontPixels);
    for (int r = 1; r <= kRows; ++r) {
        Row& row = rows_[r - 1];
        row.label = new QLabel(QString::number(r), this);
        row.label->setAlignment(Qt::AlignCenter);
        // Without this the background colour that SetCurrentRow puts into the label's palette
        // would not be painted.
        row.label->setAutoFillBackground(true);

        // The list starts empty because the names depend on the body part; FillExerciseBoxes fills
        // it on each opening.
        row.exercise = MakeCombo(this, true, -1, gridFont);
        row.exercise->setObjectName(QStringLiteral("exercise%1").arg(r));
        // The focus can land on the combo or on the line edit inside it, so eventFilter has to
        // watch both to know the current row.
        row.exercise->installEventFilter(this);
        row.exercise->lineEdit()->installEventFilter(this);
        connect(row.exercise, &QComboBox::editTextChanged, this,
                [edit = row.exercise->lineEdit(), gridFont] { FitText(edit, gridFont); });

        row.reps = MakeCombo(this, true, 20, gridFont);
        // What a screen reader, and a person, call each box of the row.
        row.exercise->setAccessibleName(QStringLiteral("Exercise %1").arg(r));
        row.reps->setAccessibleName(QStringLiteral("Reps %1").arg(r));

        row.weight = new QLineEdit(this);
        row.weight->setObjectName(QStringLiteral("weight%1").arg(r));
        row.weight->setAccessibleName(QStringLiteral("Weight %1").arg(r));
        row.weight->setFont(gridFont);
        row.weight->setAlignment(Qt::AlignRight);
        row.weight->setTextMargins(0, 0, 0, 0);
        row.upDown = new CUpDownCtrl(this);
        row.upDown->SetBuddy(row.weight);
        row.upDown->SetRange(0, kMaxWeight);

        row.rest = MakeCombo(this, true, 10, gridFont);
        row.rest->setAccessibleName(QStringLiteral("Rest %1").arg(r));
        // Not editable, so the value is the index of the chosen item, 0 to 10, which is also the
        // number shown.
        row.intensity = MakeCombo(this, false, 10, gridFont);
        row.intensity->setAccessibleName(QStringLiteral("Intensity %1").arg(r));
    }
    // Only a pick in row 1 pulls an earlier workout; picks in the other rows change nothing but
    // their own box.
    connect(rows_[0].exercise, &CPickCombo::picked, this, &CSetGridDlg::PullByExercise);

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("gridScroll"));
    // From the top of the grid down to its command bar.
    const QRect scrollColumn = DluRect(129, 0, 8, 1);
    scroll_->setGeometry(scrollColumn.x(), 0, scrollColumn.width(), kCommandBarY);
    scroll_->setRange(0, kScrollRange);
    scroll_->setVisible(kScrollRange > 0);
    scroll_->setPageStep(10);
    scroll_->setSingleStep(kRowHeight);
    connect(scroll_, &QAbstractSlider::actionTriggered, this, &CSetGridDlg::OnScrollAction);
    // Connected after the range is set: LayoutRows raises topBar_ and commandBar_, which are
    // created further down, so the value must not change before they exist.
    connect(scroll_, &QAbstractSlider::valueChanged, this, [this](int value) {
        scrollPos_ = value;
        LayoutRows();
        update();
    });

    // A picture across the top; tapping it does nothing.
    topBar_ = new CImageButton(QStringLiteral("grid_topbar"), QStringLiteral("grid_topbar"), this);
    // The picture spans the rows: up to the scroll bar at 129 when there is one, otherwise up to
    // 139, where the widened last column ends.
    topBar_->setGeometry(DluRect(0, 0, kScrollRange > 0 ? 129 : 139, 6));
    topBar_->setFocusPolicy(Qt::NoFocus);

    clearMenu_ = new QMenu(this);
    const std::pair<int, const char*> clearItems[] = {
        {kCmdClearAll, "All Rows"},
        {kCmdClearCurrent, "Current Row"},
        {kCmdClearBelow, "Current Row and all below it"}};
    for (const auto& [command, text] : clearItems) {
        QAction* action = clearMenu_->addAction(QString::fromLatin1(text));
        action->setData(command);
        // The command is copied into c because a structured binding cannot be captured directly
        // before C++20. The copy also outlives the loop.
        connect(action, &QAction::triggered, this, [this, c = command] { OnCommand(c); });
    }
    commandBar_ = new CCommandBar(this);
    commandBar_->setObjectName(QStringLiteral("gridCommandBar"));
    commandBar_->setGeometry(0, kCommandBarY, 240, kCommandBarHeight);
    commandBar_->InsertMenuBar(QStringLiteral("Clear..."), clearMenu_);
    commandBar_->AddSeparator(6);
    commandBar_->AddButton(kCmdEditList,
                           PictureIcon(QStringLiteral("grid_editlist"), QSize(16, 16)),
                           QStringLiteral("Edit the exercise list"));
    commandBar_->AddButton(kCmdCancel, PictureIcon(QStringLiteral("grid_cancel"), QSize(16, 16)),
                           QStringLiteral("Cancel"));
    commandBar_->AddButton(kCmdSave, PictureIcon(QStringLiteral("grid_save"), QSize(16, 16)),
                           QStringLiteral("Save"));
    connect(commandBar_, &CCommandBar::commandTriggered, this, &CSetGridDlg::OnCommand);

    LayoutRows();
    SetCurrentRow(1);
}

// Defined here and not in the header because unique_ptr needs the complete StoreDatabase to delete
// it, and the header only declares that class.
CSetGridDlg::~CSetGridDlg() = default;

bool CSetGridDlg::DatabaseOpen() const {
    return db_->IsOpen();
}

// The day and the type must be stored before Prepare runs, since it takes both from the fields. A
// type without a body part gets the plain title.
void CSetGridDlg::OpenFor(const QDate& day, int exerciseType) {
    InitDialog();
    day_ = day;
    exerciseType_ = exerciseType;
    const BodyPart* part = FindBodyPart(exerciseType_);
    setWindowTitle(part ? QString::fromLatin1(part->name) + QStringLiteral(" - Zelmora")
                        : QStringLiteral("Zelmora"));
    Prepare();
}

// Empties the rows before touching the database, so an early return leaves blank rows and not
// those of the body part shown before.
void CSetGridDlg::Prepare() {
    ClearRows(1);
    scroll_->setRange(0, kScrollRange);
    scroll_->setPageStep(10);
    scroll_->setValue(0);
    // setValue sends no signal when the value is already 0, so the position and the layout are
    // reset here by hand as well.
    scrollPos_ = 0;
    LayoutRows();
    SetCurrentRow(1);

    const BodyPart* part = FindBodyPart(exerciseType_);
    if (!part) {
        Env().modal.ShowMessage(QStringLiteral("Error finding exercise type"));
        group_ = 1;  // the database name stays what it was
    } else {
        group_ = part->group;
        // The list goes in before ShowRows writes the texts, so each text lands in a box that
        // already has its choices.
        FillExerciseBoxes(ListNameForCategory(exerciseType_));
        const StrengthRecords records(Env().store, main_.User(), part->region);
        dbName_ = records.DatabaseOfGroup(group_);
    }

    // The grid can be opened again without a Save or Cancel in between, so a database still open
    // from the last time is closed first.
    db_->Close();
    // The seek runs only when the opening succeeded; either failure ends in the same message and
    // leaves the rows empty.
    if (!db_->Open(dbName_, PropKind::FileTime, kDayKeyIdent) ||
        SeekDayRecord(*db_, day_) != RecordOutcome::Done) {
        Env().modal.ShowMessage(QStringLiteral("Error accessing database"));
        return;
    }
    StoreRecord record;
    if (!db_->ReadCurrent(record)) {
        Env().modal.ShowMessage(QStringLiteral("Error accessing database"));
        return;
    }
    // Sets already recorded for the day win. Only a day without this group is filled from an
    // earlier workout, and those values stay in sets_ and the boxes until Save writes them.
    if (HasBodyPart(record, group_))
        ReadSetGroup(record, group_, sets_);
    else
        PullLast(*db_, day_, group_, PrefillSettings::Read(Env().registry), sets_);
    ShowRows(1, kRows);
}

void CSetGridDlg::DoDataExchange(DataExchange& dx) {
    for (int r = 1; r <= kRows; ++r)
        ExchangeRow(dx, r);
}

// Works in both directions, as dx says; r counts from 1. The weight passes through a local copy so
// that a value out of range never reaches the set: with 1200 typed, the exchange fails and
// set.weight keeps what it had.
void CSetGridDlg::ExchangeRow(DataExchange& dx, int r) {
    const Row& row = rows_[r - 1];
    StrengthSet& set = sets_[r - 1];
    DdxText(dx, row.exercise, set.exercise);
    DdxText(dx, row.reps, set.reps);
    double weight = set.weight;
    DdxDouble(dx, row.weight, weight);
    if (dx.SaveAndValidate() && !WeightInRange(weight))
        dx.Fail();
    else
        set.weight = weight;
    DdxText(dx, row.rest, set.rest);
    // The exchange works on an int while the set holds 16 unsigned bits. An empty selection is -1
    // and is stored as 0 instead of wrapping round to 65535.
    int intensity = set.intensity;
    DdxCurSel(dx, row.intensity, intensity);
    if (dx.SaveAndValidate())
        set.intensity = static_cast<std::uint16_t>(intensity < 0 ? 0 : intensity);
}

// UpdateData tells only that some row failed. The loop then parses the weights again, from row 1
// down, to find the first one that does not read, and stops there so that the caret goes to that
// box. The message comes after the focus is set.
bool CSetGridDlg::ReadRows() {
    if (UpdateData(true))
        return true;
    for (const Row& row : rows_) {
        double weight = 0.0;
        if (!ParseNumber(row.weight->text(), &weight) || !WeightInRange(weight)) {
            row.weight->setFocus(Qt::OtherFocusReason);
            row.weight->selectAll();
            break;
        }
    }
    Env().modal.ShowMessage(kEnterNumberMessage);
    return false;
}

// Exchanges the given rows only, where UpdateData(false) would overwrite all twelve boxes from
// sets_. The guard marks the grid as filling, so that PullByExercise ignores any pick signal this
// sets off.
void CSetGridDlg::ShowRows(int first, int last) {
    DataExchange dx(false);
    FillingGuard guard(filling_);
    for (int r = first; r <= last; ++r) {
        ExchangeRow(dx, r);
        // Long names show their beginning.
        rows_[r - 1].exercise->lineEdit()->setCursorPosition(0);
    }
}

void CSetGridDlg::ClearRows(int first) {
    ClearRows(first, kRows);
}

// Both ends are included. ClearRows(5) clears rows 5 to 12, ClearRows(5, 5) row 5 alone.
void CSetGridDlg::ClearRows(int first, int last) {
    for (int r = first; r <= last; ++r)
        sets_[r - 1] = StrengthSet{};
    // Only the cleared rows are shown again: every other box keeps what the user typed.
    ShowRows(first, last);
}

// Gives all exercise boxes the same list in one call. Filling can change the texts, so it runs
// under the guard, and the caret returns to the start to show the beginning of long names.
void CSetGridDlg::FillExerciseBoxes(const QString& listName) {
    std::vector<QComboBox*> boxes;
    for (const Row& row : rows_)
        boxes.push_back(row.exercise);
    FillingGuard guard(filling_);
    FillPickList(Env(), listName, boxes);
    for (QComboBox* box : boxes)
        box->lineEdit()->setCursorPosition(0);
}

// Takes the numbers of both the "Clear..." menu and the toolbar buttons; a number it does not know
// is ignored.
void CSetGridDlg::OnCommand(int command) {
    switch (command) {
        case kCmdClearAll:
        case kCmdClearCurrent:
        case kCmdClearBelow:
            // Read first, so the rows left alone keep their values; a box that does not read
            // keeps its text, and Save will say so.
            UpdateData(true);
            // With row 4 current, the three choices clear rows 1 to 12, row 4 alone, and rows 4 to
            // 12.
            if (command == kCmdClearAll)
                ClearRows(1);
            else if (command == kCmdClearCurrent)
                ClearRows(currentRow_, currentRow_);
            else
                ClearRows(currentRow_);
            return;
        case kCmdEditList:
            EditExerciseList();
            return;
        case kCmdCancel:
            Cancel();
            return;
        case kCmdSave:
            Save();
            return;
        default:
            return;
    }
}

// Fills the boxes again once the editor returns, so that changes to the list can be picked at
// once. A type without a list has nothing to edit and ends in the message.
void CSetGridDlg::EditExerciseList() {
    const QString listName = ListNameForCategory(exerciseType_);
    if (listName.isEmpty()) {
        Env().modal.ShowMessage(QStringLiteral("Error finding exercise type"));
        return;
    }
    EditList(Env(), listName, this);
    FillExerciseBoxes(listName);
}

void CSetGridDlg::Save() {
    // A weight that is not a number stops here: nothing is written that was not read.
    if (!ReadRows())
        return;
    // The day is sought again because the database was also handed to the pull functions since it
    // was opened; WriteCurrent must land on the record of day_.
    const RecordOutcome found = SeekDayRecord(*db_, day_);
    if (found == RecordOutcome::NoDayRecord) {
        Env().modal.ShowMessage(QStringLiteral("Record not found"));
        // With no record to write to, the grid closes unsaved and the entries are dropped. A store
        // failure, handled below, keeps it open instead.
        Close(false);
        return;
    }
    // The record starts empty and receives this group's sets alone, all twelve of them, so cleared
    // rows are written as empty sets.
    StoreRecord record;
    AddSetGroup(record, group_, sets_);
    // After a failed seek the write is not tried. Both failures share the message, which takes the
    // database's own error text first and the store's when that is empty.
    if (found == RecordOutcome::StoreFailed || !db_->WriteCurrent(record)) {
        // The store refused: the grid stays open with the user's entries.
        Env().modal.ShowMessage(db_->LastError().isEmpty() ? Env().store.LastError()
                                                           : db_->LastError());
        return;
    }
    Close(true);
}

void CSetGridDlg::Cancel() {
    Close(false);
}

// The database is closed before the main window hears of it, so the grid no longer holds it open
// when the main window reacts.
void CSetGridDlg::Close(bool saved) {
    db_->Close();
    main_.SetGridClosed(exerciseType_, saved);
}

// Runs when an item is picked in row 1. It stops early while the code fills the boxes, when the
// setting pullWt is off, and when the same name is picked again.
void CSetGridDlg::PullByExercise(int index) {
    if (IsFilling())
        return;
    const PrefillSettings settings = PrefillSettings::Read(Env().registry);
    if (!settings.pullWt)
        return;
    const QString name = rows_[0].exercise->itemText(index);
    // Picking the item row 1 showed is no change of the selection: what the user typed into
    // the rows stays.
    if (name == rows_[0].exercise->ShownBeforePick())
        return;
    // The typed values must be in sets_ before the pull, because ShowRows afterwards rewrites
    // every box from sets_. A weight that does not read stops the pull.
    if (!ReadRows())
        return;
    // The zel:: is needed: inside the class the plain name finds this method, which hides the free
    // function.
    switch (zel::PullByExercise(*db_, day_, group_, name, settings, sets_)) {
        case PrefillOutcome::NoDayRecord:
            Env().modal.ShowMessage(QStringLiteral("Error accessing database"));
            return;
        case PrefillOutcome::Copied:
        case PrefillOutcome::FilledIn:
            ShowRows(1, kRows);
            return;
        case PrefillOutcome::Unchanged:
            return;
    }
}

// Colours all twelve labels anew, so the row that was current before loses its mark without being
// remembered.
void CSetGridDlg::SetCurrentRow(int row) {
    currentRow_ = row;
    for (int r = 1; r <= kRows; ++r) {
        QLabel* label = rows_[r - 1].label;
        QPalette pal = label->palette();
        const bool current = r == currentRow_;
        pal.setColor(QPalette::WindowText, current ? kCurrentLabelText : QColor(Qt::black));
        pal.setColor(QPalette::Window, current ? kCurrentLabelBack : QColor(Qt::white));
        label->setPalette(pal);
        label->update();
    }
}

void CSetGridDlg::LayoutRows() {
    for (int r = 1; r <= kRows; ++r) {
        const Row& row = rows_[r - 1];
        // Unscrolled, row 1 starts at 10 and row 12 at 10 + 20 * 11 = 230, ending at 250, above
        // the command bar at 268.
        const int y = (kFirstRowY - scrollPos_) + kRowHeight * (r - 1);
        Place(row.label, kLabelColumn, y);
        Place(row.exercise, kExerciseColumn, y);
        Place(row.reps, kRepsColumn, y);
        Place(row.weight, kWeightColumn, y);
        Place(row.upDown, kUpDownColumn, y);
        Place(row.rest, kRestColumn, y);
        Place(row.intensity, kIntensityColumn, y);
    }
    // Rows scrolled up pass under the top bar; the command bar stays over everything.
    topBar_->raise();
    scroll_->raise();
    commandBar_->raise();
}

// Qt sends this signal after it has moved the slider position but before the value follows, so a
// position set here replaces the normal page step. Single steps and dragging keep Qt's own
// position.
void CSetGridDlg::OnScrollAction(int action) {
    // A page goes all the way, to the top or the bottom.
    switch (action) {
        case QAbstractSlider::SliderPageStepSub:
        case QAbstractSlider::SliderToMinimum:
            scroll_->setSliderPosition(0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
        case QAbstractSlider::SliderToMaximum:
            scroll_->setSliderPosition(kScrollRange);
            break;
        default:
            break;
    }
}

void CSetGridDlg::wheelEvent(QWheelEvent* event) {
    // A wheel over the rows (and over a box without the focus) scrolls the grid.
    QApplication::sendEvent(scroll_, event);
}

void CSetGridDlg::keyPressEvent(QKeyEvent* event) {
    // The grid has no default button for the dialog's own handling of Enter to press.
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        PressOk();
        return;
    }
    CDialogBase::keyPressEvent(event);
}

// Only watches: the event is passed on to the base class in each case. The focus in an exercise
// box makes its row current; the other boxes of a row are not watched, so "Current Row" stays the
// row whose exercise box last had the focus.
bool CSetGridDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (int r = 1; r <= kRows; ++r) {
            QComboBox* box = rows_[r - 1].exercise;
            if (watched == box || watched == box->lineEdit()) {
                if (r != currentRow_)
                    SetCurrentRow(r);
                break;
            }
        }
    }
    return CDialogBase::eventFilter(watched, event);
}

}  // namespace zel
