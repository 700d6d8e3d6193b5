// A check box whose text wraps onto several lines within its rectangle, as the handheld's
// multi-line check boxes do; a tap anywhere on it toggles it.
#pragma once

#include <QCheckBox>

namespace zel {

class WrapCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace zel
