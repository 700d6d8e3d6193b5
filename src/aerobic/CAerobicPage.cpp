/*
 * Lets the user edit one exercise of one day and writes it to the store as soon as a field
 * changes. The page works on day_, slot_ and exercise_: UpdateData moves values between exercise_
 * and the controls, and SaveCurrentSlot reads the controls and writes the whole slot. Controls may
 * be made later than the page, so the methods that touch them test ControlsMade() or call
 * EnsureControls() first. Filling a control fires the same signals as typing, and filling_ keeps
 * those signals from being saved as edits.
 */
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
#include "store/RegistryValues.h"

namespace zel {

namespace {

constexpr int kSmallFontPixels = 11;
// The exercise and course boxes' own height; the template's taller one is the drop-down's.
constexpr int kPickListHeight = 12;

const QString kCourseList = QStringLiteral("ZelCourseList");

// ReadNumbers checks against these limits and the two messages below spell them out, so a changed
// limit needs its message changed too.
constexpr double kMaxDistance = 999.9;
constexpr int kMaxHeartRate = 999;
const QString kDistanceRange =
    QStringLiteral("Distance: please enter a number between 0.0 and 999.9.");
const QString kHeartRateRange =
    QStringLiteral("Avg HR: please enter a whole number between 0 and 999.");

// The exercise and course boxes: editable, the text stays as typed.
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
    // QPushButton draws its text on a single line. The style therefore draws the button with the
    // text cleared, and the text is drawn over it with word wrap, kept 2 pixels from the sides and
    // 1 from the top and bottom.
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

QLabel* MakeLabel(QWidget* parent, const char* text, const QRect& rect) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(rect);
    return label;
}

}  // namespace

// Makes no controls. CreateControls does that, and the page can hold a loaded exercise before it
// runs.
CAerobicPage::CAerobicPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CAerobicPage"));
    setFont(TahomaFont(8));
}

void CAerobicPage::CreateControls() {
    // The notes box is made before the header because the header takes it along with the other
    // shared fields.
    QPlainTextEdit* notes = MakeNotesEdit(DluRect(63, 64, 72, 23));
    header_ = std::make_unique<CWorkoutHeader>(
        this,
        CWorkoutHeader::Layout{
            .day = DluRect(1, 1, 53, 12),
            .startNow = DluRect(81, 1, 8, 14),
            .start = DluRect(91, 1, 47, 14),
            .endNow = DluRect(81, 14, 8, 14),
            .end = DluRect(91, 14, 47, 14),
            .completed = DluRect(1, 14, 50, 10),
            .timeLabel = DluRect(75, 29, 18, 8),
            .elapsed = DluRect(95, 27, 43, 14),
        },
        notes,
        CWorkoutHeader::Fields{day_, exercise_.start, exercise_.end, exercise_.elapsed,
                               exercise_.completed, exercise_.notes},
        filling_);

    delButton_ =
        new CImageButton(QStringLiteral("btn_del_up"), QStringLiteral("btn_del_down"), this);
    delButton_->setObjectName(QStringLiteral("deleteButton"));
    delButton_->setGeometry(DluRect(1, 26, 14, 11));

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

    // Tab goes from Completed to del and on through the times, and from Avg HR to the notes.
    QWidget::setTabOrder(CompletedBox(), delButton_);
    QWidget::setTabOrder(heartRateEdit_, notes);

    ratings_ = std::make_unique<CRatingBoxes>(this);
    // A new choice in one rating box saves the whole slot, not just that minute.
    for (CPickCombo* box : ratings_->Boxes())
        connect(box, &QComboBox::currentIndexChanged, this, [this] { OnFieldChanged(); });

    button1_ = new WrapButton(this);
    button1_->setObjectName(QStringLiteral("button1"));
    button1_->setGeometry(DluRect(3, 123, 64, 17));
    button2_ = new WrapButton(this);
    button2_->setObjectName(QStringLiteral("button2"));
    button2_->setGeometry(DluRect(72, 123, 64, 17));
    // Button 1 is the first push button of the main window: the one Enter presses, as when the
    // window is shown with the page's controls already there.
    button1_->setDefault(true);

    // The fields' names for a screen reader, as their labels read.
    const std::pair<QWidget*, const char*> spoken[] = {
        {DayPicker(), "Date"},
        {StartPicker(), "Start"},
        {EndPicker(), "End"},
        {ElapsedPicker(), "Time"},
        {exerciseBox_, "Exercise"},
        {courseBox_, "Course"},
        {distanceEdit_, "Distance"},
        {heartRateEdit_, "Avg HR"},
        {notes, "Notes"},
        {StartNowButton(), "Start now"},
        {EndNowButton(), "End now"},
        {delButton_, "Delete exercise"},
        {exerciseList_, "Edit exercise list"},
        {courseList_, "Edit course list"},
    };
    for (const auto& [w, name] : spoken)
        w->setAccessibleName(QString::fromLatin1(name));

    // The filter goes on the box and on its inner line edit because either can be the one that
    // gets the focus events; eventFilter tests for both. Typed text arrives as editTextChanged and
    // a pick from the list as currentIndexChanged, so both are connected.
    for (CPickCombo* box : {exerciseBox_, courseBox_}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this] { OnFieldChanged(); });
        connect(box, &QComboBox::currentIndexChanged, this, [this] { OnFieldChanged(); });
    }
    // textChanged is also sent when the program sets the text, which is why OnFieldChanged tests
    // IsFilling() before it saves.
    connect(distanceEdit_, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    connect(distanceEdit_, &QLineEdit::editingFinished, this, [this] { OnFieldChanged(); });
    connect(heartRateEdit_, &QLineEdit::textChanged, this, [this] { OnFieldChanged(); });
    connect(notes, &QPlainTextEdit::textChanged, this, [this] { OnFieldChanged(); });
    // Without a database the click is ignored here, before a save could report a record that was
    // not found. The clicked signal comes from the user's click and not from setChecked.
    connect(CompletedBox(), &QAbstractButton::clicked, this, [this] {
        if (!IsFilling() && Records().DatabaseExists())
            SaveCurrentSlot();
    });
    connect(DayPicker(), &QDateTimeEdit::dateChanged, this, [this] { OnDayChanged(); });
    // The exercise about to be left is written before another day can be picked.
    connect(DayPicker(), &CDatePicker::droppedDown, this, [this] { OnFieldChanged(); });
    connect(header_.get(), &CWorkoutHeader::timeChanged, this, &CAerobicPage::OnTimeChanged);
    connect(exerciseList_, &QAbstractButton::clicked, this, [this] {
        // The box is filled again after the list has been edited, so that it offers the entries as
        // they are now.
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

    const QFont small = TahomaFontPixels(kSmallFontPixels);
    for (QWidget* w : {static_cast<QWidget*>(notes), static_cast<QWidget*>(button1_),
                       static_cast<QWidget*>(button2_)})
        w->setFont(small);
    ratings_->SetFont(small);
    // What the page holds, in the order the page's start shows it.
    ShowFields();
    ShowButtons();
    header_->SetFormats();
    distanceUpDown_->SetBuddy(distanceEdit_);
    // The arrows have narrower ranges than the keyboard: 0 to 100 here and 0 to 250 for the heart
    // rate, while ReadNumbers takes typed values up to 999.9 and 999.
    distanceUpDown_->SetRange(0, 100);
    distanceUpDown_->SetWholeNumbers(true);
    heartRateUpDown_->SetBuddy(heartRateEdit_);
    heartRateUpDown_->SetRange(0, 250);
    // The signals are connected by now, so putting items into the boxes would look like an edit
    // and save the slot. The guard holds to the end of the function.
    FillingGuard guard(filling_);
    ShowPickListItems(exerciseItems_, {exerciseBox_});
    exerciseBox_->lineEdit()->setCursorPosition(0);
    ShowPickListItems(courseItems_, {courseBox_});
    courseBox_->lineEdit()->setCursorPosition(0);
}

// A new object for each call, so the database name always belongs to the current user. The error
// text lives in that object, so a caller that wants it must keep the object it made the call on.
AerobicRecords CAerobicPage::Records() const {
    return AerobicRecords(Env().store, Main().User());
}

// Sets the page to today with a new exercise before loading, so the fields hold defined values
// whatever LoadDay finds. It works with or without controls: ShowFields returns at once when there
// are none.
void CAerobicPage::OnInitDialog() {
    day_ = Env().clock.Now().date();
    exercise_ = NewExercise(Env().clock.Now());
    ShowFields();
    LoadDay();
    if (ControlsMade()) {
        FillExerciseBox();
        FillCourseBox();
        return;
    }
    // The lists are read now, as they are when the boxes exist; the boxes take them when made.
    exerciseItems_ = ReadPickListItems(Env(), kAerobicList);
    courseItems_ = ReadPickListItems(Env(), kCourseList);
}

// Runs in both directions, from exercise_ to the controls and back. Without controls it does
// nothing, which lets SetPageDate and ReloadPage call UpdateData at any time.
void CAerobicPage::DoDataExchange(DataExchange& dx) {
    if (!ControlsMade())
        return;
    header_->Exchange(dx);
    DdxText(dx, exerciseBox_, exercise_.name);
    DdxText(dx, courseBox_, exercise_.course);
    ratings_->Exchange(dx, exercise_.ratings);
    // The numbers are read by ReadNumbers, which can refuse them.
    if (!dx.SaveAndValidate()) {
        const QString distance = FormatNumber(exercise_.distance);
        // The text is set only when it differs: setText moves the cursor to the end and clears the
        // undo history even for the same text.
        if (distanceEdit_->text() != distance)
            distanceEdit_->setText(distance);
        const QString heartRate = QString::number(exercise_.heartRate);
        if (heartRateEdit_->text() != heartRate)
            heartRateEdit_->setText(heartRate);
    }
}

void CAerobicPage::ShowFields() {
    if (!ControlsMade())
        return;
    UpdateData(false);
    // Long names show their beginning.
    exerciseBox_->lineEdit()->setCursorPosition(0);
    courseBox_->lineEdit()->setCursorPosition(0);
}

// The date comes from the caller, so unlike OnDayChanged this does not call ShareDate.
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

// Shows a message and returns false at the first number it refuses. The distance may already have
// been set when the heart rate is refused, so the results count only when it returns true.
bool CAerobicPage::ReadNumbers(double& distance, std::uint16_t& heartRate) {
    if (!ParseNumber(distanceEdit_->text(), &distance) || distance < 0.0 ||
        distance > kMaxDistance) {
        Env().modal.ShowMessage(kDistanceRange);
        return false;
    }
    bool ok = true;
    const QString typed = heartRateEdit_->text().trimmed();
    // An empty heart rate reads as 0. Spaces around the number are ignored, so \" 148 \" gives
    // 148, while 12a and 1000 are refused.
    const int hr = typed.isEmpty() ? 0 : typed.toInt(&ok);
    if (!ok || hr < 0 || hr > kMaxHeartRate) {
        Env().modal.ShowMessage(kHeartRateRange);
        return false;
    }
    // The range check above makes the cast lossless.
    heartRate = static_cast<std::uint16_t>(hr);
    return true;
}

bool CAerobicPage::SaveCurrentSlot() {
    // ReadNumbers takes its text straight from the edits, so they have to exist first.
    EnsureControls();
    double distance = 0.0;
    std::uint16_t heartRate = 0;
    // A number that does not read stops the whole save: nothing is written that was not read,
    // and the typed text stays for the user to correct.
    if (!ReadNumbers(distance, heartRate))
        return false;
    // Comes after the number check, so a refused number leaves exercise_ as it was. DoDataExchange
    // skips the two numbers when saving, and they are put in by hand below.
    UpdateData(true);
    exercise_.distance = distance;
    exercise_.heartRate = heartRate;
    AerobicRecords records = Records();
    // The same records object goes to Report because it holds the error text of this write.
    return Report(records.WriteSlot(day_, slot_, exercise_), records,
                  QStringLiteral("Record not found error"));
}

// Ignores changes the page makes itself and those that come before the page is initialized;
// anything else saves the slot at once.
void CAerobicPage::OnFieldChanged() {
    if (IsFilling() || !Initialized())
        return;
    SaveCurrentSlot();
}

void CAerobicPage::OnTimeChanged(TimeChange change) {
    if (IsFilling() || !Initialized())
        return;
    // Only the times are shown again: a refused number stays as typed for the user to correct.
    header_->ApplyTimeChange(change, Env().clock.Now());
    SaveCurrentSlot();
}

// A date put into the picker while the page is filling itself is neither loaded nor shared with
// the main window.
void CAerobicPage::OnDayChanged() {
    if (IsFilling() || !Initialized())
        return;
    LoadDay();
    Main().ShareDate(Tab::Aerobic, day_);
}

void CAerobicPage::FillExerciseBox() {
    // Refilling the box changes its items and perhaps its text; without the guard each such signal
    // would save the slot.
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
    // Only the value 1 shows the ratings; any other value hides them.
    const bool show = Env().registry.GetDword(QStringLiteral("ShowBox")) == 1;
    ratings_->Show(show);
}

void CAerobicPage::showEvent(QShowEvent* event) {
    // Twenty style sheets are the costliest part of the page: they wait for its first showing,
    // which paints after this.
    ratings_->StyleOnce();
    CPage::showEvent(event);
    // Shown again by its tab: the day's first exercise.
    if (!event->spontaneous() && Initialized())
        LoadDay();
}

void CAerobicPage::paintEvent(QPaintEvent* event) {
    // Read again at each paint, so a changed setting takes effect the next time the page is drawn.
    ApplyShowBox();
    CPage::paintEvent(event);
}

bool CAerobicPage::eventFilter(QObject* watched, QEvent* event) {
    // The lines below use the boxes' pointers, which are valid only once the controls exist.
    if (!ControlsMade())
        return CPage::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    const bool exercise = watched == exerciseBox_ || watched == exerciseBox_->lineEdit();
    const bool course = watched == courseBox_ || watched == courseBox_->lineEdit();
    // Leaving either box saves the slot, and so does entering the course box below. The event is
    // still passed on, so the boxes handle their focus as usual.
    if ((exercise || course) && type == QEvent::FocusOut)
        OnFieldChanged();
    if (course && type == QEvent::FocusIn)
        OnFieldChanged();
    return CPage::eventFilter(watched, event);
}

}  // namespace zel
