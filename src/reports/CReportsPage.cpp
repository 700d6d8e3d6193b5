#include "reports/CReportsPage.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "dialogs/IMainWindow.h"
#include "platform/CPickCombo.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "store/Clock.h"
#include "store/RegistryValues.h"

namespace zel {

namespace {

constexpr int kComboFontPixels = 11;
// The closed box; the template's height is that of the box with its list dropped down.
constexpr int kClosedHeight = 18;

// A narrow arrow: at the template's widths the style's own arrow leaves too little room for
// "Past Four Weeks", "Aerobic Dist Per Week" and "Set 12".
const QString kDropDownStyle = QStringLiteral(
    "QComboBox { border: 1px solid #808080; background: white; padding: 0px 0px 0px 2px; }"
    "QComboBox::drop-down { width: 11px; border-left: 1px solid #b0b0b0; }"
    "QComboBox::down-arrow { image: url(:/images/combo_arrow.svg); width: 7px; height: 4px; }");

// Every combo box of the page: a drop-down list at its template position, in Tahoma 11.
CPickCombo* MakeDropDownList(QWidget* parent, int x, int y, int width, int droppedHeight) {
    auto* box = new CPickCombo(false, parent);
    const QRect r = DluRect(x, y, width, droppedHeight);
    box->setGeometry(r.x(), r.y(), r.width(), kClosedHeight);
    box->setStyleSheet(kDropDownStyle);
    box->setFont(TahomaFontPixels(kComboFontPixels));
    box->setMaxVisibleItems(qMax(1, (r.height() - kClosedHeight) / (kComboFontPixels + 2)));
    return box;
}

}  // namespace

CReportsPage::CReportsPage(Environment& env, IMainWindow& main, QWidget* parent)
    : CPage(env, main, parent) {
    setObjectName(QStringLiteral("CReportsPage"));
    setFont(TahomaFont(8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    CGraphPainter::ResetSlots(pointSlots_);
}

void CReportsPage::CreateControls() {
    kindBox_ = MakeDropDownList(this, 0, 1, 64, 140);
    kindBox_->setObjectName(QStringLiteral("reportKind"));
    kindBox_->setAccessibleName(QStringLiteral("Report"));
    for (const ReportKind& kind : kReportKinds)
        kindBox_->addItem(QString::fromLatin1(kind.item));
    kindBox_->setCurrentIndex(-1);

    periodBox_ = MakeDropDownList(this, 89, 1, 50, 70);
    periodBox_->setObjectName(QStringLiteral("reportPeriod"));
    periodBox_->setAccessibleName(QStringLiteral("Period"));
    for (const ReportPeriod& period : kReportPeriods)
        periodBox_->addItem(QString::fromLatin1(period.item));
    periodBox_->setCurrentIndex(0);

    setBox_ = MakeDropDownList(this, 64, 1, 26, 129);
    setBox_->setObjectName(QStringLiteral("reportSet"));
    setBox_->setAccessibleName(QStringLiteral("Set"));
    for (int s = 1; s <= kReportSetCount; ++s)
        setBox_->addItem(QStringLiteral("Set %1").arg(s));
    setBox_->setCurrentIndex(0);
    setBox_->hide();

    filterBox_ = MakeDropDownList(this, 36, 130, 69, 60);
    filterBox_->setObjectName(QStringLiteral("reportFilter"));
    filterBox_->setAccessibleName(QStringLiteral("Exercise"));
    filterBox_->hide();

    connect(kindBox_, &QComboBox::currentIndexChanged, this, &CReportsPage::OnKindChanged);
    // A choice made in a list (it closes up) repaints; so does one made by the keys, which the
    // graph shows as well.
    for (CPickCombo* box : {kindBox_, periodBox_, setBox_}) {
        connect(box, &CPickCombo::picked, this, [this] { update(); });
        // Another graph: the value shown was of a point that is gone.
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            HidePopup();
            update();
        });
    }
    connect(filterBox_, &QComboBox::currentIndexChanged, this, &CReportsPage::OnFilterChanged);
}

void CReportsPage::OnKindChanged() {
    HidePopup();
    filterNames_.Reset();
    filter_.clear();
    if (!ControlsMade())
        return;
    {
        FillingGuard guard(filling_);
        filterBox_->clear();
        filterBox_->addItem(QString());
    }
    ShowKindBoxes();
    update();
}

void CReportsPage::OnFilterChanged() {
    if (IsFilling())
        return;
    filter_ = filterBox_->currentText();
    HidePopup();
    update();
}

void CReportsPage::ShowKindBoxes() {
    const ReportKind* kind = ReportKindAt(kindBox_->currentIndex());
    const bool set = kind && kind->setBox, filter = kind && kind->filterBox;
    if (setBox_->isVisibleTo(this) != set)
        setBox_->setVisible(set);
    if (filterBox_->isVisibleTo(this) != filter)
        filterBox_->setVisible(filter);
}

void CReportsPage::FillFilterBox() {
    FillingGuard guard(filling_);
    const QStringList& names = filterNames_.Names();
    for (int i = 0; i < names.size(); ++i) {
        if (i >= filterBox_->count() || filterBox_->itemText(i) != names[i])
            filterBox_->insertItem(i, names[i]);
    }
}

void CReportsPage::ReportError() {
    // Not from inside a paint: the message box would paint over a half-drawn page.
    if (errorPending_)
        return;
    errorPending_ = true;
    QTimer::singleShot(0, this, [this] {
        errorPending_ = false;
        Env().modal.ShowMessage(QStringLiteral("Error"));
    });
}

void CReportsPage::paintEvent(QPaintEvent* event) {
    CPage::paintEvent(event);
    CGraphPainter::ResetSlots(pointSlots_);
    series_ = ReportSeries{};
    ShowKindBoxes();
    const int kind = kindBox_->currentIndex();
    if (!ReportKindAt(kind))
        return;

    ReportRequest request;
    request.kind = kind;
    request.period = periodBox_->currentIndex();
    request.set = setBox_->currentIndex() + 1;
    request.filter = filter_;
    // Stored inverted: anything but 1 counts upper and lower body on one day as one workout.
    request.asOne = Env().registry.GetDword(QStringLiteral("AsOne")) != 1;
    request.today = Env().clock.Now().date();
    series_ = CollectReportSeries(Env().store, Main().User(), request, filterNames_);
    FillFilterBox();
    if (series_.outcome == ReportSeries::Outcome::Error) {
        ReportError();
        return;
    }

    QPainter painter(this);
    CGraphPainter graph(painter, font());
    graph.Draw(series_, pointSlots_);
    if (popup_)
        graph.DrawPopup(*popup_);
}

void CReportsPage::StylusDown(const QPoint& at) {
    // A click is no held stylus: the value stays until the next click, which shows the value
    // of the point it hits or nothing.
    const bool wasShown = popup_.has_value();
    popup_ = CGraphPainter::PopupAt(pointSlots_, at.x(), at.y());
    if (popup_ || wasShown)
        repaint();
}

void CReportsPage::HidePopup() {
    if (popup_) {
        popup_.reset();
        update();
    }
}

void CReportsPage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        StylusDown(event->position().toPoint());
    CPage::mousePressEvent(event);
}

}  // namespace zel
