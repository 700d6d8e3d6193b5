/*
 * Puts the shared question and confirmation dialogs through their modes and checks what each
 * leaves behind. Most tests queue a handler on the UiEnv host first; running the dialog modally
 * then calls the handler, which inspects the controls, fills them in and presses a button.
 * Afterwards the test reads the answer from the dialog object and, for the don't-show mode, from
 * the settings. The Enter key test shows the dialog itself and sends it a key event, and the last
 * test calls the static line breaker with no modal run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include "platform/ResourceIds.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <algorithm>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CQuestionDlg.h"
#include "dialogs/HelpText.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

using test::UiEnv;

// Controls carry their resource number, in decimal, as object name. The result is null unless both
// name and type fit; asking for QWidget accepts a control of any kind, as for the label.
template <class T>
T* Control(QWidget& dialog, int id) {
    return dialog.findChild<T*>(QString::number(id));
}

// Tells a missing key from one stored as 0, which reading the value cannot do.
bool Stored(UiEnv& u, const char* name) {
    QSettings ini(u.settingsPath(), QSettings::IniFormat);
    return ini.contains(QString::fromLatin1(name));
}

TEST(QuestionDlg, OkAnswersOneCancelZeroAndShowsTheQuestion) {
    UiEnv u;
    const QString question = QStringLiteral("OK to delete this aerobic exercise?");
    // Queued before Ask, because Ask returns only once the dialog has been answered.
    u.host().Expect<CQuestionDlg>([&](CQuestionDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Zelmora");
        auto* text = Control<QPlainTextEdit>(d, CQuestionDlg::kCtlText);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->toPlainText(), question);
        EXPECT_TRUE(text->isReadOnly());
        d.PressOk();
    });
    EXPECT_EQ(CQuestionDlg::Ask(u.env(), question, nullptr), 1);
    // One queued answer serves one dialog, so the second Ask needs its own.
    u.host().ExpectCancel();
    EXPECT_EQ(CQuestionDlg::Ask(u.env(), question, nullptr), 0);
    EXPECT_TRUE(u.host().AllAnswered());
}

// One text for the box, and whether OK then counts as a confirmation.
struct TypedCase {
    const char* typed;
    bool confirmed;
};

class ConfirmRequireYes : public ::testing::TestWithParam<TypedCase> {};

// OK ends the dialog whatever was typed, so the two results part here: "Yes" gives OkPressed true
// and Confirmed false. A caller that needs the typed word must ask Confirmed.
TEST_P(ConfirmRequireYes, OnlyExactLowerCaseYesConfirms) {
    UiEnv u;
    CConfirmDlg d(u.env(), nullptr);
    d.SetMessage(QStringLiteral("This will delete the user."));
    d.SetRequireYes();
    const QString typed = QString::fromUtf8(GetParam().typed);
    u.host().Expect<CConfirmDlg>([&](CConfirmDlg& dlg) {
        // isHidden reads the control's own flag, so the check holds whether or not the dialog is
        // on screen.
        EXPECT_FALSE(Control<QLineEdit>(dlg, CConfirmDlg::kCtlYesEdit)->isHidden());
        EXPECT_FALSE(Control<QWidget>(dlg, CConfirmDlg::kCtlYesLabel)->isHidden());
        EXPECT_TRUE(Control<QCheckBox>(dlg, CConfirmDlg::kCtlDontShow)->isHidden());
        EXPECT_FALSE(Control<QPushButton>(dlg, 2)->isHidden());
        Control<QLineEdit>(dlg, CConfirmDlg::kCtlYesEdit)->setText(typed);
        dlg.PressOk();
    });
    u.env().modal.RunModal(d);
    EXPECT_TRUE(d.OkPressed());
    EXPECT_EQ(d.Confirmed(), GetParam().confirmed);
}

INSTANTIATE_TEST_SUITE_P(, ConfirmRequireYes,
                         ::testing::Values(TypedCase{"yes", true}, TypedCase{"Yes", false},
                                           TypedCase{"YES", false}, TypedCase{" yes", false},
                                           TypedCase{"yes ", false}, TypedCase{"", false}),
                         // What was typed, with its blanks shown: "yes", "_yes", "yes_", "nothing".
                         [](const auto& info) {
                             // gtest takes only letters, digits and underscores in a case name and
                             // refuses an empty or repeated one. The blank's place keeps " yes"
                             // and "yes " apart.
                             std::string name = info.param.typed;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name.empty() ? std::string("nothing") : name;
                         });

// The right word is in the box, so it is Cancel alone that withholds the confirmation.
TEST(ConfirmDlg, CancelLeavesBothResultsFalseEvenWithYesTyped) {
    UiEnv u;
    CConfirmDlg d(u.env(), nullptr);
    d.SetRequireYes();
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& dlg) {
        Control<QLineEdit>(dlg, CConfirmDlg::kCtlYesEdit)->setText("yes");
        dlg.PressCancel();
    });
    u.env().modal.RunModal(d);
    EXPECT_FALSE(d.OkPressed());
    EXPECT_FALSE(d.Confirmed());
}

TEST(ConfirmDlg, PlainFormConfirmsOnOkOnly) {
    for (bool ok : {true, false}) {
        // A new environment for each round, so no setting is carried from the first to the second.
        UiEnv u;
        // A fresh object has both modes off.
        CConfirmDlg d(u.env(), nullptr);
        d.SetMessage(QStringLiteral("Continue?"));
        u.host().Expect<CConfirmDlg>([ok](CConfirmDlg& dlg) {
            EXPECT_EQ(dlg.windowTitle(), "Zelmora");
            EXPECT_TRUE(Control<QLineEdit>(dlg, CConfirmDlg::kCtlYesEdit)->isHidden());
            EXPECT_TRUE(Control<QWidget>(dlg, CConfirmDlg::kCtlYesLabel)->isHidden());
            EXPECT_TRUE(Control<QCheckBox>(dlg, CConfirmDlg::kCtlDontShow)->isHidden());
            EXPECT_FALSE(Control<QPushButton>(dlg, 2)->isHidden());
            ok ? dlg.PressOk() : dlg.PressCancel();
        });
        u.env().modal.RunModal(d);
        EXPECT_EQ(d.OkPressed(), ok);
        EXPECT_EQ(d.Confirmed(), ok);
        // Neither button writes the key in this form, not even as 0.
        EXPECT_FALSE(Stored(u, "DontShow"));
    }
}

// Without the yes mode, OK alone confirms, so Confirmed is true with and without the tick.
TEST(ConfirmDlg, DontShowModeHasNoCancelAndWritesDontShowOnlyWithTheTick) {
    for (bool tick : {false, true}) {
        UiEnv u;
        CConfirmDlg d(u.env(), nullptr);
        d.SetDontShow();
        u.host().Expect<CConfirmDlg>([tick](CConfirmDlg& dlg) {
            EXPECT_TRUE(Control<QPushButton>(dlg, 2)->isHidden());
            EXPECT_FALSE(Control<QPushButton>(dlg, 1)->isHidden());
            EXPECT_TRUE(Control<QLineEdit>(dlg, CConfirmDlg::kCtlYesEdit)->isHidden());
            auto* box = Control<QCheckBox>(dlg, CConfirmDlg::kCtlDontShow);
            EXPECT_FALSE(box->isHidden());
            EXPECT_EQ(box->text(), "Don't show this message again.");
            box->setChecked(tick);
            dlg.PressOk();
        });
        u.env().modal.RunModal(d);
        EXPECT_TRUE(d.Confirmed());
        // Unticked, the key must be absent and not stored as 0; GetDword gives 0 in both cases, so
        // it could not show the difference alone.
        EXPECT_EQ(Stored(u, "DontShow"), tick);
        EXPECT_EQ(u.registry().GetDword(QStringLiteral("DontShow")), tick ? 1u : 0u);
    }
}

// The tick is written on OK, not when the box is clicked.
TEST(ConfirmDlg, TickedBoxThenCancelWritesNothing) {
    UiEnv u;
    CConfirmDlg d(u.env(), nullptr);
    d.SetDontShow();
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& dlg) {
        Control<QCheckBox>(dlg, CConfirmDlg::kCtlDontShow)->setChecked(true);
        dlg.PressCancel();
    });
    u.env().modal.RunModal(d);
    EXPECT_FALSE(d.OkPressed());
    EXPECT_FALSE(Stored(u, "DontShow"));
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

TEST(ConfirmDlg, PlainFormTakesEnterAsOk) {
    UiEnv u;
    CConfirmDlg d(u.env(), nullptr);
    d.SetMessage(QStringLiteral("Continue?"));
    // No modal run here, so the test does the preparing and showing itself. The pending events are
    // processed before the focus is read, as showing and activating may still be moving it.
    d.InitDialog();
    d.show();
    d.activateWindow();
    QApplication::processEvents();
    auto* ok = Control<QPushButton>(d, ids::kIdOk);
    auto* cancel = Control<QPushButton>(d, ids::kIdCancel);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_FALSE(cancel->isDefault());
    // With no focused child the key goes to the dialog. A focused Cancel button could take Enter
    // for itself, hence the check on the target.
    QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
    EXPECT_NE(target, cancel);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers at once, so the results can be read on the next line.
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(d.Finished());
    EXPECT_TRUE(d.OkPressed());
    EXPECT_TRUE(d.Confirmed());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// The message breaks at blanks and line ends only: an address, a path or a hyphenated word is
// never split over two lines.
TEST(ConfirmDlg, MessageLinesBreakOnlyAtBlanks) {
    UiEnv u;
    CConfirmDlg d(u.env(), nullptr);
    const QString help = HelpMessage(u.env().registry);
    const QString path = QStringLiteral("~/Documents/a-rather-long-folder-name/Default.zel");
    for (const QString& message : {help, QStringLiteral("Restore?  OK to proceed?\n") + path,
                                   QStringLiteral("Two\n\nparagraphs")}) {
        SCOPED_TRACE(message.toStdString());
        const QStringList lines = CConfirmDlg::MessageLines(message, d.font());
        // Nothing is lost or added but the breaks.
        QString joined = lines.join(QLatin1Char(' '));
        QString words = message;
        // simplified() turns each run of blanks into one: "Two", "", "paragraphs" joins with two
        // blanks and still equals the message with its line ends replaced.
        EXPECT_EQ(joined.simplified(),
                  words.replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified());
        for (const QString& word :
             message.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            // A word counts as whole when some line, split at blanks, has it as a piece. A path
            // broken at one of its hyphens would be found in no line.
            const bool whole = std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
                return l.split(QLatin1Char(' ')).contains(word);
            });
            EXPECT_TRUE(whole) << word.toStdString() << " is split";
        }
    }
    // The empty line between paragraphs must survive, which the comparison above cannot see
    // because it squeezes blanks.
    EXPECT_EQ(CConfirmDlg::MessageLines(QStringLiteral("Two\n\nparagraphs"), d.font()),
              (QStringList{"Two", "", "paragraphs"}));
    EXPECT_GT(CConfirmDlg::MessageLines(help, d.font()).size(), 2);
}

}  // namespace
}  // namespace zel
