/*
 * Filters wheel events for the whole application. For each one over a widget, WheelValueBox climbs
 * to the enclosing value box; if that box lacks the focus, the filter offers a copy of the event
 * to the box's parents in turn and swallows the original. InstallWheelGuard attaches the filter
 * once for each application object.
 */
#include "platform/WheelGuard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace zel {

namespace {

bool HasFocus(QWidget* box) {
    // The window's own focus widget is asked. The focus may sit on a child, such as the line edit
    // inside a spin box, and that counts as the box having it.
    QWidget* focus = box->window()->focusWidget();
    return focus && (focus == box || box->isAncestorOf(focus));
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sees every event of the application, so the cheap type test comes first.
        // Receivers that are not widgets must be turned away before the static_cast below.
        if (event->type() != QEvent::Wheel || !watched->isWidgetType())
            return false;
        QWidget* box = WheelValueBox(static_cast<QWidget*>(watched));
        if (!box || HasFocus(box))
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Handed up by hand: a wheel that a program sends does not travel up by itself.
        for (QWidget* holder = box->parentWidget(); holder; holder = holder->parentWidget()) {
            // A fresh event for each holder, since the local position must be in that holder's
            // coordinates and its accepted flag must tell what this holder did.
            QWheelEvent passed(holder->mapFromGlobal(wheel->globalPosition()),
                               wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                               wheel->buttons(), wheel->modifiers(), wheel->phase(),
                               wheel->inverted(), wheel->source());
            QApplication::sendEvent(holder, &passed);
            // Stops at the first holder that takes the wheel, and never climbs past the window
            // into its owner.
            if (passed.isAccepted() || holder->isWindow())
                break;
        }
        // Returning true keeps the event from the box even when no holder wanted it.
        event->accept();
        return true;
    }
};

}  // namespace

QWidget* WheelValueBox(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        // Scroll bars are sliders by class, but the wheel over them should scroll, so they are
        // left out.
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w)))
            return w;
        // Tested after the widget itself. Stopping here keeps a drop-down's open list, which is a
        // window of its own, from counting as the drop-down.
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void InstallWheelGuard() {
    // The guard is a child of qApp and dies with it; the QPointer then turns null, so a later
    // application object gets a new guard.
    static QPointer<QObject> installed;
    if (installed || !qApp)
        return;
    installed = new WheelGuard(qApp);
    qApp->installEventFilter(installed);
}

}  // namespace zel
