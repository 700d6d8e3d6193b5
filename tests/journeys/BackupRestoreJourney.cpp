#include <QCheckBox>
#include <QPlainTextEdit>

#include "dialogs/CPage.h"
#include "journeys/Journey.h"
#include "journeys/JourneyData.h"
#include "platform/CImageButton.h"
#include "shell/CMainDlg.h"
#include "utilities/BackupRestore.h"

namespace zel::journey {
namespace {

using test::AddRecord;
using test::UserDbName;

class BackupRestore : public Journey {
protected:
    void SetUp() override {
        Seed(DataDir(), [](RecordStore& store) {
            test::CreateUserDbs(store);
            AddRecord(
                store, UserDbName(UserDb::UpperA),
                Completed(kToday, 30, {StoreProperty::MakeText(1132, QStringLiteral("bench"))}));
        });
        Start();
    }

    // Opens Utilities, clicks one of its pictures (the top row: help, backup, restore), lets
    // what follows be answered, and closes the dialog with its close box.
    void InUtilities(int picture, const std::function<void()>& answers) {
        Answer([picture](QWidget* utilities) {
            const QList<CImageButton*> pictures = All<CImageButton>(utilities);
            ASSERT_GT(pictures.size(), picture);
            Click(pictures[picture]);
            CloseBox(utilities);
        });
        answers();
        ChooseFromMenu(QStringLiteral("Utilities"));
        ASSERT_TRUE(AllAnswered());
    }

    QCheckBox* CompletedBox() { return Find<QCheckBox>(&Main(), QStringLiteral("Completed")); }
};

TEST_F(BackupRestore, WhatWasChangedAfterTheBackupComesBackOnThePageAndTheCalendar) {
    InUtilities(1, [this] { AcknowledgeMessage(); });
    EXPECT_EQ(messages, (QStringList{"Backup complete!"}));

    // The workout is no longer done: the calendar drops its minutes.
    ClickTab(Main(), static_cast<int>(Tab::UpperBody));
    ASSERT_TRUE(CompletedBox()->isChecked());
    Click(CompletedBox());
    ASSERT_FALSE(CompletedBox()->isChecked());
    ClickTab(Main(), static_cast<int>(Tab::Calendar));
    QWidget* calendar = Main().Page(Tab::Calendar);
    EXPECT_FALSE(ShowsMinutes(OnScreen(calendar), kToday.day()));

    // Restored while the calendar is on the screen behind the dialog.
    InUtilities(2, [this] {
        Answer([](QWidget* confirm) { ClickButton(confirm, QStringLiteral("OK")); });
        AcknowledgeMessage();
    });
    EXPECT_EQ(messages.value(1), QStringLiteral("Restore successful!"));
    EXPECT_TRUE(WaitFor([calendar] { return ShowsMinutes(OnScreen(calendar), kToday.day()); }));
    ClickTab(Main(), static_cast<int>(Tab::UpperBody));
    EXPECT_TRUE(CompletedBox()->isChecked());
    QStringList notes;
    for (QPlainTextEdit* edit : All<QPlainTextEdit>(&Main()))
        notes << edit->toPlainText();
    EXPECT_TRUE(notes.contains(QStringLiteral("bench"))) << notes.join('|').toStdString();
    EXPECT_EQ(SafetyCopies(DocumentsDir(), QStringLiteral("Default"), kBeforeRestore).size(), 1);
}

}  // namespace
}  // namespace zel::journey
