// The aerobic page's twenty minute ratings: a drop-down for each of the first twenty minutes
// in three rows under their labels, shown or hidden together by ShowBox.
#pragma once

#include <array>

#include "aerobic/AerobicRecords.h"

class QFont;
class QLabel;
class QWidget;

namespace zel {

class CPickCombo;
class DataExchange;

class CRatingBoxes {
public:
    // Minutes (1-based) whose rating box has the twelfth, empty item.
    static constexpr std::array<int, 13> kMinutesWithEmptyItem = {1,  3,  4,  5,  6,  7, 11,
                                                                  13, 14, 17, 18, 19, 20};

    // Makes the labels and the boxes on page.
    explicit CRatingBoxes(QWidget* page);

    QLabel* Label(int row) const { return labels_[row]; }  // row 0..2
    CPickCombo* Box(int minute) const { return boxes_[minute - 1]; }
    const std::array<CPickCombo*, kRatingMinutes>& Boxes() const { return boxes_; }

    // The page's small font; the rows are laid out for it.
    void SetFont(const QFont& font);
    void Exchange(DataExchange& dx, Ratings& ratings);
    void Show(bool show);
    // The boxes' narrow style, set once at the page's first showing.
    void StyleOnce();

private:
    void Layout();

    QWidget* page_;
    std::array<QLabel*, 3> labels_{};
    std::array<CPickCombo*, kRatingMinutes> boxes_{};
    bool styled_ = false;
};

}  // namespace zel
