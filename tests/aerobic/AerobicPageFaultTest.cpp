// The aerobic page's own write of several steps, deleting the only exercise, at every write point
// failing on a full disk and with write errors: the page says so and shows what the store kept.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>

#include "aerobic/AerobicTestData.h"
#include "aerobic/CAerobicPage.h"
#include "dialogs/CQuestionDlg.h"
#include "platform/CImageButton.h"
#include "strength/StrengthUi.h"
#include "support/FaultVfs.h"

namespace zel {
namespace {

using test::FaultVfs;

class AerobicPageFault : public test::StrengthUi {
public:
    // Before the fixture opens its store, so that the store's writes pass the shim.
    static void SetUpTestSuite() { FaultVfs::Install(); }

protected:
    AerobicPageFault() {
        main.TabStrip()->setCurrentIndex(static_cast<int>(Tab::Aerobic));
        QApplication::processEvents();
    }
    CAerobicPage& page() { return *main.AerobicPage(); }
    StoreRecord Day() {
        auto day = test::ReadDayRecord(u.store(), QStringLiteral("Zel2Aerobic"), kToday);
        EXPECT_TRUE(day);
        return day.value_or(StoreRecord());
    }
};

TEST_F(AerobicPageFault, DeletingTheOnlyExerciseReportsAFailedWriteAndShowsWhatWasKept) {
    AerobicRecords records(u.store(), main.User());
    // Another day beside it that no step may touch.
    const QDate yesterday = kToday.addDays(-1);
    ASSERT_EQ(records.CreateDayRecord(yesterday, u.clock().Now(), nullptr, nullptr),
              AerobicOutcome::Done);
    ASSERT_EQ(records.WriteSlot(yesterday, 1, test::TaggedExercise(2, yesterday)),
              AerobicOutcome::Done);
    const StoreRecord otherDay = *test::ReadDayRecord(u.store(), "Zel2Aerobic", yesterday);

    for (FaultVfs::Fault fault : {FaultVfs::Fault::Full, FaultVfs::Fault::IoError}) {
        bool struckOnce = false;
        for (long n = 1; n < 100; ++n) {
            SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault) << " at " << n);
            ASSERT_EQ(records.WriteSlot(kToday, 1, test::TaggedExercise(1, kToday)),
                      AerobicOutcome::Done);
            page().RefreshPage();
            ASSERT_EQ(page().ExerciseBox()->currentText(), "Exercise 1");
            const StoreRecord before = Day();
            u.host().messages.clear();
            u.host().Expect<CQuestionDlg>([](CQuestionDlg& q) { q.PressOk(); });
            FaultVfs::Arm(n, fault);
            page().DeleteButton()->click();
            const bool struck = FaultVfs::Struck();
            FaultVfs::Disarm();

            const StoreRecord after = Day();
            AerobicExercise kept;
            ReadSlot(after, 1, kToday, u.clock().Now(), kept);
            // Whatever happened, the page shows the exercise the store holds.
            EXPECT_EQ(page().ExerciseBox()->currentText(), kept.name);
            EXPECT_EQ(page().CourseBox()->currentText(), kept.course);
            EXPECT_EQ(page().DistanceEdit()->text().toDouble(), kept.distance);
            EXPECT_EQ(*test::ReadDayRecord(u.store(), "Zel2Aerobic", yesterday), otherDay);
            if (u.host().messages.isEmpty()) {
                EXPECT_EQ(kept.name, "");
                EXPECT_EQ(kept.ratings, test::TaggedExercise(1, kToday).ratings);
            } else {
                EXPECT_EQ(u.host().messages.size(), 1) << u.host().messages.join('|').toStdString();
                EXPECT_EQ(after, before);
            }
            if (!struck)
                break;
            struckOnce = true;
        }
        EXPECT_TRUE(struckOnce);
    }
}

}  // namespace
}  // namespace zel
