/*
 * Tests the editor for named lists and the combo boxes filled from the same lists, against a fresh
 * UiEnv that supplies the store, the dialog host and the recorded messages. Some tests build the
 * dialog through Editor and call its handlers directly; others register answers with the host
 * first and then let EditList or RunModal run the dialog to its end. An edit shows in up to four
 * places, which the tests compare: the items on screen, the stored list, the messages and
 * Result(). The user list gets extra cases because its names must also pass file name rules.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <functional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CListEditDlg.h"
#include "dialogs/PickLists.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

using test::UiEnv;

// Keeps the row order, so comparing with a fixed list checks the sorting as well as the content.
QStringList ComboItems(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The dialog's controls carry their numeric id in decimal as object name, and findChild looks them
// up by it. It gives null when no child has that type and name.
QLineEdit* Edit(CListEditDlg& d) {
    return d.findChild<QLineEdit*>(QString::number(CListEditDlg::kCtlEdit));
}
QListWidget* ListBox(CListEditDlg& d) {
    return d.findChild<QListWidget*>(QString::number(CListEditDlg::kCtlList));
}
QString Label(CListEditDlg& d, int id) {
    return d.findChild<QLabel*>(QString::number(id))->text();
}

void Type(CListEditDlg& d, const QString& text) {
    Edit(d)->setText(text);
}

// The match is case-sensitive and covers the whole text, so "Run" never picks "run". A missing
// item gives false and leaves the current item as it was, which lets callers stop with ASSERT_TRUE
// before OnDelete acts on another row.
bool SelectItem(CListEditDlg& d, const QString& text) {
    const auto found = ListBox(d)->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    ListBox(d)->setCurrentItem(found.first());
    return true;
}

// The editor is run through the host; the script works it while it is open.
struct Editor {
    // InitDialog is called by hand because no modal loop runs here; a test can then call OnAdd or
    // OnDelete and look at the dialog between the steps.
    Editor(UiEnv& u, const QString& list) : dlg(u.env(), list, nullptr) { dlg.InitDialog(); }
    CListEditDlg dlg;
};

// Filling creates the missing list with four default items, unlike opening the editor on the same
// list, which creates it empty. The old items are replaced, so "Something else" is gone
// afterwards, while both combos keep the text they showed.
TEST(PickList, FillsFromANewListWithItsDefaultsSortedAndKeepsTheShownTexts) {
    UiEnv u;
    QComboBox typed, picked;
    typed.setEditable(true);
    typed.setEditText("My own press");
    picked.addItems({"Dumbbell Flyes", "Something else"});
    picked.setCurrentIndex(0);
    int changes = 0;
    // Counts signals from the fill. "Dumbbell Flyes" moves from index 0 to index 2 of the sorted
    // items, yet the count must stay 0, or a mere refill would look like a choice by the user.
    QObject::connect(&picked, &QComboBox::currentIndexChanged, [&] { ++changes; });

    FillPickList(u.env(), "ZelChestList", {&typed, &picked});
    const QStringList sorted = {"Barbell Bench Press", "Dumbbell Bench Press", "Dumbbell Flyes",
                                "Incline Dumbbell Press"};
    EXPECT_EQ(ComboItems(typed), sorted);
    EXPECT_EQ(ComboItems(picked), sorted);
    EXPECT_EQ(typed.currentText(), "My own press");
    EXPECT_EQ(picked.currentText(), "Dumbbell Flyes");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(StoreDatabase::Exists(u.store(), "ZelChestList"));
    EXPECT_TRUE(u.host().messages.isEmpty());
}

// Two fixed entries and 99 laps make 101 stored items, one over the limit of 100. In sorted order
// "<add new user>" and "Default" come before the laps and take two places, so "Lap 098" is the
// last to fit and "Lap 099" drops out.
TEST(PickList, OffersTheFirstHundredIncludingTheFixedUserEntries) {
    UiEnv u;
    ASSERT_TRUE(EnsureNamedList(u.store(), "ZelCourseList"));
    for (const char* fixed : {"Default", "<add new user>"})
        ASSERT_EQ(AddListItem(u.store(), "ZelCourseList", fixed), ListEdit::Done);
    // The number is padded to three digits, so 7 gives "Lap 007" and text order equals number
    // order. Unpadded, "Lap 10" would sort before "Lap 2" and the cut at one hundred would fall
    // elsewhere.
    for (int i = 1; i <= 99; ++i)
        ASSERT_EQ(
            AddListItem(u.store(), "ZelCourseList", QString("Lap %1").arg(i, 3, 10, QChar('0'))),
            ListEdit::Done);
    QComboBox combo;
    FillPickList(u.env(), "ZelCourseList", {&combo});
    const QStringList items = ComboItems(combo);
    ASSERT_EQ(items.size(), 100);
    EXPECT_TRUE(items.contains("Default"));
    EXPECT_TRUE(items.contains("<add new user>"));
    EXPECT_TRUE(items.contains("Lap 098"));
    EXPECT_FALSE(items.contains("Lap 099"));
}

// Two editors on one store show different instructions, so the wording is chosen by the list's
// name. Opening alone leaves Result() empty.
TEST(ListEdit, InstructionTextsOfAnItemListAndOfTheUserList) {
    UiEnv u;
    Editor items(u, "ZelCourseList");
    EXPECT_EQ(Label(items.dlg, CListEditDlg::kCtlText1), "Enter an item here, and click 'add'...");
    EXPECT_EQ(Label(items.dlg, CListEditDlg::kCtlText2),
              "...or highlight an existing item and choose 'Delete' to remove it.");
    Editor users(u, "ZelUserList");
    EXPECT_EQ(Label(users.dlg, CListEditDlg::kCtlText1),
              "Type in the name of a new user and click Add");
    EXPECT_EQ(Label(users.dlg, CListEditDlg::kCtlText2),
              "or, highlight the name of an existing user and click Delete to delete them");
    EXPECT_TRUE(items.dlg.Result().isEmpty());
}

// The editor stores a missing list as soon as it opens, before anything is added.
TEST(ListEdit, OpeningCreatesAMissingListEmptyButAerobicWithItsThree) {
    UiEnv u;
    Editor chest(u, "ZelChestList");
    EXPECT_TRUE(chest.dlg.ShownItems().isEmpty());
    EXPECT_TRUE(StoreDatabase::Exists(u.store(), "ZelChestList"));
    Editor aerobic(u, "ZelAerobicList");
    EXPECT_EQ(aerobic.dlg.ShownItems(), (QStringList{"Bike", "Run", "Swim"}));
}

TEST(ListEdit, HidesTheFixedUserEntriesThatStayStored) {
    UiEnv u;
    ASSERT_TRUE(EnsureNamedList(u.store(), "ZelAerobicList"));
    for (const char* fixed : {"Default", "<add new user>"})
        ASSERT_EQ(AddListItem(u.store(), "ZelAerobicList", fixed), ListEdit::Done);
    Editor e(u, "ZelAerobicList");
    EXPECT_EQ(e.dlg.ShownItems(), (QStringList{"Bike", "Run", "Swim"}));
    // Adding one of them again is a duplicate, although it is not shown.
    Type(e.dlg, "Default");
    e.dlg.OnAdd();
    EXPECT_EQ(u.host().messages, QStringList{"This entry already exists"});
    // Three aerobic defaults and the two hidden entries make five, so the refused add stored no
    // second "Default".
    EXPECT_EQ(ReadListItems(u.store(), "ZelAerobicList").size(), 5);
}

// Goes through the three outcomes of OnAdd: an empty field is ignored without a message, a
// duplicate is refused with one, and a new item is stored, shown and returned by Result().
TEST(ListEdit, AddIgnoresEmptyRefusesExactDuplicatesAndShowsTheNewItemAtOnce) {
    UiEnv u;
    Editor e(u, "ZelAerobicList");
    e.dlg.OnAdd();
    EXPECT_TRUE(u.host().messages.isEmpty());
    Type(e.dlg, "Run");
    e.dlg.OnAdd();
    EXPECT_EQ(u.host().messages, QStringList{"This entry already exists"});
    // A refused text stays in the field so that it can be corrected, and the result stays empty.
    EXPECT_EQ(Edit(e.dlg)->text(), "Run");
    EXPECT_TRUE(e.dlg.Result().isEmpty());

    // Differs from the stored "Run" only in case and counts as a new item. The message count of 1
    // checked below is still the one from the duplicate before it.
    Type(e.dlg, "run");
    e.dlg.OnAdd();
    EXPECT_EQ(u.host().messages.size(), 1);
    EXPECT_EQ(e.dlg.Result(), "run");
    EXPECT_TRUE(Edit(e.dlg)->text().isEmpty());
    EXPECT_TRUE(e.dlg.ShownItems().contains("run"));
    EXPECT_TRUE(ListHasItem(u.store(), "ZelAerobicList", "run"));
}

// The limit of 100 applies to reading a list, not to storing or to the open editor. The new item
// joins the 100 already shown, giving 101, so the user sees it even though a reload would cut it
// off.
TEST(ListEdit, TheHundredAndFirstItemIsStoredAndShownAtOnce) {
    UiEnv u;
    ASSERT_TRUE(EnsureNamedList(u.store(), "ZelCourseList"));
    for (int i = 1; i <= 100; ++i)
        ASSERT_EQ(
            AddListItem(u.store(), "ZelCourseList", QString("Lap %1").arg(i, 3, 10, QChar('0'))),
            ListEdit::Done);
    Editor e(u, "ZelCourseList");
    EXPECT_EQ(e.dlg.ShownItems().size(), 100);
    Type(e.dlg, "Lap 101");
    e.dlg.OnAdd();
    EXPECT_EQ(e.dlg.ShownItems().size(), 101);
    EXPECT_EQ(e.dlg.ShownItems().last(), "Lap 101");
    // Counts the records in the database itself, because a list read back through the editor stops
    // at one hundred and could not prove that the last item was stored.
    StoreDatabase db(u.store());
    ASSERT_TRUE(db.Open("ZelCourseList"));
    EXPECT_EQ(db.RecordCount(), 101);
    db.Close();
    // Read again, the list shows its first hundred only.
    Editor again(u, "ZelCourseList");
    EXPECT_EQ(again.dlg.ShownItems().size(), 100);
}

// Covers the three ways OnDelete can end: nothing selected, an entry removed from both screen and
// store, and an entry the store no longer has.
TEST(ListEdit, DeleteNeedsASelectionAndReportsAMissingEntry) {
    UiEnv u;
    Editor e(u, "ZelAerobicList");
    e.dlg.OnDelete();
    EXPECT_EQ(u.host().messages, QStringList{"Please select an item to delete"});

    ASSERT_TRUE(SelectItem(e.dlg, "Run"));
    e.dlg.OnDelete();
    EXPECT_EQ(e.dlg.ShownItems(), (QStringList{"Bike", "Swim"}));
    EXPECT_FALSE(ListHasItem(u.store(), "ZelAerobicList", "Run"));

    // Gone from the store behind the editor's back.
    ASSERT_EQ(DeleteListItem(u.store(), "ZelAerobicList", "Swim"), ListEdit::Done);
    // The editor shows the items it read at opening, so "Swim" can still be selected after its
    // record is gone.
    ASSERT_TRUE(SelectItem(e.dlg, "Swim"));
    e.dlg.OnDelete();
    EXPECT_EQ(u.host().messages.last(), "Error deleting entry");
    // The failed delete must not take a neighbouring record instead.
    EXPECT_TRUE(ListHasItem(u.store(), "ZelAerobicList", "Bike"));
}

// Text left in the field at OK leads to a question. OK there adds the item and returns it; Cancel
// adds nothing and returns an empty string, but the editor closes either way. The three defaults
// become four only in the first pass.
TEST(ListEdit, OkWithTypedTextAsksAndCancelStillCloses) {
    for (bool add : {true, false}) {
        UiEnv u;
        // Both answers are registered before EditList, which returns only when the dialogs are
        // done. The second one is used while the first dialog is still inside PressOk.
        u.host().Expect<CListEditDlg>([&](CListEditDlg& d) {
            Type(d, "Elliptical");
            d.PressOk();
        });
        u.host().Expect<CConfirmDlg>([&](CConfirmDlg& c) {
            EXPECT_EQ(c.Message(),
                      "Would you like to add Elliptical to the list?  Click OK to add Elliptical "
                      "to the list, or Cancel to continue without adding.");
            add ? c.PressOk() : c.PressCancel();
        });
        const QString result = EditList(u.env(), "ZelAerobicList", nullptr);
        EXPECT_TRUE(u.host().AllAnswered());
        EXPECT_EQ(result, add ? "Elliptical" : "");
        EXPECT_EQ(ListHasItem(u.store(), "ZelAerobicList", "Elliptical"), add);
        EXPECT_EQ(ReadListItems(u.store(), "ZelAerobicList").size(), add ? 4 : 3);
    }
}

// The typed text is no list item and begins like the new item "Rowing", so a refill that completed
// it or matched by its beginning would change it.
TEST(ListEdit, PickListKeepsItsTypedTextAfterTheEditor) {
    UiEnv u;
    QComboBox combo;
    combo.setEditable(true);
    FillPickList(u.env(), "ZelAerobicList", {&combo});
    combo.setEditText("Rowing mach");
    u.host().Expect<CListEditDlg>([&](CListEditDlg& d) {
        Type(d, "Rowing");
        d.OnAdd();
        // OnAdd has emptied the field, so this OK asks nothing and the editor returns the item
        // added before.
        d.PressOk();
    });
    EXPECT_EQ(EditList(u.env(), "ZelAerobicList", nullptr), "Rowing");
    FillPickList(u.env(), "ZelAerobicList", {&combo});
    EXPECT_EQ(combo.currentText(), "Rowing mach");
    EXPECT_EQ(ComboItems(combo), (QStringList{"Bike", "Rowing", "Run", "Swim"}));
}

// Each name breaks a rule of the message below, and every refusal must leave the store and the
// result untouched. "lpt1.txt" shows that a device name counts in lower case and with an
// extension, "Ann.Before-Delete" that the ending counts in any case, and the last name is one
// character over the limit of 128.
TEST(ListEdit, UserListRefusesNamesThatCannotBeFileNames) {
    UiEnv u;
    Editor e(u, "ZelUserList");
    const QStringList bad = {"../Ann",
                             "a/b",
                             "a\\b",
                             "..",
                             ".",
                             "CON",
                             "lpt1.txt",
                             " Ann",
                             "Ann ",
                             "a:b",
                             "a|b",
                             "a*",
                             "a?",
                             "<b>",
                             "\"q\"",
                             "tab\tx",
                             "Default.before-restore",
                             "Ann.Before-Delete",
                             QString(129, QChar('x'))};
    for (const QString& name : bad) {
        // Cleared for each name, so the comparison below proves exactly one message per refusal.
        u.host().messages.clear();
        Type(e.dlg, name);
        e.dlg.OnAdd();
        EXPECT_EQ(u.host().messages, QStringList{kBadUserNameMessage}) << name.toStdString();
        EXPECT_FALSE(ListHasItem(u.store(), "ZelUserList", name)) << name.toStdString();
        EXPECT_TRUE(e.dlg.Result().isEmpty());
    }
    EXPECT_EQ(kBadUserNameMessage,
              "This name cannot be used for a user.  A user name becomes part of file names, so "
              "it may not contain / \\ : * ? \" < > | or control characters, may not be \".\" or "
              "\"..\" or a device name such as CON, may not begin or end with a blank, may not "
              "end in .before-restore, .before-delete or .before-import (the names of the safety "
              "copies), and may have at most 128 characters.");
    // An ordinary name goes in; the same rules do not apply to other lists.
    Type(e.dlg, "Ann");
    e.dlg.OnAdd();
    EXPECT_TRUE(ListHasItem(u.store(), "ZelUserList", "Ann"));
    Editor courses(u, "ZelCourseList");
    // The slash would be refused in a user name; here it is ordinary text.
    Type(courses.dlg, "Park / River");
    courses.dlg.OnAdd();
    EXPECT_TRUE(ListHasItem(u.store(), "ZelCourseList", "Park / River"));
}

// The fixed entries are not shown but still count as duplicates. "<add new user>" also holds
// characters that a user name may not have, so the duplicate message takes precedence over the one
// for bad names.
TEST(ListEdit, UserListRefusesItsFixedEntriesAsDuplicates) {
    UiEnv u;
    ASSERT_TRUE(EnsureUserList(u.store()));
    Editor e(u, "ZelUserList");
    for (const QString& fixed : {kAddNewUserEntry, kDefaultUserEntry}) {
        u.host().messages.clear();
        Type(e.dlg, fixed);
        e.dlg.OnAdd();
        EXPECT_EQ(u.host().messages, QStringList{"This entry already exists"})
            << fixed.toStdString();
    }
    EXPECT_EQ(ReadListItems(u.store(), "ZelUserList").size(), 2);
    EXPECT_TRUE(e.dlg.Result().isEmpty());
}

// The name rules also apply on the way through OK. The bad name is reported once and not stored,
// and the dialog still closes instead of staying open for a correction.
TEST(ListEdit, UserListRefusesABadNameTypedAndAcceptedAtOk) {
    UiEnv u;
    u.host().Expect<CListEditDlg>([&](CListEditDlg& d) {
        Type(d, "../../etc");
        d.PressOk();
    });
    u.host().ExpectOk();  // "Would you like to add ..."
    // Built here rather than through EditList, which hands back only the result, so that
    // Finished() can be checked after the run.
    CListEditDlg editor(u.env(), "ZelUserList", nullptr);
    u.env().modal.RunModal(editor);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_TRUE(editor.Finished());
    EXPECT_EQ(u.host().messages, QStringList{kBadUserNameMessage});
    EXPECT_TRUE(editor.Result().isEmpty());
    // Empty also shows that opening the editor does not put the two fixed entries into the list;
    // in the test above they come from EnsureUserList.
    EXPECT_TRUE(ReadListItems(u.store(), "ZelUserList").isEmpty());
}

}  // namespace
}  // namespace zel

namespace zel {
namespace {

// Adding by button and by Enter must both leave the dialog ready for the next name. The dialog is
// shown and its events are processed first, so that focus is tested on a visible window.
TEST(ListEdit, AfterAddTheEmptyFieldHasTheFocusForTheNextName) {
    UiEnv u;
    Editor e(u, "ZelAerobicList");
    e.dlg.show();
    QApplication::processEvents();
    auto* add = e.dlg.findChild<QPushButton*>(QString::number(CListEditDlg::kCtlAdd));
    ASSERT_NE(add, nullptr);
    struct Case {
        const char* how;
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"button", "Kayak",
         [&] {
             // A tap moves the focus to the button first.
             add->setFocus(Qt::MouseFocusReason);
             // click() does not move the focus by itself, so without the line above the field
             // would simply have kept it and the case would prove nothing.
             add->click();
         }},
        {"Enter", "Hiking",
         [&] {
             // sendEvent delivers the key at once, so the add is complete when the lambda returns.
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(Edit(e.dlg), &enter);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Edit(e.dlg)->setFocus();
        Type(e.dlg, QString::fromLatin1(c.name));
        c.add();
        EXPECT_TRUE(e.dlg.ShownItems().contains(QString::fromLatin1(c.name)));
        EXPECT_TRUE(Edit(e.dlg)->text().isEmpty());
        // Asks the dialog for its own focus child, which does not depend on the window being the
        // active one on the desktop.
        EXPECT_EQ(e.dlg.focusWidget(), Edit(e.dlg));
        // Enter can accept a dialog through its default button; here it must only add.
        EXPECT_FALSE(e.dlg.Finished());
    }
    EXPECT_TRUE(u.host().messages.isEmpty());
}

}  // namespace
}  // namespace zel
