#include <QApplication>
#include <cstdio>

#include "shell/CFitLogApp.h"
#include "shell/CommandLine.h"
#include "shell/WindowPlacement.h"

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    zel::AppOptions options;
    QString text;
    switch (zel::ParseCommandLine(args, options, &text)) {
        case zel::CommandLineAction::ShowText:
            std::fputs(text.toLocal8Bit().constData(), stdout);
            return 0;
        case zel::CommandLineAction::Error:
            std::fprintf(stderr, "zelmora: %s\n", text.toLocal8Bit().constData());
            return 2;
        case zel::CommandLineAction::Run:
            break;
    }
    // The scale must be known before the application starts. Without a scale of the user's, a
    // large screen gets a window of a sensible size; the tour's pictures stay at 1.
    if (options.scale <= 0 && options.screenshotDir.isEmpty() &&
        !qEnvironmentVariableIsSet("QT_SCALE_FACTOR") &&
        !qEnvironmentVariableIsSet("QT_SCREEN_SCALE_FACTORS")) {
        const int scale = zel::ScaleForPrimaryScreen(argc, argv);
        if (scale > 1)
            options.scale = scale;
    }
    if (options.scale > 0)
        qputenv("QT_SCALE_FACTOR", QByteArray::number(options.scale));
    QApplication app(argc, argv);
    return zel::CFitLogApp().Run(options);
}
