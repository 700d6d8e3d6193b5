// A list view in report mode (columns with headings, full-row selection) whose tap-and-hold
// (a long press, or a right click) pops up a menu at the tap point: the item menu when the
// point lies on a row, which is then selected and focused, else the empty-space menu. The
// chosen item's command is sent through menuCommand.
#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTreeWidget>
#include <vector>

namespace zel {

class CContextListCtrl : public QTreeWidget {
    Q_OBJECT
public:
    struct Column {
        QString heading;
        int width;  // pixels
        Qt::Alignment alignment;
    };
    struct MenuItem {
        int command;  // 0: a separator
        QString text;
    };

    explicit CContextListCtrl(QWidget* parent = nullptr);

    void SetColumns(const std::vector<Column>& columns);
    void SetItemMenu(std::vector<MenuItem> items) { itemMenu_ = std::move(items); }
    void SetEmptyMenu(std::vector<MenuItem> items) { emptyMenu_ = std::move(items); }

    void DeleteAllItems() { clear(); }
    void AddRow(const QStringList& texts);
    int RowCount() const { return topLevelItemCount(); }
    QString RowText(int row, int column) const;
    // 0-based; -1 when no row is selected.
    int SelectedRow() const;
    void SelectRow(int row);
    // Where row `row` is drawn, in viewport coordinates.
    QRect RowRect(int row) const;

    // Tap-and-hold at a point of the viewport: picks and shows the menu (not waiting for it).
    QMenu* TapAndHold(const QPoint& viewportPos);
    // The pop-up menu currently shown, or nullptr.
    QMenu* ShownMenu() const;

signals:
    void menuCommand(int command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QMenu* ShowMenu(const std::vector<MenuItem>& items, const QPoint& viewportPos);

    std::vector<MenuItem> itemMenu_;
    std::vector<MenuItem> emptyMenu_;
    std::vector<Qt::Alignment> alignments_;
    QPointer<QMenu> menu_;  // clears itself when the menu goes
    QTimer holdTimer_;
    QPoint pressPos_;
};

}  // namespace zel
