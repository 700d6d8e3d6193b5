/*
 * Covers the user list, the deletion of a user's data and the rule for acceptable user names. A
 * user consists of two independent parts, an entry in the list and a set of six databases, and
 * deletion reports on them separately. The tests build stores with several users, delete one, and
 * compare database names and list entries with what was there before. The empty name stands for
 * the default user, whose databases must survive.
 */
#include <gtest/gtest.h>

#include "store/CurrentUser.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"
#include "support/TempStore.h"

namespace zel {
namespace {

using test::TempStore;

// The values 0 to 5 of UserDb give the six names for this user; an empty user gives the plain
// names, such as Zel2Food. One seed record keeps the databases from being empty.
void CreateUserDatabases(RecordStore& store, const QString& user) {
    for (int i = 0; i < 6; ++i) {
        const QString name = CurrentUser::DbNameFor(static_cast<UserDb>(i), user);
        ASSERT_TRUE(StoreDatabase::Create(store, name, kDatabaseType, PropKind::FileTime, 64));
        StoreDatabase db(store);
        ASSERT_TRUE(db.Open(name));
        StoreRecord seed;
        seed.AddProp(StoreProperty::MakeFileTime(64, 1));
        ASSERT_TRUE(db.AddRecord(seed));
    }
}

TEST(Users, DeletingAnnRemovesExactlyHerSixDatabasesAndHerEntry) {
    TempStore t;
    ASSERT_TRUE(EnsureUserList(t.store()));
    // Anne starts with Ann, and An is the start of Ann, so deleting by prefix or by a loose match
    // would take too much or too little and fail below.
    for (const char* user : {"Ann", "Anne", "An", "Bob"}) {
        ASSERT_EQ(AddListItem(t.store(), kUserList, user), ListEdit::Done);
        CreateUserDatabases(t.store(), user);
    }
    CreateUserDatabases(t.store(), QString());
    ASSERT_TRUE(EnsureNamedList(t.store(), "ZelChestList"));
    QStringList before = StoreDatabase::Names(t.store());

    const DeletedUser deleted = DeleteUserData(t.store(), "Ann");
    EXPECT_EQ(deleted.databases, 6);
    EXPECT_TRUE(deleted.entryFound);
    // Takes Ann's six names out of the earlier listing and leaves the order of the rest, so the
    // whole lists can be compared, including the default user's databases and ZelChestList.
    for (const char* base : kUserDbBaseNames)
        before.removeOne(QString::fromLatin1(base) + "Ann");
    EXPECT_EQ(StoreDatabase::Names(t.store()), before);
    EXPECT_FALSE(ListHasItem(t.store(), kUserList, "Ann"));
    for (const char* kept : {"Anne", "An", "Bob", "<add new user>", "Default"})
        EXPECT_TRUE(ListHasItem(t.store(), kUserList, kept)) << kept;
    EXPECT_TRUE(t.store().IntegrityCheck());
}

TEST(Users, DeletingAUserWithoutDatabasesOrEntry) {
    TempStore t;
    ASSERT_TRUE(EnsureUserList(t.store()));
    ASSERT_EQ(AddListItem(t.store(), kUserList, "Cy"), ListEdit::Done);
    // An entry without databases still counts as found and is removed; the Dee case below is the
    // reverse, with databases but no entry.
    DeletedUser deleted = DeleteUserData(t.store(), "Cy");
    EXPECT_EQ(deleted.databases, 0);
    EXPECT_TRUE(deleted.entryFound);

    CreateUserDatabases(t.store(), "Dee");
    deleted = DeleteUserData(t.store(), "Dee");
    EXPECT_EQ(deleted.databases, 6);
    EXPECT_FALSE(deleted.entryFound);

    // The default user's databases are never touched.
    CreateUserDatabases(t.store(), QString());
    EXPECT_EQ(DeleteUserData(t.store(), QString()).databases, 0);
    EXPECT_TRUE(StoreDatabase::Exists(t.store(), "Zel2Food"));
}

// EnsureUserList is called on a missing list, an emptied one, a complete one and one holding only
// a user. It must fill in what is absent without doubling what is there.
TEST(Users, UserListGetsItsTwoFixedEntriesWhenMissingOrEmpty) {
    TempStore t;
    ASSERT_TRUE(EnsureUserList(t.store()));
    EXPECT_EQ(ReadListItems(t.store(), kUserList), (QStringList{"<add new user>", "Default"}));
    for (const QString& entry : {kAddNewUserEntry, kDefaultUserEntry})
        ASSERT_EQ(DeleteListItem(t.store(), kUserList, entry), ListEdit::Done);
    ASSERT_TRUE(EnsureUserList(t.store()));
    EXPECT_EQ(ReadListItems(t.store(), kUserList), (QStringList{"<add new user>", "Default"}));
    ASSERT_EQ(AddListItem(t.store(), kUserList, "Ann"), ListEdit::Done);
    ASSERT_TRUE(EnsureUserList(t.store()));
    // Two fixed entries plus Ann: a call on a complete list adds nothing.
    EXPECT_EQ(ReadListItems(t.store(), kUserList).size(), 3);
    // A list the editor made first, holding a user but not the fixed entries, gets them too.
    for (const QString& entry : {kAddNewUserEntry, kDefaultUserEntry})
        ASSERT_EQ(DeleteListItem(t.store(), kUserList, entry), ListEdit::Done);
    ASSERT_TRUE(EnsureUserList(t.store()));
    // Items are read in sorted order, so the restored entries end up on both sides of Ann, with
    // "<" ahead of the letters.
    EXPECT_EQ(ReadListItems(t.store(), kUserList),
              (QStringList{"<add new user>", "Ann", "Default"}));
}

TEST(Users, NamesThatCannotBeFileNamesAreRefused) {
    const QString longest(kMaxUserNameLength, QChar('a'));
    // Many of these are near misses of the refused names: COM0 and LPT10 lie outside the device
    // numbers 1 to 9, CONSOLE only begins with CON, and "Ann.before-restored" has a letter too
    // many for a safety copy. The longest name sits exactly on the limit.
    for (const QString& good :
         {QString("Ann"), QString("Mary Jo"), QString("O'Neil"), QString("Zoë"), QString("a.b"),
          QString("..."), QString("CONSOLE"), QString("COM0"), QString("LPT10"), QString("Nully"),
          QString("Ann."), QString("Ann.before"), QString("Ann.before-restored"),
          QString("before-delete"), longest})
        EXPECT_TRUE(IsAcceptableUserName(good)) << good.toStdString();
    // Device names are refused in any case and also with an extension, as NUL.txt and COM5.tar.gz
    // show. A space at either end, path separators, wildcards and control characters fail too, and
    // the last name is one character over the limit.
    for (const QString& bad :
         {QString(), QString("../Ann"), QString(".."), QString("."), QString("a/b"),
          QString("a\\b"), QString("a:b"), QString("a*"), QString("a?"), QString("say \"hi\""),
          QString("<x>"), QString("a|b"), QString("tab\there"), QString("new\nline"),
          QString(QChar(0x7F)), QString(" Ann"), QString("Ann "), QString("CON"), QString("con"),
          QString("Prn"), QString("AUX"), QString("NUL.txt"), QString("com1"), QString("LPT9"),
          QString("COM5.tar.gz"), QString("CON .zel"),
          // They would be taken for the safety copies of another user.
          QString("Default.before-restore"), QString("Ann.before-delete"),
          QString("Ann.BEFORE-Import"), QString("Ann.before-restore-2026-12-18T211530"),
          longest + "a"})
        EXPECT_FALSE(IsAcceptableUserName(bad)) << bad.toStdString();
}

}  // namespace
}  // namespace zel
