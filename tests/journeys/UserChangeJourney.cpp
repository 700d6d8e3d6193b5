/*
 * Gives two users different notes, workout days and weights, then changes the current user through
 * the menu and checks that the pages follow. The store is filled and closed before the program
 * starts. Calendar and reports are judged by their pixels: the screen must match a fresh drawing
 * of the page, and the picture must change with the user. The other pages are judged by the notes
 * in their text fields once their tabs are clicked.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "dialogs/CPage.h"
#include "journeys/Journey.h"
#include "journeys/JourneyData.h"
#include "shell/CMainDlg.h"

namespace zel::journey {
namespace {

using test::AddRecord;
using test::Day;
using test::UserDbName;

// Both workout days fall in March 2026, which begins on a Sunday as ShowsMinutes needs. Day 10
// gives row 1, column 2, so its cell starts at x = 69, y = 67; day 20 gives row 2, column 5, at x
// = 171, y = 103.
const QDate kDefaultsDay{2026, 3, 10};
const QDate kAnnsDay{2026, 3, 20};

// Default and Ann, each with notes of their own on every data page today, a workout on a day
// of their own and a few weights.
class UserChange : public Journey {
protected:
    void SetUp() override {
        Seed(DataDir(), [](RecordStore& store) {
            ASSERT_TRUE(EnsureUserList(store));
            ASSERT_EQ(AddListItem(store, kUserList, QStringLiteral("Ann")), ListEdit::Done);
            for (const QString& user : {QString(), QStringLiteral("Ann")}) {
                test::CreateUserDbs(store, user);
                const QString who = user.isEmpty() ? QStringLiteral("Default") : user;
                for (UserDb db : {UserDb::UpperA, UserDb::LowerA, UserDb::Aerobic, UserDb::Food})
                    AddRecord(store, UserDbName(db, user),
                              Day(kToday, {StoreProperty::MakeText(1132, Notes(who, db))}));
                // Starts at 1 because today's food record was already added with the notes. Going
                // back from yesterday, Default gets 175, 170, 165, 160 and Ann 129, 138, 147, 156,
                // so their weight graphs cannot look alike.
                for (int d = 1; d <= 4; ++d)
                    AddRecord(store, UserDbName(UserDb::Food, user),
                              Day(kToday.addDays(-d),
                                  {StoreProperty::MakeUInt16(
                                      1002, user.isEmpty() ? 180 - 5 * d : 120 + 9 * d)}));
            }
            AddRecord(store, UserDbName(UserDb::UpperA), Completed(kDefaultsDay, 30));
            AddRecord(store, UserDbName(UserDb::Aerobic, "Ann"), Completed(kAnnsDay, 45));
        });
        Start();
    }

    // The table is indexed by the numeric value of UserDb, so it must keep step with that enum;
    // the empty entries are kinds this test gives no notes.
    static QString Notes(const QString& who, UserDb db) {
        static const char* const kPage[] = {"upper", "", "lower", "", "aerobic", "food"};
        return QStringLiteral("%1's %2 notes").arg(who, QLatin1String(kPage[static_cast<int>(db)]));
    }

    QWidget* Shown(Tab tab) { return Main().Page(tab); }

    // The screen shows what the page draws from the databases now, above the tab strip that
    // lies over its foot.
    bool ScreenIsCurrent(Tab tab) {
        QWidget* page = Shown(tab);
        const QRect seen(0, 0, page->width(), Main().TabStrip()->y());
        // The comparison is retried because painting may lag behind the change. QImage's == is
        // false for images of different formats, hence the conversion before comparing.
        return WaitFor([page, seen] {
            return OnScreen(page).copy(seen) ==
                   page->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(seen);
        });
    }

    void SwitchTo(const QString& user) {
        Answer([user](QWidget* dialog) {
            auto* list = All<QListWidget>(dialog).value(0);
            ASSERT_NE(list, nullptr);
            const QList<QListWidgetItem*> items = list->findItems(user, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << user.toStdString();
            // A row scrolled out of view has its rectangle outside the viewport, where the click
            // would miss it.
            list->scrollToItem(items[0]);
            Click(list->viewport(), list->visualItemRect(items[0]).center());
            ClickButton(dialog, QStringLiteral("OK"));
        });
        ChooseFromMenu(QStringLiteral("Switch User"));
        ASSERT_TRUE(AllAnswered());
        ASSERT_EQ(Main().windowTitle(), QStringLiteral("Zelmora - ") + user);
    }

    // Each data page, visited by its tab, shows the user's notes of today.
    void ExpectPagesOf(const QString& who) {
        const std::pair<int, UserDb> pages[] = {
            {1, UserDb::UpperA}, {2, UserDb::LowerA}, {3, UserDb::Aerobic}, {4, UserDb::Food}};
        for (const auto& [tab, db] : pages) {
            ClickTab(Main(), tab);
            QStringList notes;
            for (QPlainTextEdit* edit : All<QPlainTextEdit>(&Main()))
                notes << edit->toPlainText();
            // The fields are gathered from the whole window, not from one page; contains() wants
            // an entire text to match, so the other user's notes cannot pass.
            EXPECT_TRUE(notes.contains(Notes(who, db)))
                << "tab " << tab << ": " << notes.join(" | ").toStdString();
        }
    }
};

TEST_F(UserChange, SwitchUserRedrawsTheCalendarAndTheReportsOnScreenAndReloadsEveryPage) {
    ClickTab(Main(), static_cast<int>(Tab::Calendar));
    QImage calendar = OnScreen(Shown(Tab::Calendar));
    EXPECT_TRUE(ShowsMinutes(calendar, kDefaultsDay.day()));
    EXPECT_FALSE(ShowsMinutes(calendar, kAnnsDay.day()));

    // The calendar stays on the screen behind the menu and the dialog.
    SwitchTo(QStringLiteral("Ann"));
    EXPECT_TRUE(ScreenIsCurrent(Tab::Calendar));
    calendar = OnScreen(Shown(Tab::Calendar));
    EXPECT_FALSE(ShowsMinutes(calendar, kDefaultsDay.day()));
    EXPECT_TRUE(ShowsMinutes(calendar, kAnnsDay.day()));
    // This walks through the tabs and ends on the food page, so the calendar has to be checked
    // before it.
    ExpectPagesOf(QStringLiteral("Ann"));

    ClickTab(Main(), static_cast<int>(Tab::Reports));
    Pick(All<QComboBox>(Shown(Tab::Reports)).value(0), QStringLiteral("Body Weight"));
    // The picture kept next must already show Ann's graph, or the later difference could come from
    // a late paint alone.
    ASSERT_TRUE(ScreenIsCurrent(Tab::Reports));
    const QImage annsWeights = OnScreen(Shown(Tab::Reports));
    SwitchTo(QStringLiteral("Default"));
    EXPECT_TRUE(ScreenIsCurrent(Tab::Reports));
    EXPECT_NE(OnScreen(Shown(Tab::Reports)), annsWeights);
    ExpectPagesOf(QStringLiteral("Default"));
}

TEST_F(UserChange, AUserAddedInManageUsersIsShownOnTheCalendarAtOnce) {
    ClickTab(Main(), static_cast<int>(Tab::Calendar));
    ASSERT_TRUE(ShowsMinutes(OnScreen(Shown(Tab::Calendar)), kDefaultsDay.day()));
    Answer([](QWidget* editor) {
        Type(All<QLineEdit>(editor).value(0), QStringLiteral("Bob"));
        ClickButton(editor, QStringLiteral("Add"));
        ClickButton(editor, QStringLiteral("OK"));
    });
    // Queued second because the editor's OK is what brings up this question.
    Answer([](QWidget* makeCurrent) { ClickButton(makeCurrent, QStringLiteral("OK")); });
    ChooseFromMenu(QStringLiteral("Manage Users"));
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(Main().windowTitle(), QStringLiteral("Zelmora - Bob"));
    EXPECT_TRUE(ScreenIsCurrent(Tab::Calendar));
    const QImage calendar = OnScreen(Shown(Tab::Calendar));
    // Bob has no workouts, so both cells must be empty; the check before the dialogs showed that
    // Default's minutes were there to vanish.
    EXPECT_FALSE(ShowsMinutes(calendar, kDefaultsDay.day()));
    EXPECT_FALSE(ShowsMinutes(calendar, kAnnsDay.day()));
}

}  // namespace
}  // namespace zel::journey
