/*
 * Runs a callback once after a widget's first paint, through an event filter that the widget owns.
 * The filter sees the paint before the widget does, so it only queues the work for the event loop.
 */
#include "shell/FirstPaintProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/PeakResident.h"

namespace zel {

namespace {

class FirstPaintFilter : public QObject {
public:
    FirstPaintFilter(QWidget* widget, std::function<void()> then)
        : QObject(widget), then_(std::move(then)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            // Once the paint has run and reached the window.
            auto* widget = static_cast<QWidget*>(parent());
            // With the widget as context, the queued call is dropped if the widget is destroyed
            // first.
            QTimer::singleShot(0, widget, [widget, then = std::move(then_)] {
                if (qEnvironmentVariableIsSet("ZELMORA_FIRST_PAINT_PROBE")) {
                    std::printf("first-paint %ld\n", PeakResidentKb());
                    std::fflush(stdout);
                    if (QWidget* window = widget->window())
                        window->close();
                    return;
                }
                then();
            });
            // A moved-from function may still test true; clearing it keeps later paints from
            // queuing again.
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
