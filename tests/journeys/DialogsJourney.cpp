/*
 * Opens the program's dialogs from the menu or the toolbar and closes them in the ways a person
 * can, checking what is kept and what is dropped. An answer for a dialog is set up before the step
 * that opens it, and AllAnswered afterwards shows that the dialog did appear. Beyond closing, the
 * tests check where the first notice stands, that the options are saved by OK alone, and that the
 * set grid writes its rows on Enter but not on Escape. Results are read from the settings and the
 * store rather than from the dialogs.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include "platform/CCommandBar.h"

#include "dialogs/CPage.h"
#include "journeys/Journey.h"
#include "shell/CMainDlg.h"
#include "strength/CSetGridDlg.h"
#include "strength/StrengthRecords.h"

namespace zel::journey {
namespace {

enum class Close { OkButton, Enter, Escape, CloseBox };

// Words for the trace, so a failure reads like "Help closed with Escape".
const char* Name(Close how) {
    switch (how) {
        case Close::OkButton:
            return "the OK button";
        case Close::Enter:
            return "Enter";
        case Close::Escape:
            return "Escape";
        case Close::CloseBox:
            return "the close box";
    }
    // Reached only by a value outside the enumeration; without it the function could end without
    // returning anything.
    return "";
}

class Dialogs : public Journey {
protected:
    // The returns hand back nothing; they only end the switch case, in place of a break.
    void CloseAs(QWidget* window, Close how) {
        switch (how) {
            case Close::OkButton:
                return ClickButton(window, QStringLiteral("OK"));
            case Close::Enter:
                return Key(window, Qt::Key_Return);
            case Close::Escape:
                return Key(window, Qt::Key_Escape);
            case Close::CloseBox:
                return CloseBox(window);
        }
    }
    // Asks the application, not a known window, so it works for whichever dialog was opened. A
    // modal widget that is already hidden does not count as open.
    static bool ModalOpen() {
        QWidget* modal = QApplication::activeModalWidget();
        return modal && modal->isVisible();
    }
};

// Every dialog of the menu closes with its OK button, with Enter, with Escape and with its close
// box (the harness checks each one's title bar).
TEST_F(Dialogs, EveryMenuDialogClosesAsAPersonClosesIt) {
    Start();
    const QString items[] = {"About", "View Photo",   "Options", "Utilities",
                             "Help",  "Manage Users", "Goals"};
    // One running program serves all the passes, so a dialog that stays open would also get in the
    // way of the next one.
    for (const QString& item : items) {
        for (Close how : {Close::OkButton, Close::Enter, Close::Escape, Close::CloseBox}) {
            // In the goals, Enter makes a new line.
            if (item == QLatin1String("Goals") && how == Close::Enter)
                continue;
            SCOPED_TRACE(item.toStdString() + " closed with " + Name(how));
            Answer([this, how](QWidget* w) { CloseAs(w, how); });
            ChooseFromMenu(item);
            ASSERT_TRUE(AllAnswered());
            EXPECT_TRUE(WaitFor([] { return !ModalOpen(); }, 2000)) << "still open";
        }
    }
    // Qt needs CustomizeWindowHint before single title bar buttons can be left out; here the
    // maximize button is, while minimize stays.
    const Qt::WindowFlags main = Main().windowFlags();
    EXPECT_TRUE(main.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(main.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(main.testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(Dialogs, TheFirstStartNoticeIsCentredOnTheMainWindowInTheMiddleOfTheScreen) {
    QRect notice;
    Answer([&notice](QWidget* w) {
        // Copied while the notice is still open, because the main window can be compared with it
        // only after Start has returned.
        notice = w->geometry();
        EXPECT_EQ(w->windowTitle(), "Zelmora");
        ClickButton(w, QStringLiteral("OK"));
    });
    // Unlike the other tests' plain Start, this one meets the first-start notice, so its answer
    // has to be in place already.
    Start(false);
    ASSERT_TRUE(AllAnswered());
    const QRect main = Main().geometry();
    // The horizontal and vertical offsets are added, so both together may come to 2 pixels at
    // most; centres of odd and even sizes round differently.
    EXPECT_LE((notice.center() - main.center()).manhattanLength(), 2)
        << notice.x() << "," << notice.y() << " on " << main.x() << "," << main.y();
    // Its middle, give or take the rounding of odd sizes.
    const QRect screen = Main().screen()->availableGeometry();
    EXPECT_LE((main.center() - screen.center()).manhattanLength(), 6);
}

TEST_F(Dialogs, OptionsOkKeepsTheChangeAndCancelLeavesIt) {
    Start();
    // Settings the dialog does not show as changed stay as they were.
    Settings().SetDword("PullWt", 1);
    Settings().SetDword("FillIn", 1);
    const QString sameDate = QStringLiteral("Keep all screens on the same date.");
    Answer([&](QWidget* options) {
        EXPECT_EQ(options->windowTitle(), "Options");
        ClickButton(options, sameDate);
        ClickButton(options, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Options"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Settings().GetDword("CkDate"), 1u);
    EXPECT_EQ(Settings().GetDword("PullWt"), 1u);
    EXPECT_EQ(Settings().GetDword("FillIn"), 1u);

    using Cancelling = std::pair<const char*, std::function<void(QWidget*)>>;
    // Three ways out that must all drop the change. They share the loop below, where the way out
    // is the only difference.
    const Cancelling cancels[] = {
        {"Cancel", [](QWidget* w) { ClickButton(w, QStringLiteral("Cancel")); }},
        {"Escape", [](QWidget* w) { Key(w, Qt::Key_Escape); }},
        {"the close box", [](QWidget* w) { CloseBox(w); }},
    };
    for (const Cancelling& cancel : cancels) {
        SCOPED_TRACE(cancel.first);
        Answer([&](QWidget* options) {
            auto* box = Find<QAbstractButton>(options, sameDate);
            ASSERT_NE(box, nullptr);
            // The box starts checked from the value saved above. In the second and third pass this
            // also shows that the cancelled click before it was not remembered.
            EXPECT_TRUE(box->isChecked());
            Click(box);
            cancel.second(options);
        });
        ChooseFromMenu(QStringLiteral("Options"));
        ASSERT_TRUE(AllAnswered());
        EXPECT_EQ(Settings().GetDword("CkDate"), 1u);
    }
}

// The set grid, shown over the pages, saves with Enter as with its disk button and leaves the
// day as it was with Escape.
TEST_F(Dialogs, TheSetGridSavesWithEnterAndCancelsWithEscape) {
    Start();
    // Reads the day through a records object of its own, so it sees what was stored and not what
    // the grid or the page still holds.
    auto exercisesStored = [this] {
        StrengthRecords records(Store(), Main().User(), BodyRegion::Upper);
        RecordedSets sets;
        records.ReadRecordedSets(kToday, sets);
        QStringList names;
        for (const RecordedSet& row : sets.rows)
            names << row.values.exercise;
        return names;
    };
    // Tab 1 is the Upper Body page, which has to be visible again once the grid has gone.
    ClickTab(Main(), 1);
    // The order matters: Enter stores Dumbbell Flyes first, and the Escape case then expects that
    // same row, not the bench press it picked.
    const struct {
        Qt::Key key;
        QString exercise;
        QStringList stored;
    } cases[] = {
        {Qt::Key_Return, "Dumbbell Flyes", {"Dumbbell Flyes"}},
        {Qt::Key_Escape, "Barbell Bench Press", {"Dumbbell Flyes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exercise.toStdString());
        ClickToolbar(QStringLiteral("Chest"));
        QWidget* grid = Main().SetGrid();
        ASSERT_TRUE(WaitFor([grid] { return grid->isVisible(); }));
        QComboBox* first = All<QComboBox>(grid).value(0);
        Pick(first, c.exercise);
        // Sent to the combo box that was just used, not to the grid, so the key has to work from
        // inside a field.
        Key(first, c.key);
        EXPECT_TRUE(WaitFor([grid] { return !grid->isVisible(); })) << "the grid stays";
        EXPECT_TRUE(Main().Page(Tab::UpperBody)->isVisible());
        EXPECT_EQ(exercisesStored(), c.stored);
        // The command bar comes back, laid out once the grid has gone.
        EXPECT_TRUE(WaitFor([this] { return FindWidget(Main().CommandBar(), "Chest"); }));
        EXPECT_TRUE(WaitFor([this] { return FindWidget(Main().CommandBar(), "Menu"); }));
    }
}

}  // namespace
}  // namespace zel::journey
