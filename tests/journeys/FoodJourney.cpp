#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTreeWidget>
#include <ostream>

#include "daily/FoodRecords.h"
#include "journeys/Journey.h"
#include "shell/CMainDlg.h"

namespace zel {
void PrintTo(const Meal& m, std::ostream* os) {
    *os << m.time.toString("hh:mm").toStdString() << " " << m.protein.toStdString() << "|"
        << m.carbohydrate.toStdString() << "|" << m.vegetable.toStdString() << "|"
        << m.other.toStdString();
}
}  // namespace zel

namespace zel::journey {
namespace {

// The four item boxes of the add-meal dialog, top to bottom.
QList<QComboBox*> ItemBoxes(QWidget* dialog) {
    return All<QComboBox>(dialog);
}

QDateTimeEdit* TimePicker(QWidget* dialog) {
    return All<QDateTimeEdit>(dialog).value(0);
}

class Food : public Journey {
protected:
    void OpenFoodPage() {
        ClickTab(Main(), 4);
        list_ = All<QTreeWidget>(&Main()).value(0);
        ASSERT_NE(list_, nullptr);
    }

    // The meal list as the page shows it: one "time | protein | carb | veg | other" a row.
    QStringList Rows() const {
        QStringList rows;
        for (int r = 0; r < list_->topLevelItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list_->columnCount(); ++c)
                cells << list_->topLevelItem(r)->text(c);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The number shown right of a counter's label ("Pro:", "Carb:", "Veg:").
    QString Counter(const QString& label) {
        auto* name = Find<QLabel>(&Main(), label);
        if (!name)
            return {};
        const QRect at = name->geometry();
        QLabel* nearest = nullptr;
        for (QLabel* l : All<QLabel>(name->parentWidget())) {
            const QRect g = l->geometry();
            if (l == name || g.left() < at.right() || qAbs(g.center().y() - at.center().y()) > 4)
                continue;
            if (!nearest || g.left() < nearest->geometry().left())
                nearest = l;
        }
        return nearest ? nearest->text() : QString();
    }
    QString Counts() {
        return Counter(QStringLiteral("Pro:")) + QLatin1Char('/') +
               Counter(QStringLiteral("Carb:")) + QLatin1Char('/') +
               Counter(QStringLiteral("Veg:"));
    }

    std::vector<Meal> StoredMeals() {
        FoodRecords records(Store(), QStringLiteral("Zel2Food"));
        FoodDay day;
        records.ReadDay(kToday, day);
        return day.meals;
    }

    // A long press on a row of the meal list, its menu's item, and the answer to the dialog the
    // item opens, if any.
    void RowMenu(int row, const QString& item, std::function<void(QWidget*)> dialog = {}) {
        AnswerMenu(item);
        if (dialog)
            Answer(std::move(dialog));
        const QRect r = list_->visualItemRect(list_->topLevelItem(row));
        PressAndHold(list_->viewport(), r.center(), 1200);
    }

    QTreeWidget* list_ = nullptr;
};

Meal MealOf(int h, int m, QString protein, QString carb, QString veg, QString other) {
    return Meal{QTime(h, m), protein, carb, veg, other};
}

TEST_F(Food, ADayOfMealsWithTheMouse) {
    Start();
    OpenFoodPage();
    struct Entry {
        QString time;
        QString pick[4];   // picked from the box's list
        QString typed[4];  // typed into the box
    };
    const Entry entries[] = {
        {"12:30PM", {"Chicken", "Brown Rice", "", ""}, {"", "", "Kale", ""}},
        {"7:15AM", {"", "Oatmeal", "", ""}, {"", "", "", "Black coffee"}},
        {"6:45PM", {"Salmon", "", "Broccoli", ""}, {}},
    };
    for (const Entry& e : entries) {
        Answer([e](QWidget* dialog) {
            // The time picker has the focus, its hour selected, as the dialog opens.
            Type(TimePicker(dialog), e.time);
            const QList<QComboBox*> boxes = ItemBoxes(dialog);
            ASSERT_EQ(boxes.size(), 4);
            for (int b = 0; b < 4; ++b) {
                if (!e.pick[b].isEmpty())
                    Pick(boxes[b], e.pick[b]);
                if (!e.typed[b].isEmpty())
                    Type(boxes[b], e.typed[b]);
            }
            ClickButton(dialog, QStringLiteral("OK"));
        });
        ClickToolbar(QStringLiteral("Add Meal"));
        ASSERT_TRUE(AllAnswered());
    }
    EXPECT_EQ(Rows(), (QStringList{"7:15A||Oatmeal||Black coffee",
                                   "12:30P|Chicken|Brown Rice|Kale|", "6:45P|Salmon||Broccoli|"}));
    EXPECT_EQ(Counts(), "2/2/2");

    // The breakfast was later than logged: edited to 8:10 PM, it moves to the end.
    RowMenu(0, QStringLiteral("Edit"), [](QWidget* dialog) {
        Type(TimePicker(dialog), QStringLiteral("8:10PM"));
        EXPECT_EQ(ItemBoxes(dialog).value(1)->currentText(), "Oatmeal");
        ClickButton(dialog, QStringLiteral("OK"));
    });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(StoredMeals(),
              (std::vector<Meal>{MealOf(12, 30, "Chicken", "Brown Rice", "Kale", ""),
                                 MealOf(18, 45, "Salmon", "", "Broccoli", ""),
                                 MealOf(20, 10, "", "Oatmeal", "", "Black coffee")}));

    // The lunch goes: the counts follow.
    RowMenu(0, QStringLiteral("Delete"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(Rows(), (QStringList{"6:45P|Salmon||Broccoli|", "8:10P||Oatmeal||Black coffee"}));
    EXPECT_EQ(Counts(), "1/1/1");
    EXPECT_EQ(StoredMeals().size(), 2u);
}

TEST_F(Food, ADayOfMealsWithTheKeyboard) {
    Start();
    OpenFoodPage();
    Answer([](QWidget* dialog) {
        Type(ItemBoxes(dialog).value(0), QStringLiteral("Turkey"));
        Key(dialog, Qt::Key_Return);
    });
    ClickToolbar(QStringLiteral("Add Meal"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(StoredMeals(), (std::vector<Meal>{MealOf(9, 30, "Turkey", "", "", "")}));

    // Escape and the close box leave the day as it was.
    Answer([](QWidget* dialog) {
        Type(ItemBoxes(dialog).value(1), QStringLiteral("Pasta"));
        Key(dialog, Qt::Key_Escape);
    });
    ClickToolbar(QStringLiteral("Add Meal"));
    ASSERT_TRUE(AllAnswered());
    Answer([](QWidget* dialog) {
        Type(ItemBoxes(dialog).value(2), QStringLiteral("Peas"));
        CloseBox(dialog);
    });
    ClickToolbar(QStringLiteral("Add Meal"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(StoredMeals().size(), 1u);
    EXPECT_EQ(Rows(), QStringList{"9:30A|Turkey|||"});

    // An edit stored with Enter from the time picker; one cancelled with Escape.
    RowMenu(0, QStringLiteral("Edit"), [](QWidget* dialog) {
        Type(TimePicker(dialog), QStringLiteral("6:05AM"));
        Type(ItemBoxes(dialog).value(3), QStringLiteral("Protein shake"));
        Key(dialog, Qt::Key_Enter);
    });
    ASSERT_TRUE(AllAnswered());
    RowMenu(0, QStringLiteral("Edit"), [](QWidget* dialog) {
        Retype(ItemBoxes(dialog).value(0), QStringLiteral("Tofu"));
        Key(dialog, Qt::Key_Escape);
    });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(StoredMeals(), (std::vector<Meal>{MealOf(6, 5, "Turkey", "", "", "Protein shake")}));
    EXPECT_EQ(Rows(), QStringList{"6:05A|Turkey|||Protein shake"});
    EXPECT_EQ(Counts(), "1/0/0");
}

}  // namespace
}  // namespace zel::journey
