/*
 * Shows and edits one day of a user's food log: measurements, ratings, notes and meals.
 * LoadTheDay() prepares the database and a missing day record, then ReadTheDay() copies the day
 * into shown_, listedMeals_ and counts_, and ShowValues() and ShowMeals() put these on the
 * controls. In the other direction, a change by the user leads to SaveMeasurements(), which checks
 * and writes all the measurements together. Filling the controls raises some of the same signals,
 * so it runs under filling_, which the handlers test. After a meal dialog or a deletion the day is
 * read again.
 */
#include "daily/CFoodLogPage.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <cmath>

#include "daily/CAddMealDlg.h"
#include "dialogs/IMainWindow.h"
#include "platform/CContextListCtrl.h"
#include "platform/CDatePicker.h"
#include "platform/CPickCombo.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DateTimeExchange.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/NumberExchange.h"
#include "platform/ResourceIds.h"
#include "store/Clock.h"

namespace zel {

using namespace ids;

namespace {

constexpr int kSmallFontPixels = 11;
constexpr int kUpDownWidth = 9;   // pixels, at the field's right edge
constexpr int kRatingItems = 11;  // "0" .. "10"

const QString kMsgAddItems = QStringLiteral("Error accessing food database on Add Items");
const QString kMsgItemEdit = QStringLiteral("Error accessing food database on item Edit");

// One edit field with its label. A null label makes none: the diastolic field shares the label of
// the systolic one. With digitsOnly the field refuses other keys; without it any text can be typed
// and is checked only in SaveMeasurements().
struct FieldPlace {
    Measure measure;
    const char* label;
    int lx, ly, lw, lh;  // label
    int x, y, w, h;      // field
    bool digitsOnly;
};
// Positions in dialog units. Label sizes reach to the field; the narrow ones wrap.
constexpr FieldPlace kFields[] = {
    {Measure::Weight, "Weight:", 54, 4, 21, 8, 75, 1, 19, 12, true},
    {Measure::Water, "Water (cups):", 101, 0, 17, 14, 118, 0, 19, 12, true},
    {Measure::BodyFat, "%Body Fat:", 95, 14, 20, 14, 115, 14, 22, 12, false},
    {Measure::Sleep, "Sleep:", 0, 17, 19, 8, 19, 16, 24, 12, false},
    {Measure::Systolic, "BP sys/dia:", 1, 28, 18, 14, 19, 30, 19, 12, false},
    {Measure::Diastolic, nullptr, 0, 0, 0, 0, 41, 30, 19, 12, false},
    {Measure::RestingHeartRate, "Rest HR:", 61, 28, 14, 14, 75, 30, 19, 12, false},
    {Measure::Chest, "Chest:", 0, 46, 19, 8, 19, 43, 26, 12, false},
    {Measure::Biceps, "Biceps:", 46, 45, 19, 8, 65, 43, 25, 12, false},
    {Measure::Waist, "Waist:", 92, 44, 19, 8, 111, 41, 26, 12, false},
    {Measure::Quads, "Quads:", 91, 57, 20, 8, 111, 54, 26, 12, false},
    {Measure::Calves, "Calves:", 91, 70, 20, 8, 111, 67, 26, 12, false},
};

// A null font leaves the label with the font it takes from its parent.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& rect, const QFont* font) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (font)
        label->setFont(*font);
    return label;
}

// The two rating lists, "0" .. "10".
CPickCombo* MakeRatingList(QWidget* parent, const QString& name, const QRect& rect,
                           const QFont& font) {
    auto* combo = new CPickCombo(false, parent);
    combo->setObjectName(name);
    for (int i = 0; i < kRatingItems; ++i)
        combo->addItem(QString::number(i));
    combo->setFont(font);
    // The template's height is that of the dropped-down list.
    combo->setGeometry(rect.x(), rect.y(), rect.width(), DluToPixelsY(12));
    // One row is taken as 8 dialog units high, so a template height of 83 gives about ten rows; at
    // least one is always visible.
    combo->setMaxVisibleItems(std::max(1, rect.height() / DluToPixelsY(8)));
    return combo;
}

// The limits are written with the measure's own number of decimals, so the message shows them in
// the form the field expects.
QString RangeMessage(const MeasureInfo& info) {
    QString label = QString::fromLatin1(info.label);
    if (info.decimals == 0)
        return QStringLiteral("Please enter an integer between %1 and %2 for %3.")
            .arg(info.lower)
            .arg(info.upper)
            .arg(label);
    return QStringLiteral("Please enter a number between %1 and %2 for %3.")
        .arg(info.lower, 0, 'f', info.decimals)
        .arg(info.upper, 0, 'f', info.decimals)
        .arg(label);
}

// A measure without decimals is rounded to a whole number, 181.6 to 182, because
// SaveMeasurements() would refuse the fraction when it reads the field back.
QString ShownNumber(const MeasureInfo& info, double v) {
    return info.decimals == 0 ? QString::number(std::lround(v)) : FormatNumber(v);
}

}  // namespace

// No controls are made here. The page can load a day before CreateControls() has run, which is why
// the loading and showing methods test ControlsMade().
CFoodLogPage::CFoodLogPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CFoodLogPage"));
    setFont(TahomaFont(8));
}

void CFoodLogPage::CreateControls() {
    const QFont small = TahomaFontPixels(kSmallFontPixels);

    dayPicker_ = new CDatePicker(this);
    dayPicker_->setObjectName(QStringLiteral("dayPicker"));
    dayPicker_->setAccessibleName(QStringLiteral("Date"));
    dayPicker_->setGeometry(DluRect(1, 1, 53, 12));

    for (const FieldPlace& f : kFields) {
        if (f.label)
            MakeLabel(this, QString::fromLatin1(f.label), DluRect(f.lx, f.ly, f.lw, f.lh), &small);
        const QRect r = DluRect(f.x, f.y, f.w, f.h);
        auto* edit = new QLineEdit(this);
        const MeasureInfo& info = InfoOf(f.measure);
        edit->setObjectName(QString::fromLatin1(info.label));
        edit->setAccessibleName(QString::fromLatin1(info.label));
        edit->setFont(small);
        edit->setTextMargins(0, 0, 0, 0);
        // The field gives up its last 9 pixels to the arrows. With x 100 and width 40 it covers
        // 100 to 130 and the arrows start at 139 - 9 + 1 = 131, since QRect::right() is the last
        // pixel inside.
        edit->setGeometry(r.x(), r.y(), r.width() - kUpDownWidth, r.height());
        if (f.digitsOnly) {
            // The pattern also matches an empty text, so the field can be cleared before a new
            // number is typed.
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
            // A key the field refuses (the dot of "181.6") is said at once; the digits stay.
            connect(edit, &QLineEdit::inputRejected, this, [this, &info] {
                if (!IsFilling())
                    Env().modal.ShowMessage(RangeMessage(info));
            });
        }
        auto* upDown = new CUpDownCtrl(this);
        upDown->setGeometry(r.right() - kUpDownWidth + 1, r.y(), kUpDownWidth, r.height());
        // These are only the limits of the arrows; a typed number is held to the measure's own
        // range when it is saved. Body fat counts in tenths, so its arrows end at 99.9.
        upDown->SetRange(0, 999);
        upDown->SetBuddy(edit);
        fields_[static_cast<int>(f.measure)] = edit;
        upDowns_[static_cast<int>(f.measure)] = upDown;
        // Connected for each field, so every keystroke that changes a text saves the whole set of
        // measurements.
        connect(edit, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    }
    // Body fat's arrows count tenths of a percent: their buddy is a hidden box holding the
    // tenths, and each step puts position x 0.1 into the field.
    bodyFatTenths_ = new QLineEdit(this);
    bodyFatTenths_->hide();
    upDowns_[static_cast<int>(Measure::BodyFat)]->SetBuddy(bodyFatTenths_);
    // Keeps the arrows' position in step with typing: 18.5 in the field puts 185 into the hidden
    // box. A text that is not a number leaves the last position standing.
    connect(fields_[static_cast<int>(Measure::BodyFat)], &QLineEdit::textChanged, this,
            [this](const QString& text) {
                double v = 0;
                if (ParseNumber(text, &v))
                    bodyFatTenths_->setText(QString::number(std::lround(v * 10)));
            });
    connect(upDowns_[static_cast<int>(Measure::BodyFat)], &CUpDownCtrl::stepped, this,
            [this](int pos) {
                // Position 186 becomes 18.6. Setting the text raises textChanged, so the step is
                // saved like typed input.
                fields_[static_cast<int>(Measure::BodyFat)]->setText(FormatNumber(pos * 0.1));
            });

    auto* slash = new QLabel(QStringLiteral("/"), this);
    slash->setGeometry(DluRect(38, 31, 3, 8));

    MakeLabel(this, QStringLiteral("Sleep Quality:"), DluRect(43, 14, 32, 14), &small);
    sleepQuality_ =
        MakeRatingList(this, QStringLiteral("sleepQuality"), DluRect(75, 14, 19, 71), small);
    MakeLabel(this, QStringLiteral("Overall Feeling:"), DluRect(97, 28, 21, 14), &small);
    feeling_ = MakeRatingList(this, QStringLiteral("feeling"), DluRect(118, 28, 19, 83), small);
    // Written on every change the user makes, by the drop-down or by the keys (a wheel reaches
    // the list only while it has the focus).
    for (CPickCombo* list : {sleepQuality_, feeling_})
        connect(list, &QComboBox::activated, this, [this] {
            if (!IsFilling())
                SaveMeasurements();
        });
    // The lists drop down over the fields below them.
    sleepQuality_->raise();
    feeling_->raise();

    notesEdit_ = MakeNotesEdit(DluRect(0, 56, 82, 23));
    notesEdit_->setFont(small);
    connect(notesEdit_, &QPlainTextEdit::textChanged, this, [this] { OnFieldChanged(); });

    list_ = new CContextListCtrl(this);
    list_->setObjectName(QStringLiteral("mealList"));
    list_->setGeometry(DluRect(1, 79, 136, 53));
    list_->setFont(small);
    list_->SetItemMenu({{kCmdDeleteMeal, QStringLiteral("Delete")},
                        {kCmdEditMeal, QStringLiteral("Edit")},
                        {0, QString()},
                        {kCmdAddMeal, QStringLiteral("Add Meal")}});
    // Without a row under the menu there is nothing to delete or edit, so only adding is offered.
    list_->SetEmptyMenu({{kCmdAddMeal, QStringLiteral("Add Meal")}});
    connect(list_, &CContextListCtrl::menuCommand, this, &CFoodLogPage::OnCommand);

    const char* counterLabels[] = {"Pro:", "Carb:", "Veg:"};
    const int labelX[] = {2, 44, 90};
    const int counterX[] = {18, 66, 112};
    for (int i = 0; i < 3; ++i) {
        MakeLabel(this, QString::fromLatin1(counterLabels[i]), DluRect(labelX[i], 132, 16, 10),
                  nullptr);
        counters_[i] = new QLabel(QStringLiteral("0"), this);
        counters_[i]->setObjectName(QStringLiteral("counter%1").arg(i));
        counters_[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        counters_[i]->setGeometry(DluRect(counterX[i], 132, 19, 12));
    }

    connect(dayPicker_, &QDateTimeEdit::dateChanged, this, [this] { OnDayChanged(); });

    list_->SetColumns({{QStringLiteral("Time"), 36, Qt::AlignLeft},
                       {QStringLiteral("Protein"), 47, Qt::AlignLeft},
                       {QStringLiteral("Carb"), 47, Qt::AlignLeft},
                       {QStringLiteral("Veg"), 46, Qt::AlignLeft},
                       {QStringLiteral("Other"), 46, Qt::AlignLeft}});
    dayPicker_->setDisplayFormat(QStringLiteral("M/d/yy"));
    // A day read before the controls existed is held only in the members, so it is put on the
    // screen now.
    ShowValues();
    ShowMeals();
}

// Made anew for each operation, so a change of user takes effect at the next call. Messages belong
// to the object that did the work, so ShowMessages() must be given that same object.
FoodRecords CFoodLogPage::Records() const {
    return FoodRecords(Env().store, Main().User());
}

void CFoodLogPage::OnInitDialog() {
    day_ = Env().clock.Now().date();
    // The picker must show day_ before LoadTheDay() runs, because that reads the date back from
    // the picker and would otherwise replace today with the picker's old date.
    ShowValues();
    LoadTheDay();
}

// Hours 0 and 12 are both shown as 12: where the locale's texts are AM and PM, 0:30 gives 12:30A
// and 13:05 gives 1:05P.
QString CFoodLogPage::MealTimeText(const QTime& time) {
    const int h = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const bool morning = time.hour() < 12;
    // The first letter of the locale's AM or PM text; A or P where it has none.
    const QString designator = morning ? QLocale().amText() : QLocale().pmText();
    const QString letter = designator.isEmpty()
                               ? QString(morning ? QLatin1Char('A') : QLatin1Char('P'))
                               : designator.left(1);
    return QStringLiteral("%1:%2%3").arg(h).arg(time.minute(), 2, 10, QLatin1Char('0')).arg(letter);
}

void CFoodLogPage::ShowMessages(const FoodRecords& records) {
    for (const QString& message : records.Messages())
        Env().modal.ShowMessage(message);
}

// Takes a date set from outside the page. It is not shared again: ShowValues() changes the picker
// under the filling guard, so OnDayChanged() returns at once.
void CFoodLogPage::SetPageDate(const QDate& date) {
    day_ = date;
    ShowValues();
    LoadTheDay();
}

void CFoodLogPage::ReloadPage() {
    // Another user: the page's own day, from that user's database.
    SetPageDate(day_);
}

void CFoodLogPage::LoadTheDay() {
    FoodRecords records = Records();
    if (!records.EnsureDatabase()) {
        ShowMessages(records);
        return;
    }
    if (ControlsMade()) {
        DataExchange dx(true);
        // The picker is the source here: after the user changes its date, this is the step that
        // brings the new day into day_.
        DdxDateTime(dx, dayPicker_, day_);
    }
    const FoodOutcome found = records.HasDayRecord(day_);
    if (found == FoodOutcome::NoDayRecord) {
        shown_.measurements.notes = kNotesPlaceholder;
        records.CreateDayRecord(day_);
    }
    // Shown before the day is read, because ReadTheDay() works with a FoodRecords of its own and
    // does not know these messages.
    ShowMessages(records);
    ReadTheDay();
}

void CFoodLogPage::ReadTheDay() {
    // The list is emptied before the read, so a failed read leaves no meals on the screen, and
    // ShowMeals(), which only appends rows, does not repeat the old ones.
    listedMeals_.clear();
    if (ControlsMade())
        list_->DeleteAllItems();
    FoodRecords records = Records();
    FoodDay day;
    const FoodOutcome read = records.ReadDay(day_, day);
    if (read == FoodOutcome::NoDayRecord || read == FoodOutcome::NoDatabase) {
        Env().modal.ShowMessage(kMsgAddItems);
        return;
    }
    if (read != FoodOutcome::Done) {
        ShowMessages(records);
        return;
    }
    shown_ = day;
    listedMeals_ = day.meals;
    // A failed read leaves the counts as they were.
    counts_ = {0, 0, 0};
    // Each count is the number of meals that have such an item, not of different items: three
    // meals, two of them with a protein, give 2.
    for (const Meal& meal : listedMeals_) {
        counts_[0] += meal.protein.isEmpty() ? 0 : 1;
        counts_[1] += meal.carbohydrate.isEmpty() ? 0 : 1;
        counts_[2] += meal.vegetable.isEmpty() ? 0 : 1;
    }
    ShowValues();
    ShowMeals();
}

void CFoodLogPage::ShowValues() {
    if (!ControlsMade())
        return;
    // Without the guard each setText() below would start a save while other fields still hold the
    // previous day's values, and these would be written to the new day.
    FillingGuard guard(filling_);
    {
        DataExchange dx(false);
        DdxDateTime(dx, dayPicker_, day_);
    }
    const DayMeasurements& m = shown_.measurements;
    for (const MeasureInfo& info : kMeasures) {
        // A measure without an edit field is passed over; the two ratings go to their lists below.
        if (QLineEdit* edit = fields_[static_cast<int>(info.measure)]) {
            const QString text = ShownNumber(info, m[info.measure]);
            // An equal text is not set again, since setText() would move the cursor to the end.
            if (edit->text() != text)
                edit->setText(text);
        }
    }
    // Set directly, because the body fat field signals a change only when its text was different.
    bodyFatTenths_->setText(QString::number(std::lround(m[Measure::BodyFat] * 10)));
    // The lists hold 0 to 10 in order, so a rating is also its index.
    sleepQuality_->setCurrentIndex(static_cast<int>(m[Measure::SleepQuality]));
    feeling_->setCurrentIndex(static_cast<int>(m[Measure::Feeling]));
    if (notesEdit_->toPlainText() != m.notes)
        notesEdit_->setPlainText(m.notes);
}

void CFoodLogPage::ShowMeals() {
    if (!ControlsMade())
        return;
    for (const Meal& meal : listedMeals_)
        list_->AddRow(
            {MealTimeText(meal.time), meal.protein, meal.carbohydrate, meal.vegetable, meal.other});
    for (int i = 0; i < 3; ++i)
        counters_[i]->setText(QString::number(counts_[i]));
}

// Reads the controls into a fresh set and writes it only if each field passes. The first field
// that is not a number, has a fraction where none is allowed or lies out of range is named in a
// message; then nothing is stored and the result is false.
bool CFoodLogPage::SaveMeasurements() {
    EnsureControls();
    DayMeasurements m;
    for (const MeasureInfo& info : kMeasures) {
        if (QLineEdit* edit = fields_[static_cast<int>(info.measure)]) {
            double v = 0;
            const bool number = ParseNumber(edit->text(), &v);
            // In a whole-number measure 7.0 passes, while 7.5 fails because its truncated value is
            // 7.
            const bool whole = info.decimals > 0 || v == std::trunc(v);
            if (!number || !whole || v < info.lower || v > info.upper) {
                Env().modal.ShowMessage(RangeMessage(info));
                return false;
            }
            m[info.measure] = v;
        }
    }
    // An index of -1, a list with nothing selected, is stored as 0.
    m[Measure::SleepQuality] = std::max(0, sleepQuality_->currentIndex());
    m[Measure::Feeling] = std::max(0, feeling_->currentIndex());
    m.notes = notesEdit_->toPlainText();
    FoodRecords records = Records();
    records.SaveMeasurements(day_, m);
    ShowMessages(records);  // a store failure; a missing record is silent
    // Kept even when the store gave a message, so the next ShowValues() does not put older values
    // over what the user entered.
    shown_.measurements = m;
    return true;
}

void CFoodLogPage::OnFieldChanged() {
    if (IsFilling())
        return;
    SaveMeasurements();
}

void CFoodLogPage::OnDayChanged() {
    if (IsFilling())
        return;
    // Loading comes first, because it takes the new date from the picker into day_, which is then
    // shared with the other pages.
    LoadTheDay();
    Main().ShareDate(Tab::Food, day_);
}

void CFoodLogPage::OnCommand(int command) {
    switch (command) {
        case kCmdAddMeal:
            AddMeal();
            return;
        case kCmdEditMeal:
            EditSelectedMeal();
            return;
        case kCmdDeleteMeal:
            DeleteSelectedMeal();
            return;
        default:
            return;
    }
}

void CFoodLogPage::AddMeal() {
    CAddMealDlg dialog(Env(), Records().DatabaseName(), this);
    dialog.SetAddMode(day_);
    Env().modal.RunModal(dialog);
    // Read again whether the dialog was confirmed or cancelled; the page does not ask which.
    ReadTheDay();
}

void CFoodLogPage::EditSelectedMeal() {
    // Rows count from 0 and slots from 1, so the first row is slot 1. The rows stand in the order
    // of the day's meals, which makes the row number enough to find the meal.
    const int slot = MealList()->SelectedRow() + 1;
    FoodRecords records = Records();
    FoodDay day;
    // The meal to edit comes from the store, not from listedMeals_, so the dialog starts from what
    // is stored now.
    const FoodOutcome read = records.ReadDay(day_, day);
    if (read == FoodOutcome::NoDayRecord || read == FoodOutcome::NoDatabase) {
        Env().modal.ShowMessage(kMsgItemEdit);
        return;
    }
    if (read != FoodOutcome::Done) {
        ShowMessages(records);
        return;
    }
    // The slot must exist in the day just read, since it indexes the meals below; with no usable
    // selection, a slot of 0 stops here as well.
    if (slot < 1 || slot > kMaxMeals || slot > static_cast<int>(day.meals.size())) {
        Env().modal.ShowMessage(kMsgMaxMeals);
        return;
    }
    CAddMealDlg dialog(Env(), Records().DatabaseName(), this);
    dialog.SetEditMode(day_, slot, day.meals[slot - 1]);
    Env().modal.RunModal(dialog);
    ReadTheDay();
}

void CFoodLogPage::DeleteSelectedMeal() {
    // No question: the meal goes at once.
    FoodRecords records = Records();
    records.DeleteMeal(day_, MealList()->SelectedRow() + 1);
    ShowMessages(records);
    ReadTheDay();
}

void CFoodLogPage::hideEvent(QHideEvent* event) {
    CPage::hideEvent(event);
    // The notes box loses its focus only after the page is hidden: write what was typed now.
    if (editingNotes_ && !event->spontaneous() && isHidden()) {
        // Cleared before saving, so that the focus event that follows does not save a second time,
        // possibly after the page has moved to another day.
        editingNotes_ = false;
        SaveMeasurements();
    }
}

bool CFoodLogPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == notesEdit_) {
        if (event->type() == QEvent::FocusIn) {
            editingNotes_ = true;
            if (notesEdit_->toPlainText() == kNotesPlaceholder) {
                // The placeholder goes as soon as the box gets the focus, and the guard keeps this
                // from being saved as an edit. Leaving the box saves whatever it then holds, even
                // an empty text.
                FillingGuard guard(filling_);
                notesEdit_->clear();
            }
        } else if (event->type() == QEvent::FocusOut && editingNotes_) {
            editingNotes_ = false;
            SaveMeasurements();
        }
    }
    // The focus events are only observed; they go on to the base class, so the box still handles
    // them.
    return CPage::eventFilter(watched, event);
}

}  // namespace zel
