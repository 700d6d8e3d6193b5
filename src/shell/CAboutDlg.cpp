/*
 * Lays out a small fixed-size about box in the constructor, with a logo at the top right and two
 * lines of text at the left; nothing in it changes afterwards.
 */
#include "shell/CAboutDlg.h"

#include <QLabel>

#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"

namespace zel {

CAboutDlg::CAboutDlg(Environment& env, QWidget* parent) : CDialogBase(env, parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(124), DluToPixelsY(122));

    constexpr QSize kLogoSize(32, 35);
    auto* logo = new QLabel(this);
    logo->setObjectName(QString::number(kBmpLogo));
    logo->setPixmap(RenderPicture(QStringLiteral("about_logo"), kLogoSize, devicePixelRatioF()));
    // The x position counts back from the right edge through width(), so the fixed size has to be
    // set before this line.
    logo->setGeometry(width() - kLogoSize.width() - DluToPixelsX(7), DluToPixelsY(7),
                      kLogoSize.width(), kLogoSize.height());

    auto* name = new QLabel(QStringLiteral("Zelmora"), this);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(DluRect(7, 7, 70, 8));
    auto* version = new QLabel(QStringLiteral("v. 2.11"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(DluRect(7, 17, 70, 8));
}

}  // namespace zel
