// Up-down arrows beside a buddy edit box (the set grid's weight boxes): each arrow reads the
// buddy's number, steps it by one within the range and writes the number back ("62.5" up is
// "63.5").
#pragma once

#include <QWidget>

class QLineEdit;

namespace zel {

class CUpDownCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CUpDownCtrl(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy) { buddy_ = buddy; }
    QLineEdit* Buddy() const { return buddy_; }
    void SetRange(int lower, int upper);
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }
    // Whole numbers only: an arrow goes from a fraction to the next whole number ("2.5" up is
    // "3", down is "2").
    void SetWholeNumbers(bool whole) { whole_ = whole; }
    // The last position set; used when the buddy holds no number.
    int Pos() const { return pos_; }

    // What a tap on the up (+1) or down (-1) arrow does.
    void Step(int delta);

signals:
    void stepped(int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLineEdit* buddy_ = nullptr;
    int lower_ = 0;
    int upper_ = 100;
    int pos_ = 0;
    bool whole_ = false;
    int pressed_ = 0;  // +1 up, -1 down, 0 none
};

}  // namespace zel
