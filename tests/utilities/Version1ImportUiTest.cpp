// The whole way of version-1 data on the real main window: the start-up notice, the Import
// button of the utilities dialog, and no notice at the next start.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/CImageButton.h"

#include "dialogs/CConfirmDlg.h"
#include "overview/CTodayPage.h"
#include "shell/CInitDlg.h"
#include "shell/CMainDlg.h"
#include "support/UiEnv.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/Version1Import.h"

namespace zel {
namespace {

using test::ReadAll;
using test::UiEnv;
using test::UserDbName;

const QDate kVersion1Day(2003, 6, 14);

// A start of the program with the first-start notices on (DontShow not ticked): the release
// notes are answered with OK; the messages shown are returned.
QStringList Start(UiEnv& u, CMainDlg& main) {
    u.host().messages.clear();
    u.host().Expect<CInitDlg>([](CInitDlg& init) { init.FireTimer(); });
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& notes) { notes.PressOk(); });
    main.InitDialog();
    EXPECT_TRUE(u.host().AllAnswered());
    return u.host().messages;
}

bool HasDay(RecordStore& store, UserDb db, const char* ident106) {
    for (const StoreRecord& r : ReadAll(store, UserDbName(db))) {
        if (r.FileTimeAt(kDayKeyIdent) == DayKey(kVersion1Day))
            return ident106 == nullptr || r.TextAt(106) == QString::fromLatin1(ident106);
    }
    return false;
}

TEST(Version1ImportUi, NoticeThenImportButtonThenNoNoticeAtTheNextStart) {
    UiEnv u;
    test::CreateAllV1(u.store(), kVersion1Day);
    {
        CMainDlg main(u.env());
        EXPECT_EQ(Start(u, main), QStringList{kMsgVersionOneData});

        u.host().messages.clear();
        bool pressed = false;
        u.host().Expect<CUtilitiesDlg>([&](CUtilitiesDlg& d) {
            d.Button(CUtilitiesDlg::kCtlImport)->click();
            pressed = true;
            EXPECT_EQ(d.StatusLine()->text(), "Data Successfully Imported");
            d.PressOk();
        });
        main.ShowUtilities();
        EXPECT_TRUE(pressed);
        EXPECT_EQ(u.host().messages, QStringList{"Data successfully imported!"});
        EXPECT_FALSE(main.Finished());
    }
    // The four converted into the user's day records, the version-1 databases gone.
    EXPECT_TRUE(HasDay(u.store(), UserDb::UpperA, "Bench"));
    EXPECT_TRUE(HasDay(u.store(), UserDb::LowerA, "Squat"));
    EXPECT_TRUE(HasDay(u.store(), UserDb::Aerobic, nullptr));
    EXPECT_TRUE(HasDay(u.store(), UserDb::Food, nullptr));
    for (const char* name : kVersion1Databases)
        EXPECT_FALSE(StoreDatabase::Exists(u.store(), QString::fromLatin1(name))) << name;

    CMainDlg again(u.env());
    EXPECT_TRUE(Start(u, again).isEmpty());
}

}  // namespace
}  // namespace zel
