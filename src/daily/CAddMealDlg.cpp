/*
 * Collects one meal and writes it through FoodRecords. SetAddMode() or SetEditMode() must run
 * before the dialog, because OnInitDialog() fills the controls from the mode, day and meal they
 * leave behind. From then on the controls hold the current input: OnOK() reads the time and the
 * four texts back from them, stores the meal if it has any text, shows the messages that brings
 * and closes. One box number ties together the list name, the position, the combo and its edit
 * button.
 */
#include "daily/CAddMealDlg.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "dialogs/CImageFile.h"
#include "dialogs/PickLists.h"
#include "platform/CDatePicker.h"
#include "platform/CImageButton.h"
#include "platform/CPickCombo.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/Clock.h"

namespace zel {

// Indexed by Box: the order must match the enum and kBoxes, since one number picks the entry in
// each.
const std::array<QString, 4> CAddMealDlg::kLists = {
    QStringLiteral("ZelProList"), QStringLiteral("ZelCarbList"), QStringLiteral("ZelVegList"),
    QStringLiteral("ZelSuppList")};

namespace {

// Places in dialog units: lx and ly for the label, y for the combo, buttonY for its edit button.
struct BoxPlace {
    const char* label;
    int lx, ly;
    int y, dropHeight;
    int buttonY;
};
constexpr BoxPlace kBoxes[] = {
    {"Protein:", 4, 15, 23, 110, 23},
    {"Carbohydrate:", 3, 36, 45, 100, 45},
    {"Vegetable:", 4, 58, 68, 100, 68},
    {"Other/Supplement:", 4, 81, 90, 100, 90},
};

// An editable pick list, sorted; the text stays as typed and never joins the list.
CPickCombo* MakeItemBox(QWidget* parent, const QString& name, const QRect& rect, int dropHeight) {
    auto* combo = new CPickCombo(true, parent);
    combo->setObjectName(name);
    combo->setGeometry(rect);
    // Eight units are taken per row: 110 gives 13 rows, 100 gives 12.
    combo->setMaxVisibleItems(std::max(1, dropHeight / 8));
    return combo;
}

// Seconds are dropped, so a meal's time is the minute shown: 7:45:30 becomes 7:45.
QTime TimeOfDay(const QDateTime& t) {
    return QTime(t.time().hour(), t.time().minute());
}

}  // namespace

CAddMealDlg::CAddMealDlg(Environment& env, QString foodDatabase, QWidget* parent)
    : CDialogBase(env, parent), database_(std::move(foodDatabase)) {
    setObjectName(QStringLiteral("CAddMealDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(142));

    auto* timeLabel = new QLabel(QStringLiteral("Time:"), this);
    timeLabel->setGeometry(DluRect(1, 1, 18, 8));
    // A typed time counts when complete; Tab goes on to the protein, Enter stores the meal.
    auto* picker = new CTimePicker(this);
    picker->SetEnterPressesDefault(true);
    // The member has Qt's base type, so SetEnterPressesDefault() is called through the local
    // pointer.
    timePicker_ = picker;
    timePicker_->setObjectName(QStringLiteral("timePicker"));
    timePicker_->setTimeSpec(Qt::UTC);  // a wall-clock time of day
    timePicker_->setGeometry(DluRect(21, 0, 50, 10));
    nowButton_ =
        new CImageButton(QStringLiteral("btn_now_up"), QStringLiteral("btn_now_down"), this);
    nowButton_->setObjectName(QStringLiteral("nowButton"));
    nowButton_->setGeometry(DluRect(71, 0, 13, 13));
    connect(nowButton_, &QAbstractButton::clicked, this, [this] {
        time_ = TimeOfDay(Env().clock.Now());
        timePicker_->setTime(time_);
    });

    for (int b = 0; b < 4; ++b) {
        const BoxPlace& p = kBoxes[b];
        auto* label = new QLabel(QString::fromLatin1(p.label), this);
        label->setGeometry(DluRect(p.lx, p.ly, 100, 8));
        boxes_[b] = MakeItemBox(this, kLists[b], DluRect(4, p.y, 115, 12), p.dropHeight);
        editButtons_[b] =
            new CImageButton(QStringLiteral("btn_list_up"), QStringLiteral("btn_list_down"), this);
        editButtons_[b]->setObjectName(QStringLiteral("editList%1").arg(b));
        editButtons_[b]->setGeometry(DluRect(118, p.buttonY, 12, 12));
        // b is captured by value; a reference to the loop counter would be dead by the time the
        // button is clicked.
        connect(editButtons_[b], &QAbstractButton::clicked, this,
                [this, b] { EditBoxList(static_cast<Box>(b)); });
    }

    // The window's OK, which the handheld has in its title bar; Escape and the close box cancel.
    okButton_ = new QPushButton(QStringLiteral("OK"), this);
    okButton_->setObjectName(QString::number(ids::kIdOk));
    okButton_->setDefault(true);
    okButton_->setGeometry(DluRect(94, 124, 40, 13));
    connect(okButton_, &QPushButton::clicked, this, [this] { PressOk(); });
}

// time_ is left alone: in add mode OnInitDialog() takes it from the clock when the dialog opens.
void CAddMealDlg::SetAddMode(const QDate& day) {
    edit_ = false;
    slot_ = 0;
    day_ = day;
    meal_ = Meal{};
}

// slot is handed unchanged to FoodRecords::EditMeal(); the food log page counts slots from 1.
void CAddMealDlg::SetEditMode(const QDate& day, int slot, const Meal& meal) {
    edit_ = true;
    slot_ = slot;
    day_ = day;
    meal_ = meal;
    time_ = meal.time;
}

void CAddMealDlg::OnInitDialog() {
    timePicker_->setDisplayFormat(QStringLiteral("h:mm AP"));
    if (!edit_)
        time_ = TimeOfDay(Env().clock.Now());
    {
        FillingGuard guard(filling_);
        // The control takes a full date and time, but OnOK() keeps only the time, so a fixed date
        // can stand in for an invalid day.
        timePicker_->setDateTime(
            QDateTime(day_.isValid() ? day_ : QDate(2000, 1, 1), time_, Qt::UTC));
        const QString texts[] = {meal_.protein, meal_.carbohydrate, meal_.vegetable, meal_.other};
        for (int b = 0; b < 4; ++b)
            boxes_[b]->setEditText(texts[b]);
    }
    for (int b = 0; b < 4; ++b)
        FillBox(static_cast<Box>(b));
}

void CAddMealDlg::FillBox(Box box) {
    FillPickList(Env(), kLists[box], {boxes_[box]});
}

void CAddMealDlg::EditBoxList(Box box) {
    EditList(Env(), kLists[box], this);
    FillBox(box);
}

void CAddMealDlg::OnOK() {
    Meal meal;
    meal.time = TimeOfDay(timePicker_->dateTime());
    meal.protein = boxes_[Protein]->currentText();
    meal.carbohydrate = boxes_[Carbohydrate]->currentText();
    meal.vegetable = boxes_[Vegetable]->currentText();
    meal.other = boxes_[Other]->currentText();
    // Nothing typed or picked: nothing is stored (an edited meal keeps its values).
    if (!meal.AllEmpty()) {
        FoodRecords records(Env().store, database_);
        if (edit_)
            records.EditMeal(day_, slot_, meal);
        else
            records.AddMeal(day_, meal);
        for (const QString& message : records.Messages())
            Env().modal.ShowMessage(message);
    }
    // Reached on both paths, so the dialog also closes after an empty meal or when the store gave
    // messages.
    done(ids::kIdOk);
}

void CAddMealDlg::paintEvent(QPaintEvent* event) {
    CDialogBase::paintEvent(event);
    QPainter painter(this);
    // Painted after the base class, so the picture lies over whatever that draws.
    DrawPictureFile(painter, Env().folders, QStringLiteral("food.bmp"), 185, 0);
}

}  // namespace zel
