/*
 * Builds a bar of menus, buttons and gaps from left to right that can be emptied and filled again.
 * The layout keeps a stretch as its last item: new widgets go in before it and Clear stops at it.
 * There is no separate list of contents; each widget carries its kind, and a button its command,
 * as dynamic properties that the lookups read back.
 */
#include "platform/CCommandBar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace zel {

namespace {
const char* const kKind = "zelKind";
const char* const kCommand = "zelCommand";

// Opens a menu of the bar upwards, its bottom on the bar's top edge, as the handheld did with
// its bar at the foot of the screen.
class UpwardMenu : public QObject {
public:
    // Being a child of the button, the filter is deleted with it and so drops off the menu, which
    // may outlive the button.
    UpwardMenu(QToolButton* button, CCommandBar* bar)
        : QObject(button), button_(button), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A cleared button is hidden but lives until its deferred deletion; its filter must no
        // longer place a menu that now hangs on a new button.
        if (event->type() == QEvent::Show && button_->isVisible()) {
            auto* menu = static_cast<QMenu*>(watched);
            const QPoint corner = button_->mapToGlobal(QPoint(0, 0));
            const int barTop = bar_->mapToGlobal(QPoint(0, 0)).y();
            // Menus are placed in screen coordinates, hence mapToGlobal. A bar top at 300 and a
            // menu 80 high put the menu at 220.
            menu->move(corner.x(), barTop - menu->height());
        }
        return false;
    }

private:
    QToolButton* button_;
    CCommandBar* bar_;
};
}  // namespace

CCommandBar::CCommandBar(QWidget* parent) : QWidget(parent), layout_(new QHBoxLayout(this)) {
    layout_->setContentsMargins(2, 1, 2, 1);
    layout_->setSpacing(1);
    layout_->addStretch(1);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    setPalette(pal);
}

void CCommandBar::Clear() {
    // The one item left is the stretch from the constructor.
    while (layout_->count() > 1) {
        QLayoutItem* item = layout_->takeAt(0);
        if (QWidget* w = item->widget()) {
            // Hidden at once, since deleteLater waits for the event loop; the delay lets a
            // button's own click handler clear the bar.
            w->hide();
            w->deleteLater();
        }
        // takeAt hands the item over to the caller, and deleting it does not delete its widget.
        delete item;
    }
}

void CCommandBar::InsertMenuBar(const QString& text, QMenu* menu) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    button->setProperty(kKind, QStringLiteral("menu:") + text);
    menu->installEventFilter(new UpwardMenu(button, this));
    // The stretch is at count() - 1, so inserting there puts the button after the earlier widgets
    // and keeps the stretch last.
    layout_->insertWidget(layout_->count() - 1, button);
}

void CCommandBar::AddSeparator(int width) {
    auto* gap = new QWidget(this);
    gap->setFixedWidth(width);
    gap->setProperty(kKind, QStringLiteral("separator:%1").arg(width));
    layout_->insertWidget(layout_->count() - 1, gap);
}

void CCommandBar::AddButton(int command, const QIcon& icon, const QString& toolTip) {
    auto* button = new QToolButton(this);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setProperty(kKind, QStringLiteral("button:%1").arg(command));
    button->setProperty(kCommand, command);
    connect(button, &QToolButton::clicked, this,
            [this, command] { emit commandTriggered(command); });
    layout_->insertWidget(layout_->count() - 1, button);
}

QStringList CCommandBar::Contents() const {
    QStringList out;
    for (int i = 0; i < layout_->count(); ++i) {
        // Null for the stretch. The test below uses isHidden, not isVisible, so a bar not yet on
        // screen still lists its widgets.
        QWidget* w = layout_->itemAt(i)->widget();
        // Widgets already cleared are on their way out.
        if (w && !w->property(kKind).isNull() && w->parent() == this && !w->isHidden())
            out << w->property(kKind).toString();
    }
    return out;
}

// The cast gives null for gaps and the stretch, which are passed over. Cleared buttons have left
// the layout and are not found.
QToolButton* CCommandBar::ButtonFor(int command) const {
    for (int i = 0; i < layout_->count(); ++i) {
        auto* b = qobject_cast<QToolButton*>(layout_->itemAt(i)->widget());
        if (b && b->property(kCommand).toInt() == command)
            return b;
    }
    return nullptr;
}

// Gives the leftmost button that has a menu, or null when there is none.
QToolButton* CCommandBar::MenuButton() const {
    for (int i = 0; i < layout_->count(); ++i) {
        auto* b = qobject_cast<QToolButton*>(layout_->itemAt(i)->widget());
        if (b && b->menu())
            return b;
    }
    return nullptr;
}

}  // namespace zel
