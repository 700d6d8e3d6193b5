#include "platform/CPickCombo.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace zel {

namespace {
const QColor kHighlight(0, 0, 128);
const QColor kHighlightedText(255, 255, 255);
}  // namespace

CPickCombo::CPickCombo(bool editable, QWidget* parent) : QComboBox(parent) {
    setEditable(editable);
    if (editable) {
        setInsertPolicy(QComboBox::NoInsert);
        // No completion: a typed prefix is not extended into an item, nor re-cased.
        setCompleter(nullptr);
        // Nor does leaving the box match its text against the items, which would re-case it
        // and report a choice the user never made.
        disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        // The drop-down closes right before it reports the item chosen in it.
        if (!closingOnChoice_)
            return;
        closingOnChoice_ = false;
        emit picked(index);
    });
}

int CPickCombo::PopupWidth() const {
    const QFontMetrics metrics(view()->font());
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Room for the item's margins and the frame on both sides.
    return std::max(width(), widest + scrollBar + 16);
}

void CPickCombo::showPopup() {
    shownBeforePick_ = currentText();
    if (!listStyled_) {
        // Here rather than at construction: the drop-down's window is made by the first call
        // of view(), and most boxes of a day are never opened.
        listStyled_ = true;
        QAbstractItemView* list = view();
        // The box's own style sheet would otherwise paint the chosen item too, as an empty white
        // box; the list's items are drawn as a list's.
        list->setItemDelegate(new QStyledItemDelegate(list));
        // The font the box was given while its drop-down did not exist yet.
        if (QWidget* container = list->parentWidget())
            container->setFont(font());
        // The chosen item shows white on dark blue whatever the box's own colours are.
        QPalette pal = list->palette();
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            pal.setColor(group, QPalette::Highlight, kHighlight);
            pal.setColor(group, QPalette::HighlightedText, kHighlightedText);
        }
        list->setPalette(pal);
        list->setStyleSheet(QStringLiteral("QAbstractItemView { selection-background-color: %1;"
                                           " selection-color: %2; }")
                                .arg(kHighlight.name(), kHighlightedText.name()));
    }
    view()->setMinimumWidth(PopupWidth());
    QComboBox::showPopup();
}

void CPickCombo::hidePopup() {
    // Closed without a choice (Escape, a tap outside), no item is reported; the keys and the
    // wheel, the only other sources of a report, clear the mark first.
    closingOnChoice_ = true;
    QComboBox::hidePopup();
}

void CPickCombo::changeEvent(QEvent* event) {
    // QComboBox hands a new font to its drop-down, making the drop-down's window to do so; until
    // the first showPopup makes it, the font is only the box's own.
    if (event->type() == QEvent::FontChange && !listStyled_) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void CPickCombo::keyPressEvent(QKeyEvent* event) {
    closingOnChoice_ = false;
    QComboBox::keyPressEvent(event);
}

void CPickCombo::wheelEvent(QWheelEvent* event) {
    closingOnChoice_ = false;
    QComboBox::wheelEvent(event);
}

}  // namespace zel
