/*
 * Tests the options dialog: which boxes it ticks for stored, missing or odd values, and what OK
 * and Cancel write back. The tests set values through the registry object, run the dialog through
 * the host with a scripted answer, and then read the values or the settings file again. Two boxes
 * are inverted, so a tick stands for a stored 0, and the FillIn box is visible only while the
 * PullWt box is ticked. The last test checks the report when nothing can be written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QSettings>

#include "dialogs/COptionsDlg.h"
#include "dialogs/WrapCheckBox.h"
#include "platform/Fonts.h"
#include "platform/ResourceIds.h"
#include "shell/StartedMain.h"

namespace zel {
namespace {

using test::UiEnv;

const char* const kSix[] = {"PullLast", "PullWt", "FillIn", "CkDate", "AsOne", "ShowBox"};

struct Boxes {
    bool pullLast, pullWt, fillIn, ckDate, asOne, showBox;
    bool fillInShown;
};

// Ties each control id to its setting. The tick of FillIn and its visibility are read apart,
// because a hidden box can still be ticked and is then stored as 1.
Boxes Read(COptionsDlg& d) {
    return {d.Box(1126)->isChecked(), d.Box(1037)->isChecked(), d.Box(1124)->isChecked(),
            d.Box(1123)->isChecked(), d.Box(1127)->isChecked(), d.Box(1125)->isChecked(),
            !d.Box(1124)->isHidden()};
}

// Reads the settings file directly and skips absent names, so a value never written can be told
// from a stored 0.
std::map<std::string, int> StoredValues(UiEnv& u) {
    QSettings ini(u.settingsPath(), QSettings::IniFormat);
    std::map<std::string, int> values;
    for (const char* name : kSix) {
        if (ini.contains(name))
            values[name] = ini.value(name).toInt();
    }
    return values;
}

// Runs the options dialog through the host with one answer.
void RunOptions(UiEnv& u, std::function<void(COptionsDlg&)> answer) {
    // Registered before RunModal, which returns only after the answer has closed the dialog.
    u.host().Expect<COptionsDlg>(std::move(answer));
    COptionsDlg d(u.env(), nullptr);
    u.env().modal.RunModal(d);
    EXPECT_TRUE(u.host().AllAnswered());
}

TEST(Options, TextsTitleAndTheBoxFont) {
    UiEnv u;
    COptionsDlg d(u.env(), nullptr);
    d.InitDialog();
    EXPECT_EQ(d.windowTitle(), "Options");
    const std::vector<std::pair<int, const char*>> texts = {
        {1126, "Automatically pull in the data from the last time I exercised that body part"},
        {1037,
         "When I change the first strength exercise, pull in all the sets I used the last "
         "time I did that exercise first."},
        {1124, "If prior sets are not found, fill in the first five sets with the same exercise."},
        {1123, "Keep all screens on the same date."},
        {1127, "Treat Upper Body and Lower Body workouts done on same day as one workout"},
        {1125, "Show the 20 intensity rating boxes for aerobic exercise."}};
    // Starts below any valid position, then each box must lie lower than the one before. This
    // fixes the screen order, including the place of the hidden FillIn box.
    int lastTop = -1;
    for (const auto& [id, text] : texts) {
        EXPECT_EQ(d.Box(id)->text(), text);
        EXPECT_EQ(d.Box(id)->font(), TahomaFontPixels(11)) << id;
        EXPECT_GT(d.Box(id)->y(), lastTop) << "top to bottom: " << id;
        lastTop = d.Box(id)->y();
    }
}

TEST(Options, FreshInstallShowsTheDefaultsAndOkWritesThemAll) {
    UiEnv u;
    RunOptions(u, [](COptionsDlg& d) {
        const Boxes b = Read(d);
        EXPECT_TRUE(b.pullLast);
        EXPECT_TRUE(b.asOne);
        EXPECT_FALSE(b.pullWt || b.fillIn || b.ckDate || b.showBox);
        EXPECT_FALSE(b.fillInShown);
        d.PressOk();
    });
    // All zeros although two boxes were ticked: PullLast and AsOne store the opposite of their
    // tick. OK writes all six values even when no box was touched.
    const std::map<std::string, int> expected = {{"PullLast", 0}, {"PullWt", 0}, {"FillIn", 0},
                                                 {"CkDate", 0},   {"AsOne", 0},  {"ShowBox", 0}};
    EXPECT_EQ(StoredValues(u), expected);
}

TEST(Options, EveryBoxWritesItsValueAndTheInvertedOnes) {
    UiEnv u;
    RunOptions(u, [](COptionsDlg& d) {
        // From the defaults each click leads to a stored 1: PullLast and AsOne lose their tick,
        // the others gain one. 1124 is clicked afterwards because it appears only once 1037 is
        // ticked.
        for (int id : {1126, 1037, 1123, 1127, 1125})
            d.Box(id)->click();
        EXPECT_FALSE(d.Box(1124)->isHidden());
        d.Box(1124)->click();
        d.PressOk();
    });
    const std::map<std::string, int> expected = {{"PullLast", 1}, {"PullWt", 1}, {"FillIn", 1},
                                                 {"CkDate", 1},   {"AsOne", 1},  {"ShowBox", 1}};
    EXPECT_EQ(StoredValues(u), expected);
}

// Hiding FillIn does not clear its tick, so the first OK stores PullWt 0 with FillIn 1. On the
// next opening PullWt is off, the box starts hidden and cleared, and that OK turns the stored 1
// into 0.
TEST(Options, HiddenFillInCountsWithItsTickThenStartsCleared) {
    UiEnv u;
    u.registry().SetDword("PullWt", 1);
    u.registry().SetDword("FillIn", 1);
    RunOptions(u, [](COptionsDlg& d) {
        EXPECT_TRUE(Read(d).fillInShown);
        EXPECT_TRUE(Read(d).fillIn);
        d.Box(1037)->click();
        EXPECT_TRUE(d.Box(1124)->isHidden());
        EXPECT_TRUE(d.Box(1124)->isChecked());
        d.PressOk();
    });
    EXPECT_EQ(u.registry().GetDword("PullWt"), 0u);
    EXPECT_EQ(u.registry().GetDword("FillIn"), 1u);

    RunOptions(u, [](COptionsDlg& d) {
        EXPECT_FALSE(Read(d).fillInShown);
        EXPECT_FALSE(Read(d).fillIn);
        d.PressOk();
    });
    EXPECT_EQ(u.registry().GetDword("FillIn"), 0u);
}

// With PullWt missing, the stored FillIn of 1 is not shown as a tick at first; ticking PullWt
// brings it back.
TEST(Options, TickingPullWtShowsFillInFromTheStoredValue) {
    UiEnv u;
    u.registry().SetDword("FillIn", 1);
    RunOptions(u, [](COptionsDlg& d) {
        EXPECT_FALSE(Read(d).fillIn);
        d.Box(1037)->click();
        EXPECT_TRUE(Read(d).fillInShown);
        EXPECT_TRUE(Read(d).fillIn);
        d.PressCancel();
    });
}

// A stored 2 is treated as not 1. That leaves the plain boxes clear but ticks the two inverted
// ones.
TEST(Options, OnlyExactlyOneCountsAndPullLastAndAsOneAreInverted) {
    UiEnv u;
    for (const char* name : kSix)
        u.registry().SetDword(name, 2);
    RunOptions(u, [](COptionsDlg& d) {
        const Boxes b = Read(d);
        EXPECT_TRUE(b.pullLast);
        EXPECT_TRUE(b.asOne);
        EXPECT_FALSE(b.ckDate);
        EXPECT_FALSE(b.pullWt);
        EXPECT_FALSE(b.showBox);
        d.PressCancel();
    });
    // Cancel writes nothing.
    for (const char* name : kSix)
        EXPECT_EQ(u.registry().GetDword(name), 2u) << name;
}

TEST(Options, CancelOnAFreshInstallStoresNothing) {
    UiEnv u;
    RunOptions(u, [](COptionsDlg& d) {
        d.Box(1123)->click();
        d.PressCancel();
    });
    // Not even the defaults shown on screen may be written on Cancel.
    EXPECT_TRUE(StoredValues(u).empty());
}

TEST(Options, TheMenuCommandOpensTheDialog) {
    UiEnv u;
    test::StartedMain s(u);
    u.host().Expect<COptionsDlg>([](COptionsDlg& d) {
        d.Box(1123)->click();
        d.PressOk();
    });
    s.main.OnCommand(ids::kCmdOptions);
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_EQ(u.registry().GetDword("CkDate"), 1u);
}

// Six values fail to be stored, but the user gets a single message, and RunModal still returns the
// OK id.
TEST(Options, OkOnSettingsThatCannotBeWrittenSaysSoOnceAndStillCloses) {
    UiEnv u;
    // A folder where the settings file belongs: no value can be stored.
    ASSERT_TRUE(QDir().mkpath(u.settingsPath()));
    u.host().Expect<COptionsDlg>([](COptionsDlg& d) {
        d.Box(1037)->click();
        d.PressOk();
    });
    COptionsDlg d(u.env(), nullptr);
    EXPECT_EQ(u.env().modal.RunModal(d), ids::kIdOk);
    ASSERT_EQ(u.host().messages.size(), 1);
    // The message names the path in the platform's own notation, so the expected path is converted
    // before the search.
    EXPECT_TRUE(u.host().messages[0].contains(QDir::toNativeSeparators(u.settingsPath())))
        << u.host().messages[0].toStdString();
    EXPECT_EQ(u.host().messages[0], u.registry().LastError());
}

}  // namespace
}  // namespace zel
