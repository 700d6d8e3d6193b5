#include "shell/CPhotoDlg.h"

#include <QDir>
#include <QPainter>

#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "shell/CImageFile.h"

namespace zel {

// The trailing blank belongs to the text.
const QString CPhotoDlg::kHint = QStringLiteral(
    "Place a 240x290 jpg file called 'picture.jpg' in the same folder as the Zelmora program.  "
    "This is a great place for a motivational photo! ");

CPhotoDlg::CPhotoDlg(Environment& env, QWidget* parent) : CDialogBase(env, parent) {
    setObjectName(QStringLiteral("CPhotoDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(139), DluToPixelsY(142));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

void CPhotoDlg::paintEvent(QPaintEvent* event) {
    CDialogBase::paintEvent(event);
    QPainter painter(this);
    // A larger picture is clipped by the window.
    if (DrawPictureFile(painter, Env().folders, QStringLiteral("picture.jpg"), 0, 0))
        return;
    painter.setPen(Qt::black);
    painter.drawText(HintRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, kHint);
    // An installed program's folder is seldom writable by its user: the data folder serves too.
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setFont(TahomaFontPixels(10));
    painter.drawText(QRect(10, 205, 220, 50), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Zelmora looks in its data folder first: %1")
                         .arg(QDir::toNativeSeparators(Env().folders.data)));
}

}  // namespace zel
