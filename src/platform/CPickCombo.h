// A pick list box. Editable, it takes any text as typed: no completion, no re-casing, and leaving
// the box never turns the typed text into a list item. Only a choice from its drop-down list is
// a pick (picked); typing, arrow keys and the wheel change the text but pick nothing. The
// drop-down opens as wide as its longest item, with a highlight that stays readable.
#pragma once

#include <QComboBox>

namespace zel {

class CPickCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CPickCombo(bool editable, QWidget* parent = nullptr);

    // What the box showed when its drop-down list last opened: the text a pick replaced.
    const QString& ShownBeforePick() const { return shownBeforePick_; }
    // The width the drop-down list needs for its longest item.
    int PopupWidth() const;

    void showPopup() override;
    void hidePopup() override;

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

signals:
    // The user chose item index from the drop-down list (also the item already shown).
    void picked(int index);

private:
    QString shownBeforePick_;
    bool closingOnChoice_ = false;
    bool listStyled_ = false;
};

}  // namespace zel
