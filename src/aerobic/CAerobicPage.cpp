#include "aerobic/CAerobicPage.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <algorithm>

#include "dialogs/CQuestionDlg.h"
#include "dialogs/IMainWindow.h"
#include "dialogs/PickLists.h"
#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/CPickCombo.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DateTimeExchange.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/NumberExchange.h"
#include "store/Clock.h"
#include "store/NamedLists.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

constexpr int kSmallFontPixels = 11;
constexpr int kRatingRowsY[3] = {88, 98, 109};
constexpr int kRatingHeight = 10;
// The boxes end short of the window's edge, where its frame is.
constexpr int kRatingsRightMargin = 2;
// The exercise and course boxes' own height; the template's taller one is the drop-down's.
constexpr int kPickListHeight = 12;

const QString kCourseList = QStringLiteral("ZelCourseList");
const QString kViewToday = QStringLiteral("Click to view today's exercise: ");
const QString kView = QStringLiteral("Click to view ");

constexpr double kMaxDistance = 999.9;
constexpr int kMaxHeartRate = 999;
const QString kDistanceRange =
    QStringLiteral("Distance: please enter a number between 0.0 and 999.9.");
const QString kHeartRateRange =
    QStringLiteral("Avg HR: please enter a whole number between 0 and 999.");

// Drop-down arrows narrow enough for a two-digit rating box.
const QString kNarrowComboStyle = QStringLiteral(
    "QComboBox { border: 1px solid #808080; background: white; padding: 0px 1px; }"
    "QComboBox::drop-down { width: 9px; border-left: 1px solid #b0b0b0; }"
    "QComboBox::down-arrow { image: url(:/images/combo_arrow.svg); width: 5px; height: 3px; }");

// Every drop-down of the page, built in one place: the exercise and course boxes (editable: the
// text stays as typed) and the rating boxes.
CPickCombo* MakePickList(QWidget* parent, const QString& name, bool editable) {
    auto* combo = new CPickCombo(editable, parent);
    combo->setObjectName(name);
    return combo;
}

// A push button whose text wraps onto several lines.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &p, this);
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
};

QDateTimeEdit* MakeTimePicker(QWidget* parent, const QString& name, const QRect& rect) {
    auto* picker = new CTimePicker(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(QStringLiteral("h:mm AP"));
    picker->setTimeSpec(Qt::UTC);  // wall-clock values, see WorkoutTime.h
    picker->setGeometry(rect);
    return picker;
}

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(rect);
    return label;
}

bool HasEmptyItem(int minute) {
    const auto& m = CAerobicPage::kMinutesWithEmptyItem;
    return std::find(m.begin(), m.end(), minute) != m.end();
}

}  // namespace

CAerobicPage::CAerobicPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CAerobicPage"));
    setFont(TahomaFont(8));

    dayPicker_ = new CDatePicker(this);
    dayPicker_->setObjectName(QStringLiteral("dayPicker"));
    dayPicker_->setGeometry(DluRect(1, 1, 53, 12));

    startNow_ =
        new CImageButton(QStringLiteral("btn_now_up"), QStringLiteral("btn_now_down"), this);
    startNow_->setObjectName(QStringLiteral("startNowButton"));
    startNow_->setGeometry(DluRect(81, 1, 8, 14));
    startPicker_ = MakeTimePicker(this, QStringLiteral("startPicker"), DluRect(91, 1, 47, 14));
    endNow_ = new CImageButton(QStringLiteral("btn_now_up"), QStringLiteral("btn_now_down"), this);
    endNow_->setObjectName(QStringLiteral("endNowButton"));
    endNow_->setGeometry(DluRect(81, 14, 8, 14));
    endPicker_ = MakeTimePicker(this, QStringLiteral("endPicker"), DluRect(91, 14, 47, 14));

    completedBox_ = new QCheckBox(QStringLiteral("Completed"), this);
    completedBox_->setObjectName(QStringLiteral("completedBox"));
    completedBox_->setGeometry(DluRect(1, 14, 50, 10));

    delButton_ =
        new CImageButton(QStringLiteral("btn_del_up"), QStringLiteral("btn_del_down"), this);
    delButton_->setObjectName(QStringLiteral("deleteButton"));
    delButton_->setGeometry(DluRect(1, 26, 14, 11));

    timeLabel_ = MakeLabel(this, "Time:", DluRect(75, 29, 18, 8));
    elapsedPicker_ = new CElapsedPicker(this);
    elapsedPicker_->setObjectName(QStringLiteral("elapsedPicker"));
    elapsedPicker_->setGeometry(DluRect(95, 27, 43, 14));

    exerciseLabel_ = MakeLabel(this, "Exercise:", DluRect(0, 43, 29, 8));
    exerciseBox_ = MakePickList(this, QStringLiteral("exerciseBox"), true);
    exerciseBox_->setGeometry(DluRect(33, 40, 85, kPickListHeight));
    exerciseList_ =
        new CImageButton(QStringLiteral("btn_list_up"), QStringLiteral("btn_list_down"), this);
    exerciseList_->setObjectName(QStringLiteral("exerciseListButton"));
    exerciseList_->setGeometry(DluRect(117, 40, 10, 14));

    courseLabel_ = MakeLabel(this, "Course:", DluRect(4, 55, 26, 8));
    courseBox_ = MakePickList(this, QStringLiteral("courseBox"), true);
    courseBox_->setGeometry(DluRect(33, 52, 85, kPickListHeight));
    courseList_ =
        new CImageButton(QStringLiteral("btn_list_up"), QStringLiteral("btn_list_down"), this);
    courseList_->setObjectName(QStringLiteral("courseListButton"));
    courseList_->setGeometry(DluRect(117, 52, 10, 11));

    distanceLabel_ = MakeLabel(this, "Distance:", DluRect(1, 66, 31, 8));
    distanceEdit_ = new QLineEdit(this);
    distanceEdit_->setObjectName(QStringLiteral("distanceEdit"));
    distanceEdit_->setGeometry(DluRect(33, 64, 26, 12));
    distanceUpDown_ = new CUpDownCtrl(this);
    distanceUpDown_->setGeometry(DluRect(49, 65, 11, 10));

    heartRateLabel_ = MakeLabel(this, "Avg HR:", DluRect(3, 76, 28, 8));
    heartRateEdit_ = new QLineEdit(this);
    heartRateEdit_->setObjectName(QStringLiteral("heartRateEdit"));
    heartRateEdit_->setGeometry(DluRect(33, 75, 26, 12));
    heartRateUpDown_ = new CUpDownCtrl(this);
    heartRateUpDown_->setGeometry(DluRect(49, 76, 11, 10));

    notesEdit_ = MakeNotesEdit(DluRect(63, 64, 72, 23));

    ratingLabels_[0] = MakeLabel(this, "Min. 1-8", DluRect(0, 89, 18, 8));
    ratingLabels_[1] = MakeLabel(this, "9-16", DluRect(0, 103, 18, 8));
    ratingLabels_[2] = MakeLabel(this, "17-20", DluRect(0, 111, 18, 8));
    for (int minute = 1; minute <= kRatingMinutes; ++minute) {
        CPickCombo* box = MakePickList(this, QStringLiteral("rating%1").arg(minute), false);
        for (int i = 0; i <= 10; ++i)
            box->addItem(QString::number(i));
        if (HasEmptyItem(minute))
            box->addItem(QString());
        ratingBoxes_[minute - 1] = box;
        connect(box, &QComboBox::currentIndexChanged, this, [this] { OnFieldChanged(); });
    }

    button1_ = new WrapButton(this);
    button1_->setObjectName(QStringLiteral("button1"));
    button1_->setGeometry(DluRect(3, 123, 64, 17));
    button2_ = new WrapButton(this);
    button2_->setObjectName(QStringLiteral("button2"));
    button2_->setGeometry(DluRect(72, 123, 64, 17));

    // The fields' names for a screen reader, as their labels read.
    const std::pair<QWidget*, const char*> spoken[] = {
        {dayPicker_, "Date"},        {startPicker_, "Start"},  {endPicker_, "End"},
        {elapsedPicker_, "Time"},    {exerciseBox_, "Exercise"}, {courseBox_, "Course"},
        {distanceEdit_, "Distance"}, {heartRateEdit_, "Avg HR"}, {notesEdit_, "Notes"},
        {startNow_, "Start now"},    {endNow_, "End now"},     {delButton_, "Delete exercise"},
        {exerciseList_, "Edit exercise list"}, {courseList_, "Edit course list"},
    };
    for (const auto& [w, name] : spoken)
        w->setAccessibleName(QString::fromLatin1(name));
    for (int minute = 1; minute <= kRatingMinutes; ++minute)
        ratingBoxes_[minute - 1]->setAccessibleName(QStringLiteral("Minute %1").arg(minute));

    for (CPickCombo* box : {exerciseBox_, courseBox_}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this] { OnFieldChanged(); });
        connect(box, &QComboBox::currentIndexChanged, this, [this] { OnFieldChanged(); });
    }
    connect(distanceEdit_, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    connect(distanceEdit_, &QLineEdit::editingFinished, this, [this] { OnFieldChanged(); });
    connect(heartRateEdit_, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    connect(notesEdit_, &QPlainTextEdit::textChanged, this, [this] { OnFieldChanged(); });
    connect(completedBox_, &QAbstractButton::clicked, this, [this] {
        if (!IsFilling() && Records().DatabaseExists())
            SaveCurrentSlot();
    });
    connect(dayPicker_, &QDateTimeEdit::dateChanged, this, [this] { OnDayChanged(); });
    // The exercise about to be left is written before another day can be picked.
    connect(dayPicker_, &CDatePicker::droppedDown, this, [this] { OnFieldChanged(); });
    connect(startPicker_, &QDateTimeEdit::dateTimeChanged, this,
            [this] { OnTimeChanged(TimeChange::Start); });
    connect(endPicker_, &QDateTimeEdit::dateTimeChanged, this,
            [this] { OnTimeChanged(TimeChange::End); });
    connect(elapsedPicker_, &QTimeEdit::timeChanged, this,
            [this] { OnTimeChanged(TimeChange::Elapsed); });
    connect(startNow_, &QAbstractButton::clicked, this,
            [this] { OnTimeChanged(TimeChange::StartNow); });
    connect(endNow_, &QAbstractButton::clicked, this,
            [this] { OnTimeChanged(TimeChange::EndNow); });
    connect(exerciseList_, &QAbstractButton::clicked, this, [this] {
        EditList(Env(), kAerobicList, this);
        FillExerciseBox();
    });
    connect(courseList_, &QAbstractButton::clicked, this, [this] {
        EditList(Env(), kCourseList, this);
        FillCourseBox();
    });
    connect(button1_, &QAbstractButton::clicked, this, &CAerobicPage::OnButton1);
    connect(button2_, &QAbstractButton::clicked, this, &CAerobicPage::OnButton2);
    connect(delButton_, &QAbstractButton::clicked, this, &CAerobicPage::OnDelete);
}

AerobicRecords CAerobicPage::Records() const {
    return AerobicRecords(Env().store, Main().User());
}

void CAerobicPage::OnInitDialog() {
    const QFont small = TahomaFontPixels(kSmallFontPixels);
    for (QWidget* w : {static_cast<QWidget*>(notesEdit_), static_cast<QWidget*>(button1_),
                       static_cast<QWidget*>(button2_)})
        w->setFont(small);
    for (QLabel* label : ratingLabels_)
        label->setFont(small);
    for (CPickCombo* box : ratingBoxes_)
        box->setFont(small);
    LayoutRatings();

    day_ = Env().clock.Now().date();
    exercise_ = NewExercise(Env().clock.Now());
    ShowFields();
    LoadDay();
    dayPicker_->setDisplayFormat(QStringLiteral("M/d/yy"));
    elapsedPicker_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    distanceUpDown_->SetBuddy(distanceEdit_);
    distanceUpDown_->SetRange(0, 100);
    distanceUpDown_->SetWholeNumbers(true);
    heartRateUpDown_->SetBuddy(heartRateEdit_);
    heartRateUpDown_->SetRange(0, 250);
    FillExerciseBox();
    FillCourseBox();
}

void CAerobicPage::ExchangeTimes(DataExchange& dx) {
    DdxDateTime(dx, startPicker_, exercise_.start);
    DdxDateTime(dx, endPicker_, exercise_.end);
    DdxDateTime(dx, elapsedPicker_, exercise_.elapsed);
}

void CAerobicPage::LayoutRatings() {
    // The template's columns start inside the widest label and reach the window's edge: the
    // boxes begin after the labels' text and share the rest of the width; each label sits on
    // its row.
    int labelWidth = 0;
    for (QLabel* label : ratingLabels_)
        labelWidth = std::max(labelWidth, label->fontMetrics().horizontalAdvance(label->text()));
    const int left = labelWidth + 3;
    const int step = (DluToPixelsX(139) - kRatingsRightMargin - left) / 8;
    for (int row = 0; row < 3; ++row) {
        const QRect r = DluRect(0, kRatingRowsY[row], 1, kRatingHeight);
        ratingLabels_[row]->setGeometry(0, r.y(), left - 1, r.height());
        ratingLabels_[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int minute = 1; minute <= kRatingMinutes; ++minute) {
        const int row = (minute - 1) / 8, column = (minute - 1) % 8;
        const QRect r = DluRect(0, kRatingRowsY[row], 1, kRatingHeight);
        ratingBoxes_[minute - 1]->setGeometry(left + step * column, r.y(), step, r.height());
    }
}

void CAerobicPage::DoDataExchange(DataExchange& dx) {
    DdxDateTime(dx, dayPicker_, day_);
    ExchangeTimes(dx);
    DdxCheck(dx, completedBox_, exercise_.completed);
    DdxText(dx, notesEdit_, exercise_.notes);
    DdxText(dx, exerciseBox_, exercise_.name);
    DdxText(dx, courseBox_, exercise_.course);
    for (int m = 1; m <= kRatingMinutes; ++m) {
        CPickCombo* box = ratingBoxes_[m - 1];
        int index = exercise_.ratings[m - 1];
        if (!dx.SaveAndValidate() && index >= box->count())
            index = -1;  // a stored rating this box does not offer shows as no selection
        DdxCurSel(dx, box, index);
        if (dx.SaveAndValidate())
            exercise_.ratings[m - 1] = static_cast<std::uint16_t>(index < 0 ? 0 : index);
    }
    // The numbers are read by ReadNumbers, which can refuse them.
    if (!dx.SaveAndValidate()) {
        const QString distance = FormatNumber(exercise_.distance);
        if (distanceEdit_->text() != distance)
            distanceEdit_->setText(distance);
        const QString heartRate = QString::number(exercise_.heartRate);
        if (heartRateEdit_->text() != heartRate)
            heartRateEdit_->setText(heartRate);
    }
}

void CAerobicPage::ShowFields() {
    UpdateData(false);
    // Long names show their beginning.
    exerciseBox_->lineEdit()->setCursorPosition(0);
    courseBox_->lineEdit()->setCursorPosition(0);
}

void CAerobicPage::SetPageDate(const QDate& date) {
    day_ = date;
    UpdateData(false);
    LoadDay();
}

void CAerobicPage::ReloadPage() {
    // Another user: the page's own day, from that user's database.
    UpdateData(false);
    LoadDay();
}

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

void CAerobicPage::SetButtons(const QString& text1, const QString& text2, bool show2) {
    button1_->setText(text1);
    button2_->setText(text2);
    button2_->setVisible(show2);
}

void CAerobicPage::LoadDay() {
    slot_ = 1;
    AerobicRecords records = Records();
    if (!records.EnsureDatabase()) {
        Env().modal.ShowMessage(records.LastError());
        return;
    }
    day_ = dayPicker_->date();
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
    if (found != AerobicOutcome::NoDayRecord) {
        Report(found, records, QString());
        return;
    }
    DayStart start;
    AerobicExercise first;
    if (!Report(records.CreateDayRecord(day_, Env().clock.Now(), &start, &first), records,
                QString()))
        return;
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

void CAerobicPage::ShowSlot(int slot) {
    AerobicRecords records = Records();
    StoreRecord record;
    if (!Report(records.FindDayRecord(day_, record), records,
                QStringLiteral("Error accessing database")))
        return;
    const QString name1 = record.TextAt(FindSlotIdents(1)->name).value_or(QString());
    const QString name2 = record.TextAt(FindSlotIdents(2)->name).value_or(QString());
    if (slot == 2) {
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

bool CAerobicPage::ReadNumbers(double& distance, std::uint16_t& heartRate) {
    if (!ParseNumber(distanceEdit_->text(), &distance) || distance < 0.0 ||
        distance > kMaxDistance) {
        Env().modal.ShowMessage(kDistanceRange);
        return false;
    }
    bool ok = true;
    const QString typed = heartRateEdit_->text().trimmed();
    const int hr = typed.isEmpty() ? 0 : typed.toInt(&ok);
    if (!ok || hr < 0 || hr > kMaxHeartRate) {
        Env().modal.ShowMessage(kHeartRateRange);
        return false;
    }
    heartRate = static_cast<std::uint16_t>(hr);
    return true;
}

bool CAerobicPage::SaveCurrentSlot() {
    double distance = 0.0;
    std::uint16_t heartRate = 0;
    // A number that does not read stops the whole save: nothing is written that was not read,
    // and the typed text stays for the user to correct.
    if (!ReadNumbers(distance, heartRate))
        return false;
    UpdateData(true);
    exercise_.distance = distance;
    exercise_.heartRate = heartRate;
    AerobicRecords records = Records();
    return Report(records.WriteSlot(day_, slot_, exercise_), records,
                  QStringLiteral("Record not found error"));
}

void CAerobicPage::OnFieldChanged() {
    if (IsFilling() || !Initialized())
        return;
    SaveCurrentSlot();
}

void CAerobicPage::OnTimeChanged(TimeChange change) {
    if (IsFilling() || !Initialized())
        return;
    // Only the times are shown again: a refused number stays as typed for the user to correct.
    {
        DataExchange read(true);
        ExchangeTimes(read);
    }
    ApplyTimeChange(change, Env().clock.Now(), exercise_.start, exercise_.end, exercise_.elapsed);
    {
        FillingGuard guard(filling_);
        DataExchange show(false);
        ExchangeTimes(show);
    }
    SaveCurrentSlot();
}

void CAerobicPage::OnDayChanged() {
    if (IsFilling() || !Initialized())
        return;
    LoadDay();
    Main().ShareDate(Tab::Aerobic, day_);
}

void CAerobicPage::FillExerciseBox() {
    FillingGuard guard(filling_);
    FillPickList(Env(), kAerobicList, {exerciseBox_});
    exerciseBox_->lineEdit()->setCursorPosition(0);
}

void CAerobicPage::FillCourseBox() {
    FillingGuard guard(filling_);
    FillPickList(Env(), kCourseList, {courseBox_});
    courseBox_->lineEdit()->setCursorPosition(0);
}

void CAerobicPage::ApplyShowBox() {
    const bool show = Env().registry.GetDword(QStringLiteral("ShowBox")) == 1;
    for (CPickCombo* box : ratingBoxes_) {
        if (box->isVisibleTo(this) != show)
            box->setVisible(show);
    }
    for (QLabel* label : ratingLabels_) {
        if (label->isVisibleTo(this) != show)
            label->setVisible(show);
    }
}

void CAerobicPage::showEvent(QShowEvent* event) {
    if (!ratingsStyled_) {
        // Twenty style sheets are the costliest part of the page: they wait for its first
        // showing, which paints after this.
        ratingsStyled_ = true;
        for (CPickCombo* box : ratingBoxes_)
            box->setStyleSheet(kNarrowComboStyle);
    }
    CPage::showEvent(event);
    // Shown again by its tab: the day's first exercise.
    if (!event->spontaneous() && Initialized())
        LoadDay();
}

void CAerobicPage::paintEvent(QPaintEvent* event) {
    ApplyShowBox();
    CPage::paintEvent(event);
}

bool CAerobicPage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == notesEdit_ && type == QEvent::FocusIn &&
        notesEdit_->toPlainText() == kNotesPlaceholder) {
        FillingGuard guard(filling_);
        notesEdit_->clear();
    }
    const bool exercise = watched == exerciseBox_ || watched == exerciseBox_->lineEdit();
    const bool course = watched == courseBox_ || watched == courseBox_->lineEdit();
    if ((exercise || course) && type == QEvent::FocusOut)
        OnFieldChanged();
    if (course && type == QEvent::FocusIn)
        OnFieldChanged();
    return CPage::eventFilter(watched, event);
}

}  // namespace zel
