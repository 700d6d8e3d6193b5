#include "shell/FirstPaintProbe.h"

#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace zel {

namespace {

// VmHWM of /proc/self/status: the peak resident set so far, in kB; -1 where there is none.
long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

class FirstPaintFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // Once the paint has run and reached the window.
            QTimer::singleShot(0, [] {
                std::printf("first-paint %ld\n", PeakResidentKb());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

void WatchFirstPaint(QWidget* widget) {
    if (!widget || !qEnvironmentVariableIsSet("ZELMORA_FIRST_PAINT_PROBE"))
        return;
    widget->installEventFilter(new FirstPaintFilter(widget));
}

}  // namespace zel
