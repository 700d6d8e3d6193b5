/*
 * Runs the Switch User and Manage Users commands from start to end. Each test fills the store,
 * starts a window with a chosen current user, queues a handler for each dialog it expects, and
 * sends the command, which returns when the dialogs are done. The outcome is then read from the
 * window's current user, the LastUser setting, the user list and the databases in the store, which
 * have to agree. A few tests open a dialog directly with InitDialog to look at its entries.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CListEditDlg.h"
#include "dialogs/CSelectUserDlg.h"
#include "platform/ResourceIds.h"
#include "shell/StartedMain.h"
#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"
#include "utilities/BackupRestore.h"

namespace zel {
namespace {

using test::StartedMain;
using test::UiEnv;

// Selecting alone does not end the dialog; OK takes the choice.
void Choose(CSelectUserDlg& d, const char* entry) {
    EXPECT_TRUE(d.Select(entry)) << entry;
    d.PressOk();
}

// Fills the edit box and no more. The name reaches the list through OnAdd, or through OK, which
// first asks whether to add it.
void Type(CListEditDlg& d, const QString& text) {
    d.findChild<QLineEdit*>(QString::number(CListEditDlg::kCtlEdit))->setText(text);
}

// Matches the whole text, so "Ann" does not pick "Anne". A failed ASSERT leaves this helper but
// not the handler that called it.
void SelectInEditor(CListEditDlg& d, const QString& text) {
    auto* list = d.findChild<QListWidget*>(QString::number(CListEditDlg::kCtlList));
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    list->setCurrentItem(found.first());
}

// Makes one database for each of the six UserDb values, named by a base and the user, such as
// "Zel2Food" and "Ann". An empty user gives the default user's names, without an ending. Databases
// that exist are left as they are.
void CreateUserDatabases(RecordStore& store, const QString& user) {
    for (int i = 0; i < 6; ++i) {
        const QString name = CurrentUser::DbNameFor(static_cast<UserDb>(i), user);
        if (!StoreDatabase::Exists(store, name)) {
            ASSERT_TRUE(StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, 64));
            // As the pages create them: with the seed record that a new aerobic day begins from.
            StoreDatabase db(store);
            ASSERT_TRUE(db.Open(name));
            ASSERT_TRUE(db.AddRecord(SeedRecord()));
        }
    }
}

// The list has to exist before a name is added to it. Each user gets both a list entry and the six
// databases, so that deleting one has data to remove.
void AddUsers(UiEnv& u, std::initializer_list<const char*> users) {
    ASSERT_TRUE(EnsureUserList(u.store()));
    for (const char* user : users) {
        ASSERT_EQ(AddListItem(u.store(), kUserList, user), ListEdit::Done);
        CreateUserDatabases(u.store(), user);
    }
}

// A started main window with the given current user.
struct Session {
    // LastUser is written before the window is started, as starting reads it; the pointer lets the
    // window be built after that line. An empty name means the default user.
    Session(UiEnv& u, const char* current) : u(u) {
        u.registry().SetString("LastUser", current);
        started = std::make_unique<StartedMain>(u);
    }
    CMainDlg& main() { return started->main; }
    QString user() { return main().User().UserName(); }
    // Only a reference: the environment must be declared before the session and outlive it.
    UiEnv& u;
    std::unique_ptr<StartedMain> started;
};

TEST(SelectUser, ShowsBothFixedEntriesAndInsistsOnAChoice) {
    UiEnv u;
    Session s(u, "Ann");
    u.host().Expect<CSelectUserDlg>([](CSelectUserDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Select a user");
        EXPECT_EQ(d.ShownItems(), (QStringList{"<add new user>", "Default"}));
        // OK with nothing selected brings the message and leaves the dialog open. Cancel also
        // leaves it open, but silently: one message is all that is found afterwards.
        d.PressOk();
        EXPECT_FALSE(d.Finished());
        d.PressCancel();  // there is no Cancel
        EXPECT_FALSE(d.Finished());
        Choose(d, "Default");
    });
    s.main().OnCommand(ids::kCmdSwitchUser);
    EXPECT_EQ(u.host().messages, QStringList{"Please select a user"});
    // The session began with Ann, so the empty name shows that the switch took place.
    EXPECT_EQ(s.user(), "");
    EXPECT_EQ(u.registry().GetString("LastUser"), "");
    EXPECT_EQ(s.main().User().DbName(UserDb::UpperA), "Zel2AUpperBody");
    // The editor on the same list hides them.
    CListEditDlg editor(u.env(), kUserList, nullptr);
    // The editor is prepared without being run, which is enough to read its entries.
    editor.InitDialog();
    EXPECT_TRUE(editor.ShownItems().isEmpty());
}

TEST(SelectUser, AnEmptiedUserListGetsItsFixedEntriesBack) {
    UiEnv u;
    // A list that exists but holds nothing, not even the fixed entries.
    ASSERT_TRUE(CreateListIfMissing(u.store(), kUserList, {}));
    CSelectUserDlg d(u.env(), nullptr, nullptr);
    d.InitDialog();
    EXPECT_EQ(d.ShownItems(), (QStringList{"<add new user>", "Default"}));
}

// One user-list record that does not decode: reported naming the store file, skipped, and the
// rest of the list shown with both fixed entries.
TEST(SelectUser, ADamagedUserListRecordIsReportedAndSkipped) {
    UiEnv u;
    ASSERT_TRUE(CreateListIfMissing(u.store(), kUserList, {"Ann", "Bob", "Default", "Zed"}));
    // Overwrites the properties of one record with bytes that do not decode. OFFSET 2 takes the
    // third in sort order: Ann is 0, Bob 1, Default 2.
    ASSERT_EQ(
        sqlite3_exec(u.store().Handle(),
                     "UPDATE records SET props = x'ff01' WHERE id = (SELECT r.id FROM records r"
                     " JOIN databases d ON r.db = d.id WHERE d.name = 'ZelUserList'"
                     " ORDER BY r.sort_value LIMIT 1 OFFSET 2)",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    CSelectUserDlg d(u.env(), nullptr, nullptr);
    d.InitDialog();
    QStringList shown = d.ShownItems();
    // Sorted so that the check is on which entries are offered, not on where the replaced one is
    // placed.
    shown.sort();
    // "Default" is the damaged one here, and is offered all the same.
    EXPECT_EQ(shown, (QStringList{"<add new user>", "Ann", "Bob", "Default", "Zed"}));
    // One damaged record, one message. The size is asserted because the next lines index into the
    // list.
    ASSERT_EQ(u.host().messages.size(), 1);
    EXPECT_TRUE(u.host().messages[0].contains(QDir::toNativeSeparators(u.store().Path())))
        << u.host().messages[0].toStdString();
    EXPECT_TRUE(u.host().messages[0].contains("damaged")) << u.host().messages[0].toStdString();
}

TEST(SwitchUser, ChoosingAUserMakesItCurrent) {
    UiEnv u;
    AddUsers(u, {"Ann", "bob"});
    Session s(u, "");
    u.host().Expect<CSelectUserDlg>([](CSelectUserDlg& d) {
        // Names are ordered without regard to case: by plain character codes "Default" would come
        // before "bob". The entry for a new user stands first.
        EXPECT_EQ(d.ShownItems(), (QStringList{"<add new user>", "Ann", "bob", "Default"}));
        Choose(d, "Ann");
    });
    s.main().OnCommand(ids::kCmdSwitchUser);
    EXPECT_EQ(s.user(), "Ann");
    EXPECT_EQ(u.registry().GetString("LastUser"), "Ann");
    EXPECT_EQ(s.main().User().DbName(UserDb::Food), "Zel2FoodAnn");
    EXPECT_TRUE(u.host().AllAnswered());
}

// Ann was current, yet leaving the editor without adding anybody ends at the default user and not
// back at Ann.
TEST(SwitchUser, AddNewUserWithNobodyAddedMakesTheDefaultUserCurrent) {
    UiEnv u;
    AddUsers(u, {"Ann"});
    Session s(u, "Ann");
    u.host().Expect<CSelectUserDlg>([](CSelectUserDlg& d) { Choose(d, "<add new user>"); });
    // The second dialog of the same command: choosing the entry for a new user opens the editor on
    // the user list.
    u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
        EXPECT_EQ(d.ListName(), "ZelUserList");
        d.PressOk();
    });
    s.main().OnCommand(ids::kCmdSwitchUser);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_EQ(s.user(), "");
    EXPECT_EQ(u.registry().GetString("LastUser"), "");
}

TEST(SwitchUser, AddingAUserAndAcceptingMakesItCurrent) {
    UiEnv u;
    Session s(u, "");
    u.host().Expect<CSelectUserDlg>([](CSelectUserDlg& d) { Choose(d, "<add new user>"); });
    u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
        Type(d, "Cy");
        // OnAdd puts the name in the list without a question, so the one prompt that follows is
        // about making Cy current.
        d.OnAdd();
        d.PressOk();
    });
    u.host().ExpectOk();  // make Cy current
    s.main().OnCommand(ids::kCmdSwitchUser);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_EQ(s.user(), "Cy");
}

TEST(ManageUsers, AddingBobAsksToMakeHimCurrent) {
    for (bool accept : {true, false}) {
        UiEnv u;
        AddUsers(u, {"Ann"});
        Session s(u, "Ann");
        u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
            EXPECT_EQ(d.ShownItems(), QStringList{"Ann"});
            Type(d, "Bob");
            d.OnAdd();
            d.PressOk();
        });
        // Comes after the editor has closed. The text names both the new user and the one who
        // stays on Cancel.
        u.host().Expect<CConfirmDlg>([accept](CConfirmDlg& c) {
            EXPECT_EQ(c.Message(),
                      "Would you like to make Bob the current user?  Click OK to make Bob the "
                      "current user, or Cancel to continue using Ann");
            accept ? c.PressOk() : c.PressCancel();
        });
        s.main().OnCommand(ids::kCmdManageUsers);
        EXPECT_TRUE(u.host().AllAnswered());
        EXPECT_EQ(s.user(), accept ? "Bob" : "Ann");
        EXPECT_EQ(u.registry().GetString("LastUser"), accept ? "Bob" : "Ann");
        // Bob stays in the list either way; the answer decides only who is current.
        EXPECT_TRUE(ListHasItem(u.store(), kUserList, "Bob"));
    }
}

TEST(ManageUsers, AUserAddedAndDeletedInOneSittingIsNotOffered) {
    UiEnv u;
    AddUsers(u, {"Ann"});
    Session s(u, "Ann");
    // OnDelete runs its confirmation before it returns, so the CConfirmDlg handler queued below is
    // called while this one is still at work.
    u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
        Type(d, "Bob");
        d.OnAdd();
        SelectInEditor(d, "Bob");
        d.OnDelete();
        d.PressOk();
    });
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        c.findChild<QLineEdit*>(QString::number(CConfirmDlg::kCtlYesEdit))->setText("yes");
        c.PressOk();
    });
    // No make-current prompt follows.
    s.main().OnCommand(ids::kCmdManageUsers);
    EXPECT_TRUE(u.host().AllAnswered());
    // CInitDlg is from starting the window and the single CConfirmDlg is the delete question, so
    // there was no room for a further prompt.
    EXPECT_EQ(u.host().dialogs, (QStringList{"CInitDlg", "CListEditDlg", "CConfirmDlg"}));
    EXPECT_EQ(s.user(), "Ann");
    EXPECT_FALSE(ListHasItem(u.store(), kUserList, "Bob"));
}

TEST(ManageUsers, DecliningForTheDefaultUserKeepsTheDefaultUser) {
    UiEnv u;
    Session s(u, "");
    u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
        Type(d, "Bob");
        // The name is typed but not added, so OK asks about adding it first and about making it
        // current second. The two answers below are queued in that order.
        d.PressOk();
    });
    u.host().ExpectOk();  // add Bob to the list
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        // The default user has an empty name, so the message uses the display name.
        EXPECT_TRUE(c.Message().endsWith("or Cancel to continue using Default"));
        c.PressCancel();
    });
    s.main().OnCommand(ids::kCmdManageUsers);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_EQ(s.user(), "");
    EXPECT_EQ(u.registry().GetString("LastUser"), "");
}

TEST(ManageUsers, DeletingAnnRemovesExactlyHerSixDatabases) {
    UiEnv u;
    // Anne is there because her database names begin with Ann's: "Zel2FoodAnne" starts with
    // "Zel2FoodAnn". Deleting by prefix would take hers too. The default user's names, made on the
    // next line, are in turn the beginning of both.
    AddUsers(u, {"Ann", "Anne", "Bob"});
    CreateUserDatabases(u.store(), QString());
    Session s(u, "Bob");
    // Taken once the window has started, so that anything made while starting is counted. The loop
    // then strikes out Ann's names, and what is left must match the store exactly.
    QStringList expected = StoreDatabase::Names(u.store());
    for (const char* base : kUserDbBaseNames)
        expected.removeOne(QString::fromLatin1(base) + "Ann");

    u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
        SelectInEditor(d, "Ann");
        d.OnDelete();
        EXPECT_EQ(d.ShownItems(), (QStringList{"Anne", "Bob"}));
        // Deleting somebody other than the current user leaves the editor open, so it still needs
        // its OK.
        EXPECT_FALSE(d.Finished());
        d.PressOk();
    });
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        EXPECT_EQ(c.Message(),
                  "This will delete the user and their Zelmora data.  To proceed, type 'yes' in "
                  "the box and click OK.\n\nDelete Ann and all of Ann's data?");
        c.findChild<QLineEdit*>(QString::number(CConfirmDlg::kCtlYesEdit))->setText("yes");
        c.PressOk();
    });
    s.main().OnCommand(ids::kCmdManageUsers);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_TRUE(u.host().messages.isEmpty());
    EXPECT_EQ(StoreDatabase::Names(u.store()), expected);
    EXPECT_FALSE(ListHasItem(u.store(), kUserList, "Ann"));
    EXPECT_EQ(s.user(), "Bob");
    // Her data was saved first.
    EXPECT_EQ(SafetyCopies(u.documentsDir(), "Ann", kBeforeDelete).size(), 1);
}

TEST(ManageUsers, DeleteUnlessExactlyYesIsCancelled) {
    // The null entry stands for pressing Cancel; the others are typed and followed by OK. Both
    // ways must give the same message and leave list and databases untouched.
    for (const char* typed : std::vector<const char*>{"Yes", "YES", " yes", "", nullptr}) {
        UiEnv u;
        AddUsers(u, {"Ann"});
        Session s(u, "");
        const QStringList before = StoreDatabase::Names(u.store());
        u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
            SelectInEditor(d, "Ann");
            d.OnDelete();
            d.PressOk();
        });
        u.host().Expect<CConfirmDlg>([typed](CConfirmDlg& c) {
            if (!typed)
                return c.PressCancel();
            c.findChild<QLineEdit*>(QString::number(CConfirmDlg::kCtlYesEdit))->setText(typed);
            c.PressOk();
        });
        s.main().OnCommand(ids::kCmdManageUsers);
        EXPECT_EQ(u.host().messages, QStringList{"Operation Cancelled"})
            << (typed ? typed : "Cancel");
        EXPECT_EQ(StoreDatabase::Names(u.store()), before);
        EXPECT_TRUE(ListHasItem(u.store(), kUserList, "Ann"));
    }
}

TEST(ManageUsers, DeletingTheCurrentUserForcesAChoiceAndClosesTheEditor) {
    for (const char* chosen : {"Default", "<add new user>"}) {
        UiEnv u;
        AddUsers(u, {"Ann"});
        Session s(u, "Ann");
        u.host().Expect<CListEditDlg>([](CListEditDlg& d) {
            SelectInEditor(d, "Ann");
            d.OnDelete();
            // The editor has ended by itself, so this handler presses no button.
            EXPECT_TRUE(d.Finished());
        });
        u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
            c.findChild<QLineEdit*>(QString::number(CConfirmDlg::kCtlYesEdit))->setText("yes");
            c.PressOk();
        });
        u.host().Expect<CSelectUserDlg>([chosen](CSelectUserDlg& d) {
            // Ann is already off the list when the choice is offered, leaving the two fixed
            // entries.
            EXPECT_EQ(d.ShownItems(), (QStringList{"<add new user>", "Default"}));
            Choose(d, chosen);
        });
        s.main().OnCommand(ids::kCmdManageUsers);
        EXPECT_TRUE(u.host().AllAnswered());
        EXPECT_EQ(
            u.host().messages,
            QStringList{"The current user data has been deleted.  Please select another user."});
        // Her data is gone with either choice; what is chosen here affects only who is current
        // afterwards.
        EXPECT_FALSE(StoreDatabase::Exists(u.store(), "Zel2FoodAnn"));
        // "<add new user>" leaves the deleted user current.
        EXPECT_EQ(s.user(), QString(chosen) == "Default" ? "" : "Ann");
    }
}

}  // namespace
}  // namespace zel
