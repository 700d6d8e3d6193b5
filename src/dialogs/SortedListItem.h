// An item of a sorted list box, ordered the way the handheld's sorted lists order text: without
// regard to case, ties broken by the exact text.
#pragma once

#include <QListWidgetItem>

namespace zel {

inline bool ListTextLess(const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

class SortedListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override {
        return ListTextLess(text(), other.text());
    }
};

}  // namespace zel
