// The platform layer's geometry and controls as every page meets them: the dialog unit
// conversion against the templates, the pick list box, the wheel guard, the up-down arrows and
// the command bar's menus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "platform/CCommandBar.h"
#include "platform/CDialogBase.h"
#include "platform/CPickCombo.h"
#include "platform/CUpDownCtrl.h"
#include "platform/DialogUnits.h"
#include "platform/Fonts.h"
#include "platform/WheelGuard.h"
#include "support/PickUi.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

// The main window's tab strip covers the pages from this row down.
constexpr int kTabStripTop = 247;

TEST(DialogUnits, TemplatesFitBetweenTheirHeadingsAndTheTabStrip) {
    struct Case {
        const char* control;
        int topDlu, heightDlu;
    };
    // Lower controls of the page templates: each ends above the tab strip.
    for (const Case& c : {Case{"strength set list", 44, 96}, Case{"aerobic buttons", 128, 12}}) {
        SCOPED_TRACE(c.control);
        const QRect r = DluRect(2, c.topDlu, 10, c.heightDlu);
        EXPECT_LE(r.top() + r.height(), kTabStripTop);
    }
    // The food page's counters at 132 units: a line of the page's text shows whole.
    const QFontMetrics page(TahomaFont(8));
    EXPECT_LE(DluToPixelsY(132) + page.height(), kTabStripTop);
    // The today page's goals field, at 95 units, starts under its heading (painted to y 165).
    EXPECT_GE(DluToPixelsY(95), 165);
    // Across, the full page width still fills the window.
    EXPECT_EQ(DluToPixelsX(139), 240);
    EXPECT_EQ(DluToPixelsY(8), 14);
}

// A pick list box of a dialog shown offscreen, with its picks counted.
class PickComboTest : public ::testing::Test {
protected:
    PickComboTest() {
        for (const char* item : {"Dumbbell Bench Press", "Dumbbell Flyes", "Incline Press"})
            box->addItem(QString::fromLatin1(item));
        box->setGeometry(0, 0, 60, 20);
        QObject::connect(box, &CPickCombo::picked, [this](int index) { picks << index; });
        dialog.show();
        QApplication::processEvents();
    }
    test::UiEnv u;
    CDialogBase dialog{u.env()};
    CPickCombo* box = new CPickCombo(true, &dialog);
    QList<int> picks;
};

TEST_F(PickComboTest, TypedTextStaysAsTypedAndOnlyTheDropDownPicks) {
    // An item in other case, a prefix of an item, an item exactly: leaving the box keeps each
    // as typed and picks nothing.
    for (const char* typed : {"dumbbell flyes", "Dumbbell", "Dumbbell Flyes", "Rowing"}) {
        SCOPED_TRACE(typed);
        test::TypeAndLeave(box, QString::fromLatin1(typed));
        EXPECT_EQ(box->currentText(), QString::fromLatin1(typed));
        EXPECT_TRUE(picks.isEmpty());
    }
    // The drop-down closed without a choice, then arrow keys step through the items: nothing
    // is picked.
    box->showPopup();
    box->hidePopup();
    box->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(box, &down);
    EXPECT_TRUE(picks.isEmpty());

    box->setEditText(QStringLiteral("Flyes typed over"));
    test::ChooseFromList(box, QStringLiteral("Incline Press"));
    EXPECT_EQ(picks, QList<int>{2});
    EXPECT_EQ(box->currentText(), "Incline Press");
    EXPECT_EQ(box->ShownBeforePick(), "Flyes typed over");
    // The item already current, chosen again, is a pick too.
    test::ChooseFromList(box, QStringLiteral("Incline Press"));
    EXPECT_EQ(picks, (QList<int>{2, 2}));
}

TEST_F(PickComboTest, DropDownIsAsWideAsItsLongestItemWithAReadableHighlight) {
    box->showPopup();
    QApplication::processEvents();
    QWidget* list = box->view();
    const int longest = QFontMetrics(list->font()).horizontalAdvance("Dumbbell Bench Press");
    EXPECT_GT(longest, box->width());
    EXPECT_GE(list->width(), longest);
    // The chosen item's text against its background: a contrast of at least 4.5 to 1.
    const QPalette pal = list->palette();
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double a = luminance(pal.color(QPalette::Active, QPalette::Highlight));
    const double b = luminance(pal.color(QPalette::Active, QPalette::HighlightedText));
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5);
    box->hidePopup();
}

// A dialog holding value boxes, which counts the wheel notches that reach it.
class WheelDialog : public CDialogBase {
public:
    using CDialogBase::CDialogBase;
    int wheels = 0;

protected:
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        event->accept();
    }
};

TEST(WheelGuard, AValueBoxTurnsOnlyWithTheFocusOtherwiseTheWheelGoesToItsHolder) {
    test::UiEnv u;
    WheelDialog dialog(u.env());
    auto* combo = new CPickCombo(true, &dialog);
    combo->addItems({"0", "1", "2", "3", "4", "5", "6"});
    combo->setGeometry(0, 0, 60, 20);
    auto* fixed = new QComboBox(&dialog);
    fixed->addItems({"0", "1", "2", "3"});
    fixed->setGeometry(0, 30, 60, 20);
    auto* spin = new QSpinBox(&dialog);
    spin->setGeometry(0, 60, 60, 20);
    auto* other = new QLineEdit(&dialog);
    other->setGeometry(0, 90, 60, 20);
    combo->setCurrentIndex(2);
    fixed->setCurrentIndex(2);
    spin->setValue(5);
    dialog.show();
    QApplication::processEvents();
    other->setFocus();

    struct Case {
        const char* box;
        QWidget* target;  // where the pointer is
        std::function<int()> value;
    };
    const Case cases[] = {
        {"text of an editable pick list", combo->lineEdit(), [&] { return combo->currentIndex(); }},
        {"editable pick list", combo, [&] { return combo->currentIndex(); }},
        {"drop-down list", fixed, [&] { return fixed->currentIndex(); }},
        {"spin box", spin, [&] { return spin->value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const int before = c.value(), wheelsBefore = dialog.wheels;
        test::WheelOver(c.target);
        EXPECT_EQ(c.value(), before);
        EXPECT_EQ(dialog.wheels, wheelsBefore + 1);

        // With the focus the box turns (a wheel over its text reaches the box itself).
        c.target->setFocus();
        test::WheelOver(WheelValueBox(c.target));
        EXPECT_NE(c.value(), before);
        EXPECT_EQ(dialog.wheels, wheelsBefore + 1);
        other->setFocus();
    }
}

// A dialog whose field writes the dialog when the user leaves it.
class LeavingDialog : public CDialogBase {
public:
    LeavingDialog(Environment& env, int& lateCalls, QWidget* parent) : CDialogBase(env, parent) {
        setWindowFlags(Qt::Widget);  // a page inside a window
        field->setGeometry(0, 0, 60, 20);
        next->setGeometry(0, 30, 60, 20);
        connect(field, &QLineEdit::editingFinished, this, [this, &lateCalls] {
            if (gone_)
                ++lateCalls;
            else
                UpdateData(true);
        });
    }
    ~LeavingDialog() override { gone_ = true; }
    QLineEdit* field = new QLineEdit(this);
    QLineEdit* next = new QLineEdit(this);

protected:
    void DoDataExchange(DataExchange& dx) override { DdxText(dx, field, text_); }

private:
    QString text_;
    bool gone_ = false;
};

TEST(DialogBase, ADialogTakenDownWithTheFocusInAFieldHearsNothingFromIt) {
    test::UiEnv u;
    QWidget window;
    auto* outside = new QLineEdit(&window);
    outside->setGeometry(0, 100, 60, 20);
    int lateCalls = 0;
    auto* dialog = new LeavingDialog(u.env(), lateCalls, &window);
    dialog->setGeometry(0, 0, 80, 60);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    dialog->field->setFocus();
    dialog->field->setText(QStringLiteral("12"));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), dialog->field);
    // Taken down, the dialog hands the focus on, and its field reports leaving.
    delete dialog;
    EXPECT_EQ(lateCalls, 0);
}

TEST(UpDown, StepsByOneFromTheShownValueWithinItsRange) {
    QLineEdit buddy;
    CUpDownCtrl arrows;
    arrows.SetBuddy(&buddy);
    arrows.SetRange(0, 999);
    struct Case {
        const char* shown;
        int delta;
        const char* after;
    };
    for (const Case& c : {Case{"62.5", +1, "63.5"}, Case{"62.5", -1, "61.5"}, Case{"12", +1, "13"},
                          Case{"998.5", +1, "999"}, Case{"0.5", -1, "0"}, Case{"1200", -1, "999"},
                          Case{"-3", +1, "0"}}) {
        SCOPED_TRACE(c.shown);
        buddy.setText(QString::fromLatin1(c.shown));
        arrows.Step(c.delta);
        EXPECT_EQ(buddy.text(), QString::fromLatin1(c.after));
    }
}

TEST(CommandBar, MenusOpenUpwardsFromTheBar) {
    QWidget window;
    window.setGeometry(100, 100, 240, 294);
    auto* bar = new CCommandBar(&window);
    bar->setGeometry(0, 268, 240, 26);
    QMenu menu;
    for (const char* item : {"Goals", "About", "Options", "Exit"})
        menu.addAction(QString::fromLatin1(item));
    bar->InsertMenuBar(QStringLiteral("Menu"), &menu);
    window.show();
    QApplication::processEvents();

    QRect shown;
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.geometry();
        menu.close();
    });
    bar->MenuButton()->showMenu();
    ASSERT_TRUE(shown.isValid());
    const QPoint barTop = bar->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(shown.bottom() + 1, barTop.y());
    EXPECT_EQ(shown.left(), bar->MenuButton()->mapToGlobal(QPoint(0, 0)).x());
}

}  // namespace
}  // namespace zel
