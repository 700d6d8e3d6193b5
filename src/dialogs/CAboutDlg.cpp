/*
 * Builds a small fixed-size dialog in its constructor: a logo, two text labels and a default OK
 * button that closes it through the base class. Nothing is stored or read back.
 */
#include "dialogs/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "platform/ResourceIds.h"

namespace zel {

CAboutDlg::CAboutDlg(Environment& env, QWidget* parent) : CDialogBase(env, parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("Zelmora"));
    setFont(TahomaFont(8));
    setFixedSize(DluToPixelsX(124), DluToPixelsY(122));

    // Logical pixels, not dialog units: the picture is rendered for the screen's pixel ratio but
    // keeps this size on the window.
    constexpr QSize kLogoSize(32, 35);
    auto* logo = new QLabel(this);
    logo->setObjectName(QString::number(kBmpLogo));
    logo->setPixmap(RenderPicture(QStringLiteral("about_logo"), kLogoSize, devicePixelRatioF()));
    // Placed from the right edge, so the fixed size must be set before width() is read here.
    logo->setGeometry(width() - kLogoSize.width() - DluToPixelsX(7), DluToPixelsY(7),
                      kLogoSize.width(), kLogoSize.height());

    auto* name = new QLabel(QStringLiteral("Zelmora"), this);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(DluRect(7, 7, 70, 8));
    auto* version = new QLabel(QStringLiteral("v. 2.11"), this);
    version->setObjectName(QStringLiteral("version"));
    version->setGeometry(DluRect(7, 17, 70, 8));

    // The window's OK, which the handheld has in its title bar; Escape and the close box cancel.
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(ids::kIdOk));
    ok->setDefault(true);
    // Ends at 77 + 40 = 117 across and 102 + 13 = 115 down, which leaves 7 units to the right and
    // bottom edges of the 124 by 122 window.
    ok->setGeometry(DluRect(77, 102, 40, 13));
    connect(ok, &QPushButton::clicked, this, [this] { PressOk(); });
}

}  // namespace zel
