// The photo view (template 180): picture.jpg at its natural size, or a hint where to put one.
// The picture is decoded afresh at every paint.
#pragma once

#include <QString>

#include "platform/CDialogBase.h"

namespace zel {

class CPhotoDlg : public CDialogBase {
    Q_OBJECT
public:
    static constexpr int kTemplate = 180;
    static const QString kHint;
    static constexpr QRect HintRect() { return QRect(QPoint(40, 100), QPoint(199, 199)); }

    CPhotoDlg(Environment& env, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace zel
