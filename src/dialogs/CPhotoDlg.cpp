#include "dialogs/CPhotoDlg.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>

#include "dialogs/CImageFile.h"
#include "platform/DialogUnits.h"
#include "platform/Environment.h"
#include "platform/Fonts.h"
#include "platform/ResourceIds.h"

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

    // The window's OK, which the handheld has in its title bar; Escape and the close box cancel.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    ok->setGeometry(DluRect(94, 124, 40, 13));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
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
    // The line stays left of OK.
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setFont(TahomaFontPixels(10));
    painter.drawText(QRect(10, 200, 150, 45), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QStringLiteral("Zelmora looks in its data folder first: %1")
                         .arg(QDir::toNativeSeparators(Env().folders.data)));
}

}  // namespace zel
