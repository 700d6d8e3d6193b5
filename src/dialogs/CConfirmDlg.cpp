/*
 * Creates the controls of both optional modes up front and shows those that the flags ask for when
 * the dialog starts. The message is no control: it is broken into lines and painted on each paint
 * event. OK copies the fields into members and derives the two results from them, while Cancel
 * clears both, so a caller sets message and modes before the run and reads the results after it.
 */
#include "dialogs/CConfirmDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>

#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ModalHost.h"
#include "platform/ResourceIds.h"
#include "store/RegistryValues.h"

namespace zel {

CConfirmDlg::CConfirmDlg(Environment& env, QWidget* parent)
    : CDialogBase(env, parent),
      yesLabel_(new QLabel(QStringLiteral("Type 'yes' here and click OK to continue"), this)),
      yesEdit_(new QLineEdit(this)),
      dontShowBox_(new QCheckBox(QStringLiteral("Don't show this message again."), this)),
      ok_(new QPushButton(QStringLiteral("OK"), this)),
      cancel_(new QPushButton(QStringLiteral("Cancel"), this)) {
    setObjectName(QStringLiteral("CConfirmDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(153));

    yesLabel_->setObjectName(QString::number(kCtlYesLabel));
    yesLabel_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    yesLabel_->setGeometry(DluRect(5, 103, 129, 10));
    yesEdit_->setObjectName(QString::number(kCtlYesEdit));
    yesEdit_->setGeometry(DluRect(40, 115, 59, 12));
    dontShowBox_->setObjectName(QString::number(kCtlDontShow));
    // The box lies over the yes field (rows 117 to 127 against 115 to 127), so the layout has room
    // for just one of the two modes at a time.
    dontShowBox_->setGeometry(DluRect(15, 117, 115, 10));

    ok_->setObjectName(QString::number(ids::kIdOk));
    ok_->setGeometry(DluRect(24, 134, 42, 14));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { PressOk(); });
    // Only OK is ever the default: Enter never cancels, wherever the focus starts.
    cancel_->setAutoDefault(false);
    cancel_->setObjectName(QString::number(ids::kIdCancel));
    cancel_->setGeometry(DluRect(73, 134, 42, 14));
    connect(cancel_, &QPushButton::clicked, this, [this] { PressCancel(); });
}

QRect CConfirmDlg::MessageRect() {
    // Both corners belong to the rectangle: it is 230 pixels wide and 310 high, and bottom() is
    // 314.
    return QRect(QPoint(5, 5), QPoint(234, 314));
}

QStringList CConfirmDlg::MessageLines(const QString& message, const QFont& font) {
    // A word joiner between the letters of a word leaves the blanks as the only breaks.
    constexpr QChar kJoiner(0x2060);
    QStringList lines;
    // An empty paragraph still gives one empty line, so blank lines in the message keep their
    // height.
    for (const QString& paragraph : message.split(QLatin1Char('\n'))) {
        QString joined;
        for (int i = 0; i < paragraph.size(); ++i) {
            // "ab c" gets a joiner between a and b but none beside the blank, so the line can
            // break before c and nowhere else.
            if (i > 0 && !paragraph[i].isSpace() && !paragraph[i - 1].isSpace())
                joined += kJoiner;
            joined += paragraph[i];
        }
        QTextLayout layout(joined, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides how much text the line takes, so its start and length are read
            // after this. A word wider than the area stays whole on its line and runs over.
            line.setLineWidth(MessageRect().width());
            QString text = joined.mid(line.textStart(), line.textLength());
            // The joiners go out again, and so does the blank at the break, which would push the
            // centred line off the middle.
            lines << text.remove(kJoiner).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

void CConfirmDlg::OnInitDialog() {
    // A second run of the same object must not start with the results of the first.
    okPressed_ = false;
    confirmed_ = false;
    // The message is painted: a screen reader reads it from here.
    setAccessibleDescription(message_);
    yesLabel_->setVisible(requireYes_);
    yesEdit_->setVisible(requireYes_);
    dontShowBox_->setVisible(dontShow_);
    cancel_->setVisible(!dontShow_);
    if (requireYes_)
        yesEdit_->setFocus();
    else
        ok_->setFocus();
    CDialogBase::OnInitDialog();
}

void CConfirmDlg::DoDataExchange(DataExchange& dx) {
    DdxText(dx, yesEdit_, typed_);
    DdxCheck(dx, dontShowBox_, dontShowTicked_);
}

void CConfirmDlg::OnOK() {
    UpdateData(true);
    okPressed_ = true;
    // The comparison is exact: "Yes" or "yes " closes the dialog with okPressed_ true but
    // confirmed_ false.
    confirmed_ = !requireYes_ || typed_ == QLatin1String("yes");
    // A failed registry write is shown to the user but does not undo the OK.
    if (dontShow_ && dontShowTicked_ == 1 &&
        !Env().registry.SetDword(QStringLiteral("DontShow"), 1))
        Env().modal.ShowMessage(Env().registry.LastError());
    done(ids::kIdOk);
}

void CConfirmDlg::OnCancel() {
    okPressed_ = false;
    confirmed_ = false;
    done(ids::kIdCancel);
}

void CConfirmDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QRect area = MessageRect();
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    int y = area.top();
    for (const QString& line : MessageLines(message_, font())) {
        // Tests the top of a line, so the last one may reach below the area. With a line height of
        // 13, the 24th line starts at 304 and is painted; the next would start at 317 and is
        // dropped.
        if (y >= area.bottom())
            break;
        painter.drawText(QRect(area.left(), y, area.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, line);
        y += lineHeight;
    }
}

}  // namespace zel
