/*
 * Shows a flat, single-selection tree as a table and turns a long press, a right click or the menu
 * key into a pop-up menu. A left press starts a one-shot timer and remembers the point; moving too
 * far, releasing or a context menu event stops it. The timer and pointer events go through
 * TapAndHold, which picks the row menu or the empty-space menu, and ShowMenu builds it. A chosen
 * entry comes back as the menuCommand signal. Columns have to be set before rows are added.
 */
#include "platform/CContextListCtrl.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

namespace zel {

CContextListCtrl::CContextListCtrl(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setIndentation(0);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(QApplication::styleHints()->mousePressAndHoldInterval());
    connect(&holdTimer_, &QTimer::timeout, this, [this] { TapAndHold(pressPos_); });
}

void CContextListCtrl::SetColumns(const std::vector<Column>& columns) {
    // Set explicitly because setHeaderLabels can add columns but does not remove surplus ones from
    // an earlier, longer set.
    setColumnCount(static_cast<int>(columns.size()));
    QStringList headings;
    for (const Column& c : columns)
        headings << c.heading;
    setHeaderLabels(headings);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        header()->resizeSection(i, columns[i].width);
        headerItem()->setTextAlignment(i, columns[i].alignment | Qt::AlignVCenter);
    }
    alignments_.clear();
    for (const Column& c : columns)
        alignments_.push_back(c.alignment);
}

// Alignment is copied from alignments_ as it stands now, so a later SetColumns does not realign
// rows already added.
void CContextListCtrl::AddRow(const QStringList& texts) {
    auto* item = new QTreeWidgetItem(this, texts);
    for (int i = 0; i < static_cast<int>(alignments_.size()); ++i)
        item->setTextAlignment(i, alignments_[i] | Qt::AlignVCenter);
}

QString CContextListCtrl::RowText(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

int CContextListCtrl::SelectedRow() const {
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

// A row out of range, such as -1, clears the selection.
void CContextListCtrl::SelectRow(int row) {
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item) {
        clearSelection();
        return;
    }
    setCurrentItem(item);
    item->setSelected(true);
}

QRect CContextListCtrl::RowRect(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? visualItemRect(item) : QRect();
}

QMenu* CContextListCtrl::TapAndHold(const QPoint& viewportPos) {
    QTreeWidgetItem* item = itemAt(viewportPos);
    // A row scrolled wholly out of view, which the menu key can point at, counts as empty space.
    if (item && visualItemRect(item).intersects(viewport()->rect())) {
        setCurrentItem(item);
        item->setSelected(true);
        setFocus(Qt::OtherFocusReason);
        return ShowMenu(itemMenu_, viewportPos);
    }
    return ShowMenu(emptyMenu_, viewportPos);
}

// A closed or replaced menu may still exist until its deferred deletion runs, so visibility is
// checked as well as the pointer.
QMenu* CContextListCtrl::ShownMenu() const {
    return menu_ && menu_->isVisible() ? menu_ : nullptr;
}

QMenu* CContextListCtrl::ShowMenu(const std::vector<MenuItem>& items, const QPoint& viewportPos) {
    // Deleted later rather than at once, since this call may come from a handler the old menu is
    // still running.
    if (menu_)
        menu_->deleteLater();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    for (const MenuItem& m : items) {
        if (m.command == 0) {
            menu_->addSeparator();
            continue;
        }
        QAction* action = menu_->addAction(m.text);
        action->setData(m.command);
        // Copied by value: the entry belongs to a vector that a setter may replace while the menu
        // is open.
        const int command = m.command;
        connect(action, &QAction::triggered, this, [this, command] { emit menuCommand(command); });
    }
    QMenu* shown = menu_;
    // popup returns at once, and the menu deletes itself on closing, so callers must not keep the
    // returned pointer.
    shown->popup(viewport()->mapToGlobal(viewportPos));
    return shown;
}

void CContextListCtrl::contextMenuEvent(QContextMenuEvent* event) {
    // Otherwise a press still being held would open a second menu when the timer fires.
    holdTimer_.stop();
    if (event->reason() == QContextMenuEvent::Keyboard) {
        // The menu key means the row the keyboard stands on (its item menu holds Add too), or
        // the list itself when it stands on none.
        const QTreeWidgetItem* item = currentItem();
        if (item)
            TapAndHold(visualItemRect(item).center());
        else
            ShowMenu(emptyMenu_, QPoint(0, 0));
    } else {
        TapAndHold(event->pos());
    }
    event->accept();
}

void CContextListCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressPos_ = event->position().toPoint();
        holdTimer_.start();
    }
    QTreeWidget::mousePressEvent(event);
}

void CContextListCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Small jitter keeps the hold alive. The distance is the sum of both axes, so 6 right and 5
    // down counts as 11.
    if (holdTimer_.isActive() && (event->position().toPoint() - pressPos_).manhattanLength() >
                                     QApplication::startDragDistance())
        holdTimer_.stop();
    QTreeWidget::mouseMoveEvent(event);
}

void CContextListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    holdTimer_.stop();
    QTreeWidget::mouseReleaseEvent(event);
}

}  // namespace zel
