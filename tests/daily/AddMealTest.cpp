/*
 * Drives the meal dialog through the food log page and checks what ends up in the day record, the
 * list and the messages. A test first queues an answer with the host, then issues the page
 * command; the answer runs while the dialog is open, fills the boxes and closes it with OK or
 * Cancel. After that the test reads the record back with Stored() or the list with Column().
 * Record, clock, pick lists and program folder are shared through the fixture, so within a test a
 * snapshot must be taken before the step it is compared with.
 */
#include <QDir>
#include <QImage>
#include <QLabel>

#include "daily/FoodUi.h"
#include "dialogs/CListEditDlg.h"
#include "platform/CImageButton.h"
#include "platform/DialogUnits.h"
#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "support/PickUi.h"

namespace zel {
namespace {

class AddMealTest : public test::FoodUi {
protected:
    // Runs the dialog in add mode on today, with the answer given.
    void RunAdd(std::function<void(CAddMealDlg&)> answer) {
        // The answer must be queued first, because AddMeal() opens the dialog and runs it before
        // returning.
        u.host().Expect<CAddMealDlg>(std::move(answer));
        page().AddMeal();
    }
};

TEST_F(AddMealTest, OpensAtNowWithTheFourListsFilled) {
    u.clock().Set(QDateTime(kToday, QTime(7, 45, 30)));
    RunAdd([this](CAddMealDlg& d) {
        EXPECT_FALSE(d.IsEditMode());
        EXPECT_EQ(d.TimePicker()->displayFormat(), "h:mm AP");
        // The clock stands at 7:45:30, but the picker starts at the whole minute: QTime(7, 45) has
        // zero seconds.
        EXPECT_EQ(d.TimePicker()->time(), QTime(7, 45));
        EXPECT_EQ(d.TimePicker()->geometry(), DluRect(21, 0, 50, 10));
        EXPECT_EQ(d.NowButton()->geometry(), DluRect(71, 0, 13, 13));
        for (int b = 0; b < 4; ++b) {
            const auto box = static_cast<CAddMealDlg::Box>(b);
            SCOPED_TRACE(b);
            EXPECT_TRUE(d.ItemBox(box)->isEditable());
            EXPECT_EQ(d.ItemBox(box)->currentText(), "");
            // The box number also indexes kLists, so the order of the Box values and of kLists
            // must stay the same.
            EXPECT_EQ(d.ItemBox(box)->count(), DefaultItems(CAddMealDlg::kLists[b]).size());
        }
        EXPECT_GE(d.ItemBox(CAddMealDlg::Carbohydrate)->findText("Brown Rice"), 0);
        // "!" puts the time to now.
        u.clock().Set(QDateTime(kToday, QTime(13, 5)));
        d.NowButton()->click();
        EXPECT_EQ(d.TimePicker()->time(), QTime(13, 5));
        d.PressCancel();
    });
    // Cancel adds no row, even though the time was changed.
    EXPECT_EQ(page().MealList()->RowCount(), 0);
}

TEST_F(AddMealTest, OkStoresWhatIsThereAndNothingWhenAllAreEmpty) {
    // Only the other item; 12:00 AM is hour 0; a typed item is stored as typed.
    AddMeal(QTime(0, 0), {"", "", "", "Fish Oil"});
    AddMeal(QTime(9, 0), {"Tofu Scramble"});
    // Midnight sorts first and takes the slot with its time at 1010 and items at 1012 to 1015. The
    // next slot lies 6 higher, so the first item of the 9:00 meal is at 1012 + 6 = 1018.
    const StoreRecord r = *Stored();
    EXPECT_EQ(r.FileTimeAt(1010), TimeOfDayValue(0, 0));
    EXPECT_EQ(r.TextAt(1012), "");
    EXPECT_EQ(r.TextAt(1013), "");
    EXPECT_EQ(r.TextAt(1014), "");
    EXPECT_EQ(r.TextAt(1015), "Fish Oil");
    EXPECT_EQ(r.TextAt(1018), "Tofu Scramble");
    // Storing a typed item in a meal does not add it to the pick list.
    EXPECT_FALSE(ListHasItem(u.store(), "ZelProList", "Tofu Scramble"));
    EXPECT_FALSE(ListHasItem(u.store(), "ZelSuppList", "Fish Oil"));

    // All four empty: nothing stored, in either mode.
    AddMeal(QTime(10, 0), {"", "", "", ""});
    EXPECT_EQ(*Stored(), r);
    // Edit works on the selected row; without a selection it would give a message, and the
    // messages must still be empty at the end.
    page().MealList()->SelectRow(1);
    u.host().Expect<CAddMealDlg>([](CAddMealDlg& d) {
        // The time changes too, so an edit that stored only the new time would show up as a
        // difference from r.
        d.TimePicker()->setTime(QTime(23, 0));
        for (int b = 0; b < 4; ++b)
            d.ItemBox(static_cast<CAddMealDlg::Box>(b))->setEditText("");
        d.PressOk();
    });
    page().OnCommand(CFoodLogPage::kCmdEditMeal);
    EXPECT_EQ(*Stored(), r);
    EXPECT_TRUE(u.host().messages.isEmpty());
    EXPECT_FALSE(TempExists());
}

TEST_F(AddMealTest, TheListEditorRefillsItsBoxAndKeepsTheTypedText) {
    RunAdd([this](CAddMealDlg& d) {
        // The typed text differs from the item added below, so a refill that selected the new item
        // would be noticed.
        d.ItemBox(CAddMealDlg::Vegetable)->setEditText("Kale?");
        // This second answer is queued while the first dialog is still open, before the click that
        // opens the editor.
        u.host().Expect<CListEditDlg>([](CListEditDlg& editor) {
            EXPECT_EQ(editor.ListName(), "ZelVegList");
            editor.findChild<QLineEdit*>()->setText("Kale");
            editor.OnAdd();
            editor.PressOk();
        });
        d.EditListButton(CAddMealDlg::Vegetable)->click();
        EXPECT_GE(d.ItemBox(CAddMealDlg::Vegetable)->findText("Kale"), 0);
        EXPECT_EQ(d.ItemBox(CAddMealDlg::Vegetable)->currentText(), "Kale?");
        d.PressCancel();
    });
    EXPECT_TRUE(ListHasItem(u.store(), "ZelVegList", "Kale"));
}

TEST_F(AddMealTest, MessagesShowAndTheDialogClosesAnyway) {
    {
        // The block closes this database object before the dialog looks for the day. The seek
        // places it on the record that DeleteCurrent() then removes.
        StoreDatabase d(u.store());
        ASSERT_TRUE(d.Open("Zel2Food"));
        ASSERT_TRUE(d.SeekEqual(DayKeyProp(kToday)));
        ASSERT_TRUE(d.DeleteCurrent());
    }
    bool finished = false;
    RunAdd([&](CAddMealDlg& d) {
        d.ItemBox(CAddMealDlg::Protein)->setEditText("Eggs");
        d.PressOk();
        finished = d.Finished();
    });
    EXPECT_TRUE(finished);
    EXPECT_EQ(u.host().messages,
              (QStringList{"Record not found", "Error accessing food database on Add Items"}));
}

TEST_F(AddMealTest, FoodPictureIsPaintedTopRightWhenPresent) {
    auto render = [this] {
        QImage out;
        RunAdd([&](CAddMealDlg& d) {
            d.resize(d.size());
            out = d.grab().toImage();
            d.PressCancel();
        });
        return out;
    };
    // Must be rendered before food.bmp is saved, as each call opens a new dialog.
    const QImage without = render();
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    QDir().mkpath(u.env().folders.program);
    ASSERT_TRUE(picture.save(QDir(u.env().folders.program).filePath("food.bmp")));
    const QImage with = render();
    // The sampled pixel has to lie within the 20 by 20 picture; if the dialog's width or the
    // picture's place changes, the point must move with it.
    EXPECT_EQ(with.pixelColor(190, 5), QColor(255, 0, 255));
    EXPECT_NE(without.pixelColor(190, 5), QColor(255, 0, 255));
}

TEST_F(AddMealTest, TypedItemsAreStoredAsTypedNeverCompletedOrReCased) {
    QString protein, vegetable;
    RunAdd([&protein, &vegetable](CAddMealDlg& d) {
        CPickCombo* box = d.ItemBox(CAddMealDlg::Protein);
        // An ASSERT inside the lambda leaves only the lambda, not the whole test.
        ASSERT_GT(box->count(), 0);
        protein = box->itemText(0).left(3);  // a prefix of an item
        test::TypeAndLeave(box, protein);
        // Differs from the list's "Brown Rice" only in case, so matching that ignores case would
        // change it.
        test::TypeAndLeave(d.ItemBox(CAddMealDlg::Carbohydrate), "brown rice");
        test::TypeAndLeave(d.ItemBox(CAddMealDlg::Other), "Fish oil caps");
        // A choice from the list replaces the typed text.
        CPickCombo* veg = d.ItemBox(CAddMealDlg::Vegetable);
        ASSERT_GT(veg->count(), 0);
        vegetable = veg->itemText(0);
        test::TypeAndLeave(veg, "kale");
        test::ChooseFromList(veg, vegetable);
        EXPECT_EQ(veg->ShownBeforePick(), "kale");
        EXPECT_EQ(d.ItemBox(CAddMealDlg::Carbohydrate)->currentText(), "brown rice");
        d.PressOk();
    });
    EXPECT_EQ(Column(1), QStringList{protein});
    EXPECT_EQ(Column(2), QStringList{"brown rice"});
    EXPECT_EQ(Column(3), QStringList{vegetable});
    EXPECT_EQ(Column(4), QStringList{"Fish oil caps"});
    EXPECT_FALSE(ListHasItem(u.store(), "ZelCarbList", "brown rice"));
}
}  // namespace
}  // namespace zel
