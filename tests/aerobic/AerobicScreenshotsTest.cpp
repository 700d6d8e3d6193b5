/*
 * Runs the screenshot tour over a main dialog on a test environment, then checks that the aerobic
 * pictures exist and that the setting and day record hold no trace of it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include "aerobic/AerobicRecords.h"
#include "platform/ModalHost.h"
#include "shell/CMainDlg.h"
#include "shell/ScreenshotTour.h"
#include "store/StoreDatabase.h"
#include "strength/StrengthTestData.h"
#include "support/UiEnv.h"

namespace zel {
namespace {

TEST(AerobicScreenshots, TourPicturesTheAerobicPageAndRollsTheSampleBack) {
    test::UiEnv u;
    // Set before the dialog exists, so the check after the tour compares against a known value.
    u.registry().SetDword("ShowBox", 0);
    QTemporaryDir shots;
    UnattendedModalHost host(shots.path());
    Environment env{u.clock(), u.registry(), u.store(), host, u.env().folders, shots.path()};
    {
        // The inner scope destroys the dialog before anything is read back.
        CMainDlg main(env);
        main.InitDialog();
        RunScreenshotTour(main, shots.path());
    }
    for (const char* name : {"aerobic_exercise.png", "aerobic_second_exercise.png"}) {
        const QImage image(QDir(shots.path()).filePath(QString::fromLatin1(name)));
        // QImage is null for a missing file as well as for one that doesn't decode.
        EXPECT_FALSE(image.isNull()) << name;
    }
    EXPECT_EQ(u.registry().GetDword("ShowBox"), 0u);
    // Today's record is the one the page began, without the sample exercises.
    const auto day = test::ReadDayRecord(u.store(), "Zel2Aerobic", u.clock().Now().date());
    // Stops here without a record, since the checks below dereference it.
    ASSERT_TRUE(day);
    EXPECT_EQ(day->TextAt(701), "");
    EXPECT_FALSE(HasSlot(*day, 2));
}

}  // namespace
}  // namespace zel
