/*
 * Builds twenty drop-downs and three row labels on the page, lays them out and moves ratings
 * between them and the record's array. An item's index is the rating itself, so Exchange passes
 * indexes without converting text. The constructor gives the boxes no geometry: SetFont must run
 * before they are shown, as it sets the fonts and then calls Layout, which measures the labels.
 * The page owns the widgets as their parent; this class keeps plain pointers.
 */
#include "aerobic/CRatingBoxes.h"

#include <QLabel>
#include <algorithm>

#include "platform/CPickCombo.h"
#include "platform/DataExchange.h"
#include "platform/DialogUnits.h"

namespace zel {

namespace {

// Vertical positions and height are in dialog units, converted by DluRect; kRightMargin below is
// in pixels.
constexpr int kRowsY[3] = {88, 98, 109};
constexpr int kRowHeight = 10;
// The boxes end short of the window's edge, where its frame is.
constexpr int kRightMargin = 2;

// Drop-down arrows narrow enough for a two-digit rating box.
const QString kNarrowComboStyle = QStringLiteral(
    "QComboBox { border: 1px solid #808080; background: white; padding: 0px 1px; }"
    "QComboBox::drop-down { width: 9px; border-left: 1px solid #b0b0b0; }"
    "QComboBox::down-arrow { image: url(:/images/combo_arrow.svg); width: 5px; height: 3px; }");

QLabel* MakeLabel(QWidget* page, const char* text, const QRect& rect) {
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setGeometry(rect);
    return label;
}

bool HasEmptyItem(int minute) {
    const auto& m = CRatingBoxes::kMinutesWithEmptyItem;
    return std::find(m.begin(), m.end(), minute) != m.end();
}

}  // namespace

CRatingBoxes::CRatingBoxes(QWidget* page) : page_(page) {
    labels_[0] = MakeLabel(page, "Min. 1-8", DluRect(0, 89, 18, 8));
    labels_[1] = MakeLabel(page, "9-16", DluRect(0, 103, 18, 8));
    labels_[2] = MakeLabel(page, "17-20", DluRect(0, 111, 18, 8));
    for (int minute = 1; minute <= kRatingMinutes; ++minute) {
        auto* box = new CPickCombo(false, page);
        box->setObjectName(QStringLiteral("rating%1").arg(minute));
        // Items 0 to 10 take indexes 0 to 10, so the empty item, where there is one, has index 11.
        for (int i = 0; i <= 10; ++i)
            box->addItem(QString::number(i));
        if (HasEmptyItem(minute))
            box->addItem(QString());
        box->setAccessibleName(QStringLiteral("Minute %1").arg(minute));
        boxes_[minute - 1] = box;
    }
}

void CRatingBoxes::SetFont(const QFont& font) {
    for (QLabel* label : labels_)
        label->setFont(font);
    for (CPickCombo* box : boxes_)
        box->setFont(font);
    Layout();
}

void CRatingBoxes::Layout() {
    // The template's columns start inside the widest label and reach the window's edge: the
    // boxes begin after the labels' text and share the rest of the width; each label sits on
    // its row.
    int labelWidth = 0;
    for (QLabel* label : labels_)
        labelWidth = std::max(labelWidth, label->fontMetrics().horizontalAdvance(label->text()));
    const int left = labelWidth + 3;
    // Whole-pixel division keeps the columns equal and leaves any remainder at the right. If the
    // width were 278 and left 48, step would be 228 / 8 = 28, with 4 pixels over.
    const int step = (DluToPixelsX(139) - kRightMargin - left) / 8;
    for (int row = 0; row < 3; ++row) {
        const QRect r = DluRect(0, kRowsY[row], 1, kRowHeight);
        labels_[row]->setGeometry(0, r.y(), left - 1, r.height());
        labels_[row]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int minute = 1; minute <= kRatingMinutes; ++minute) {
        // Minute 9 gives row 1, column 0; minute 20 gives row 2, column 3.
        const int row = (minute - 1) / 8, column = (minute - 1) % 8;
        const QRect r = DluRect(0, kRowsY[row], 1, kRowHeight);
        boxes_[minute - 1]->setGeometry(left + step * column, r.y(), step, r.height());
    }
}

void CRatingBoxes::Exchange(DataExchange& dx, Ratings& ratings) {
    for (int m = 1; m <= kRatingMinutes; ++m) {
        CPickCombo* box = boxes_[m - 1];
        int index = ratings[m - 1];
        // A stored 11 selects the empty item for minute 1, but minute 2 has only 11 items, so
        // there it becomes -1. Saving with no selection then stores 0.
        if (!dx.SaveAndValidate() && index >= box->count())
            index = -1;  // a stored rating this box does not offer shows as no selection
        DdxCurSel(dx, box, index);
        if (dx.SaveAndValidate())
            ratings[m - 1] = static_cast<std::uint16_t>(index < 0 ? 0 : index);
    }
}

// Touches only widgets whose state differs, so repeated calls during painting do not set off
// further repaints. isVisibleTo(page_) gives the right answer even while the page itself is
// hidden.
void CRatingBoxes::Show(bool show) {
    for (CPickCombo* box : boxes_) {
        if (box->isVisibleTo(page_) != show)
            box->setVisible(show);
    }
    for (QLabel* label : labels_) {
        if (label->isVisibleTo(page_) != show)
            label->setVisible(show);
    }
}

void CRatingBoxes::StyleOnce() {
    if (styled_)
        return;
    styled_ = true;
    for (CPickCombo* box : boxes_)
        box->setStyleSheet(kNarrowComboStyle);
}

}  // namespace zel
