#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "store/RegistryValues.h"

namespace zel {

namespace {

// The logical height of the handheld's screen, title bar and all.
constexpr int kWindowHeight = 320;
// How much of the title bar must be on a screen for the window to be reachable.
constexpr int kGrabWidth = 40;
constexpr int kGrabHeight = 20;

bool ParsePosition(const QString& text, QPoint& pos) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okX = false, okY = false;
    pos = QPoint(parts[0].trimmed().toInt(&okX), parts[1].trimmed().toInt(&okY));
    return okX && okY;
}

bool OnSomeScreen(const QRect& grab) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&grab](const QScreen* screen) {
        return screen->availableGeometry().contains(grab);
    });
}

bool PositionsAreKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The platform Qt is about to start: "-platform name" wins over QT_QPA_PLATFORM, as in Qt.
QString PlatformName(int argc, char** argv) {
    QString name = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            name = QString::fromLocal8Bit(argv[i + 1]);
    }
    return name.section(QLatin1Char(':'), 0, 0);
}

}  // namespace

int ScaleForScreenHeight(int screenHeight) {
    return std::max(1, screenHeight * 2 / 3 / kWindowHeight);
}

int ScaleForPrimaryScreen(int argc, char** argv) {
    // Qt's scale is fixed when the application starts, so the screen is measured by an
    // application of its own that ends before the real one begins. It gets a copy of the
    // arguments, since Qt takes out the ones it knows. A platform with no screen of its own has
    // nothing to fit, and is not started twice.
    const QString platform = PlatformName(argc, argv);
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return 1;
    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    int count = argc;
    QGuiApplication probe(count, args.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? ScaleForScreenHeight(screen->geometry().height()) : 1;
}

void RestoreWindowPosition(QWidget& window, const RegistryValues& registry) {
    QPoint pos;
    if (!PositionsAreKnown() || !ParsePosition(registry.GetString(kWindowPosValue), pos))
        return;
    // A screen that has gone, or a smaller one, must not leave the window out of reach.
    if (!OnSomeScreen(QRect(pos, QSize(kGrabWidth, kGrabHeight))))
        return;
    window.move(pos);
}

bool SaveWindowPosition(const QWidget& window, RegistryValues& registry) {
    if (!PositionsAreKnown())
        return true;
    const QPoint pos = window.pos();
    return registry.SetString(kWindowPosValue, QStringLiteral("%1,%2").arg(pos.x()).arg(pos.y()));
}

}  // namespace zel
