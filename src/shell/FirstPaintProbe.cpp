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
    FirstPaintFilter(QWidget* widget, std::function<void()> then)
        : QObject(widget), then_(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            // Once the paint has run and reached the window.
            QTimer::singleShot(0, parent(), [then = std::move(then_)] {
                if (qEnvironmentVariableIsSet("ZELMORA_FIRST_PAINT_PROBE")) {
                    std::printf("first-paint %ld\n", PeakResidentKb());
                    std::fflush(stdout);
                    std::_Exit(0);
                }
                then();
            });
            then_ = nullptr;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

}  // namespace

void WatchFirstPaint(QWidget* widget, std::function<void()> then) {
    if (widget)
        widget->installEventFilter(new FirstPaintFilter(widget, std::move(then)));
}

}  // namespace zel
