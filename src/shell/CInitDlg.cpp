#include "shell/CInitDlg.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QProgressBar>
#include <QTimerEvent>

#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/ResourceIds.h"

namespace zel {

namespace {
// At the latest: a window that is never exposed must not hold the start-up.
constexpr int kTimerPeriodMs = 100;
// A change shows at once when the last one has been on the screen this long: a fast load is not
// slowed down by pictures nobody could see.
constexpr int kShowEveryMs = 40;
}  // namespace

CInitDlg::CInitDlg(Environment& env, std::function<void(CInitDlg&)> load, QWidget* parent)
    : CDialogBase(env, parent),
      load_(std::move(load)),
      logo_(new QLabel(this)),
      text_(new QLineEdit(this)),
      progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("CInitDlg"));
    setWindowTitle(QStringLiteral("Initializing Zelmora"));
    // No close box: the dialog ends only when the load has run.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(DluToPixelsX(108), DluToPixelsY(55));
    setFont(TahomaFont(8));

    const int width = DluToPixelsX(108);
    logo_->setObjectName(QStringLiteral("logo"));
    logo_->setPixmap(RenderPicture(QStringLiteral("logo"), QSize(128, 34), devicePixelRatioF()));
    logo_->setGeometry((width - 128) / 2, DluToPixelsY(3), 128, 34);
    text_->setObjectName(QString::number(ids::kCtlInitStepText));
    text_->setReadOnly(true);
    text_->setFrame(false);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->setGeometry(DluRect(4, 26, 100, 10));
    progress_->setObjectName(QString::number(ids::kCtlInitProgress));
    progress_->setTextVisible(false);
    progress_->setGeometry(DluRect(4, 40, 100, 9));
}

void CInitDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    timer_.start(kTimerPeriodMs, this);
    progress_->setRange(0, 6);
    progress_->setValue(0);
}

void CInitDlg::DoDataExchange(DataExchange& dx) {
    DdxText(dx, text_, stepText_);
}

void CInitDlg::SetStepText(const QString& text) {
    stepText_ = text;
    history_ << text;
    UpdateData(false);
    // The load holds the thread; let the new text show.
    if (ShowNow())
        text_->repaint();
}

void CInitDlg::Step() {
    progress_->setValue(qMin(progress_->maximum(), progress_->value() + 1));
    if (ShowNow())
        progress_->repaint();
}

bool CInitDlg::ShowNow() {
    if (shown_.isValid() && shown_.elapsed() < kShowEveryMs)
        return false;
    shown_.start();
    return true;
}

void CInitDlg::paintEvent(QPaintEvent* event) {
    CDialogBase::paintEvent(event);
    // The dialog is on the screen: the load need not wait any longer.
    if (!painted_ && timer_.isActive())
        timer_.start(0, this);
    painted_ = true;
}

void CInitDlg::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId())
        FireTimer();
    else
        CDialogBase::timerEvent(event);
}

void CInitDlg::RunLoad() {
    timer_.stop();
    if (loaded_)
        return;
    loaded_ = true;
    if (load_)
        load_(*this);
}

void CInitDlg::FireTimer() {
    RunLoad();
    done(ids::kIdOk);
}

void CInitDlg::PrepareUnattended() {
    RunLoad();
}

}  // namespace zel
