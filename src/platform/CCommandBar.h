// The bar at the bottom of the window: the "Menu" pop-up and the current page's toolbar.
// Every item sends its command identifier through commandTriggered.
#pragma once

#include <QIcon>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QMenu;
class QToolButton;

namespace zel {

class CCommandBar : public QWidget {
    Q_OBJECT
public:
    explicit CCommandBar(QWidget* parent = nullptr);

    // Removes the menu bar, separators and buttons.
    void Clear();
    // A drop-up menu button with this text; the menu stays owned by the caller.
    void InsertMenuBar(const QString& text, QMenu* menu);
    void AddSeparator(int width);
    void AddButton(int command, const QIcon& icon, const QString& toolTip);

    // What the bar holds, left to right: "menu:Menu", "separator:6", "button:32832".
    QStringList Contents() const;
    QToolButton* ButtonFor(int command) const;
    QToolButton* MenuButton() const;

signals:
    void commandTriggered(int command);

private:
    QHBoxLayout* layout_;
};

}  // namespace zel
