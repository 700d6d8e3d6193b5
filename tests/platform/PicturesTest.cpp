/*
 * Checks that the pictures compiled into the program can be drawn at the sizes its controls use. A
 * table of names and sizes drives the render test at three scales, and a second test compares it
 * with the compiled resources so that no picture is left out. The remaining tests look at the
 * pixels for transparency and for the pressed look of buttons, and at what comes back for a
 * missing picture or an empty size.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>

#include "platform/Pictures.h"

namespace zel {
namespace {

// The name goes without folder and suffix, as RenderPicture takes it. The size is in device
// independent pixels, and a picture used at two sizes, such as app_icon, has a row for each.
struct PictureCase {
    const char* name;
    QSize size;
};

// Every picture the program asks for, at the size its control shows it.
const PictureCase kPictures[] = {
    {"logo", {128, 34}},
    {"app_icon", {64, 64}},
    {"app_icon", {16, 16}},
    {"tab_today", {15, 15}},
    {"tab_upper", {15, 15}},
    {"tab_lower", {15, 15}},
    {"tab_aerobic", {15, 15}},
    {"tab_food", {15, 15}},
    {"tab_reports", {15, 15}},
    {"tab_calendar", {15, 15}},
    {"tb_refresh", {16, 16}},
    {"tb_chest", {16, 16}},
    {"tb_shoulders", {16, 16}},
    {"tb_back", {16, 16}},
    {"tb_triceps", {16, 16}},
    {"tb_biceps", {16, 16}},
    {"tb_misc", {16, 16}},
    {"tb_quads", {16, 16}},
    {"tb_hamstrings", {16, 16}},
    {"tb_calves", {16, 16}},
    {"tb_abs", {16, 16}},
    {"tb_misc1", {16, 16}},
    {"tb_misc2", {16, 16}},
    {"tb_addmeal", {16, 16}},
    {"btn_now_up", {14, 18}},
    {"btn_now_down", {14, 18}},
    {"btn_list_up", {17, 20}},
    {"btn_list_down", {17, 20}},
    {"btn_del_up", {24, 20}},
    {"btn_del_down", {24, 20}},
    {"grid_topbar", {240, 11}},
    {"grid_editlist", {16, 16}},
    {"grid_cancel", {16, 16}},
    {"grid_save", {16, 16}},
    {"combo_arrow", {5, 3}},
    {"about_logo", {32, 35}},
    {"cal_heart", {16, 16}},
    {"cal_heart_grey", {16, 16}},
    {"cal_upper", {16, 16}},
    {"cal_upper_grey", {16, 16}},
    {"cal_legs", {16, 16}},
    {"cal_legs_grey", {16, 16}},
    {"cal_dumbbell", {16, 16}},
    {"cal_mixed", {16, 16}},
    {"cal_mixed_grey", {16, 16}},
    {"cal_prev_up", {16, 14}},
    {"cal_prev_down", {16, 14}},
    {"cal_current_up", {16, 14}},
    {"cal_current_down", {16, 14}},
    {"cal_next_up", {16, 14}},
    {"cal_next_down", {16, 14}},
};

// The utilities dialog's buttons, released and pressed.
const PictureCase kUtilityPictures[] = {
    {"util_help_up", {60, 60}},    {"util_help_down", {60, 60}},
    {"util_backup_up", {60, 60}},  {"util_backup_down", {60, 60}},
    {"util_restore_up", {60, 60}}, {"util_restore_down", {60, 60}},
    {"util_compact_up", {60, 60}}, {"util_compact_down", {60, 60}},
    {"util_export_up", {60, 60}},  {"util_export_down", {60, 60}},
    {"util_delete_up", {60, 60}},  {"util_delete_down", {60, 60}},
    {"util_import_up", {60, 60}},  {"util_import_down", {60, 60}},
};

// Joins both tables, so the render test and the coverage test work from the same list. A new
// picture needs a row in just one of the two.
std::vector<PictureCase> AllPictures() {
    std::vector<PictureCase> all(std::begin(kPictures), std::end(kPictures));
    all.insert(all.end(), std::begin(kUtilityPictures), std::end(kUtilityPictures));
    return all;
}

// Counts pixels with any alpha above 0, so faint edges count as well. A result of 0 means that
// nothing was drawn even though the pixmap has a size.
int OpaquePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        }
    }
    return count;
}

TEST(PicturesTest, EveryPictureRendersAtItsSizeAndScales) {
    for (const PictureCase& picture : AllPictures()) {
        SCOPED_TRACE(picture.name);
        // The ratio changes the number of pixels but not the size on the page: the logo of 128 by
        // 34 has 384 by 102 pixels at ratio 3 and still reports 128 by 34.
        for (const qreal ratio : {1.0, 2.0, 3.0}) {
            const QPixmap pixmap = RenderPicture(picture.name, picture.size, ratio);
            // ASSERT ends the test here, since the checks below have no meaning for a null pixmap.
            ASSERT_FALSE(pixmap.isNull()) << "ratio " << ratio;
            EXPECT_EQ(pixmap.size(), picture.size * ratio);
            EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), picture.size);
            EXPECT_GT(OpaquePixels(pixmap.toImage()), 0) << "ratio " << ratio;
        }
    }
}

TEST(PicturesTest, TableCoversEveryCompiledPicture) {
    // A picture added to the resources without a size here would go unchecked.
    const QStringList files = QDir(QStringLiteral(":/images")).entryList(QDir::Files);
    // Without this an empty or misnamed resource folder would pass, because the loop below would
    // have nothing to check.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // Drops the folder and the last suffix, which leaves the name in the form the table uses.
        const QString name = QFileInfo(file).completeBaseName();
        const std::vector<PictureCase> all = AllPictures();
        // Looks from the resources to the table only. The other direction, a row without a
        // picture, fails in the render test, where the pixmap would be null.
        const bool listed = std::any_of(all.begin(), all.end(),
                                        [&](const PictureCase& c) { return name == c.name; });
        EXPECT_TRUE(listed) << name.toStdString();
    }
}

TEST(PicturesTest, TabImagesLeaveTheirBackgroundTransparent) {
    // The tab strip draws them on its own colour: the corners must not be filled.
    for (const char* name : {"tab_today", "tab_upper", "tab_aerobic", "tab_food"}) {
        SCOPED_TRACE(name);
        const QImage image = RenderPicture(name, {15, 15}).toImage();
        // The two upper corners: x runs from 0 to 14 in a picture 15 pixels wide.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(14, 0)), 0);
    }
}

TEST(PicturesTest, PressedButtonDiffersFromReleased) {
    for (const char* button : {"btn_now", "btn_list", "btn_del"}) {
        SCOPED_TRACE(button);
        const QString name = QString::fromLatin1(button);
        // Both states are drawn at the same size, though not the one in the table, because images
        // of different sizes would be unequal whatever they show.
        const QImage up = RenderPicture(name + "_up", {20, 20}).toImage();
        const QImage down = RenderPicture(name + "_down", {20, 20}).toImage();
        EXPECT_NE(up, down);
    }
}

TEST(PicturesTest, MissingPictureOrEmptySizeGivesNull) {
    EXPECT_TRUE(RenderPicture("no_such_picture", {16, 16}).isNull());
    EXPECT_TRUE(RenderPicture("", {16, 16}).isNull());
    // A width of 0 is enough to make the size empty, and a ratio of 0 leaves no pixels even for a
    // good size. Both must give a null pixmap for a picture that exists.
    EXPECT_TRUE(RenderPicture("tb_chest", {0, 16}).isNull());
    EXPECT_TRUE(RenderPicture("tb_chest", {16, 16}, 0.0).isNull());
    EXPECT_TRUE(PictureIcon("no_such_picture", {16, 16}).isNull());
}

TEST(PicturesTest, IconCarriesTheThreeScales) {
    const QIcon icon = PictureIcon("tb_refresh", {16, 16});
    ASSERT_FALSE(icon.isNull());
    // The icon lists its sizes in real pixels, so 16 by 16 appears as 16, 32 and 48 for the scales
    // 1, 2 and 3.
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize expected : {QSize(16, 16), QSize(32, 32), QSize(48, 48)}) {
        EXPECT_TRUE(sizes.contains(expected)) << expected.width();
    }
}

}  // namespace
}  // namespace zel
