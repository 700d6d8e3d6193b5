#include "shell/ScreenshotTour.h"

#include <QApplication>
#include <QTabBar>
#include <array>

#include "platform/ModalHost.h"
#include "shell/CMainDlg.h"
#include "strength/StrengthScreenshots.h"

namespace zel {

void RunScreenshotTour(CMainDlg& main, const QString& dir) {
    static const std::array<const char*, 7> kNames = {"today",   "upper", "lower",   "aerobic",
                                                      "food",    "reports", "calendar"};
    QApplication::processEvents();
    for (int tab = 0; tab < 7; ++tab) {
        main.TabStrip()->setCurrentIndex(tab);
        QApplication::processEvents();
        SaveScreenshot(main, dir, QStringLiteral("main_%1_%2").arg(tab).arg(QString::fromLatin1(kNames[tab])));
    }
    SaveStrengthScreenshots(main, dir);
    main.TabStrip()->setCurrentIndex(0);
    main.OnExit();
}

}  // namespace zel
