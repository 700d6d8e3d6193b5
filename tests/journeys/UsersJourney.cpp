#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include "journeys/Journey.h"
#include "shell/CMainDlg.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"
#include "utilities/BackupRestore.h"

namespace zel::journey {
namespace {

class Users : public Journey {
protected:
    // A click on the row of a dialog's list that shows this text.
    static void ClickRow(QWidget* dialog, const QString& text) {
        auto* list = All<QListWidget>(dialog).value(0);
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << "no row " << text.toStdString();
        Click(list->viewport(), list->visualItemRect(found.first()).center());
    }
    static QStringList Rows(QWidget* dialog) {
        QStringList rows;
        auto* list = All<QListWidget>(dialog).value(0);
        for (int i = 0; list && i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    static QLineEdit* Field(QWidget* dialog) { return All<QLineEdit>(dialog).value(0); }

    // The next confirm dialog: its message is kept, then the button is clicked.
    void AnswerQuestion(const QString& button) {
        Answer([this, button](QWidget* confirm) {
            questions << confirm->accessibleDescription();
            ClickButton(confirm, button);
        });
    }
    QStringList StoredUsers() { return ReadListItems(Store(), kUserList, 1000); }

    QStringList questions;
};

TEST_F(Users, AddRefuseSwitchAndDeleteThroughTheDialogs) {
    Start();
    // Ann typed and added with Enter; the same name again, and one that cannot be a file name,
    // are refused and stay in the field; OK then asks only whether Ann is to be the user.
    Answer([this](QWidget* editor) {
        Type(Field(editor), QStringLiteral("Ann"));
        Key(Field(editor), Qt::Key_Return);
        EXPECT_EQ(Rows(editor), QStringList{"Ann"});
        EXPECT_TRUE(editor->isVisible());
        Type(Field(editor), QStringLiteral("Ann"));
        AcknowledgeMessage();
        ClickButton(editor, QStringLiteral("Add"));
        Retype(Field(editor), QStringLiteral("Ann/Bob"));
        AcknowledgeMessage();
        ClickButton(editor, QStringLiteral("Add"));
        EXPECT_EQ(Field(editor)->text(), "Ann/Bob");
        AnswerQuestion(QStringLiteral("OK"));
        ClickButton(editor, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Manage Users"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(messages, (QStringList{"This entry already exists", kBadUserNameMessage}));
    EXPECT_EQ(questions, QStringList{"Would you like to make Ann the current user?  Click OK to "
                                     "make Ann the current user, or Cancel to continue using "
                                     "Default"});
    EXPECT_EQ(Main().windowTitle(), "Zelmora - Ann");
    EXPECT_EQ(StoredUsers(), QStringList{"Ann"});

    // Bob added but not made the user; a name typed and left with Escape is not added.
    questions.clear();
    Answer([this](QWidget* editor) {
        Type(Field(editor), QStringLiteral("Bob"));
        ClickButton(editor, QStringLiteral("Add"));
        AnswerQuestion(QStringLiteral("Cancel"));
        ClickButton(editor, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Manage Users"));
    Answer([](QWidget* editor) {
        Type(Field(editor), QStringLiteral("Cleo"));
        Key(editor, Qt::Key_Escape);
    });
    ChooseFromMenu(QStringLiteral("Manage Users"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(Main().windowTitle(), "Zelmora - Ann");
    EXPECT_EQ(StoredUsers(), (QStringList{"Ann", "Bob"}));

    // Switch User, a new user, and the editor left with its close box: Ann stays.
    Answer([](QWidget* select) {
        ClickRow(select, QStringLiteral("<add new user>"));
        ClickButton(select, QStringLiteral("OK"));
    });
    Answer([](QWidget* editor) { CloseBox(editor); });
    ChooseFromMenu(QStringLiteral("Switch User"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Main().windowTitle(), "Zelmora - Ann");

    // Switch User: Bob.
    Answer([](QWidget* select) {
        EXPECT_EQ(select->windowTitle(), "Select a user");
        EXPECT_EQ(Rows(select), (QStringList{"<add new user>", "Ann", "Bob", "Default"}));
        ClickRow(select, QStringLiteral("Bob"));
        ClickButton(select, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Switch User"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Main().windowTitle(), "Zelmora - Bob");

    // Ann deleted: the question names her.
    questions.clear();
    Answer([this](QWidget* editor) {
        ClickRow(editor, QStringLiteral("Ann"));
        Answer([this](QWidget* confirm) {
            questions << confirm->accessibleDescription();
            Type(All<QLineEdit>(confirm).value(0), QStringLiteral("yes"));
            ClickButton(confirm, QStringLiteral("OK"));
        });
        ClickButton(editor, QStringLiteral("Delete"));
        EXPECT_EQ(Rows(editor), QStringList{"Bob"});
        ClickButton(editor, QStringLiteral("OK"));
    });
    ChooseFromMenu(QStringLiteral("Manage Users"));
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].endsWith("\n\nDelete Ann and all of Ann's data?"))
        << questions[0].toStdString();
    EXPECT_EQ(Main().windowTitle(), "Zelmora - Bob");
    EXPECT_EQ(StoredUsers(), (QStringList{"<add new user>", "Bob", "Default"}));
    EXPECT_FALSE(StoreDatabase::Exists(Store(), QStringLiteral("Zel2FoodAnn")));
    EXPECT_TRUE(StoreDatabase::Exists(Store(), QStringLiteral("Zel2FoodBob")));
    EXPECT_TRUE(!SafetyCopies(DocumentsDir(), "Ann", kBeforeDelete).isEmpty());
}

}  // namespace
}  // namespace zel::journey
