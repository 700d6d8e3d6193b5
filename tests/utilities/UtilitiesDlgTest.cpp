/*
 * Drives the utilities dialog and the user list editor through a started main window and a
 * scripted host. A handler given to Expect runs when a dialog of that type opens, does its checks
 * and presses a button, while plain messages collect in the host's list. Handlers must therefore
 * be registered before the call that opens the dialog. Some tests open the dialog through
 * ShowUtilities; others build it directly, call InitDialog and then click a button or call its
 * handler. Results are read from the status line, the messages, the store and the documents
 * folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>

#include "dialogs/CConfirmDlg.h"
#include "dialogs/CListEditDlg.h"
#include "platform/CImageButton.h"
#include "platform/DialogUnits.h"
#include "shell/StartedMain.h"
#include "store/DayKey.h"
#include "store/NamedLists.h"
#include "store/StoreDatabase.h"
#include "store/Users.h"
#include "utilities/BackupRestore.h"
#include "utilities/CUtilitiesDlg.h"
#include "utilities/CsvExport.h"
#include "utilities/DeleteAll.h"
#include "utilities/Version1Import.h"

namespace zel {
namespace {

using test::StartedMain;
using test::UiEnv;

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // The filter sees the widget's events before the widget does, so paints are counted without
    // subclassing it.
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

TEST(UtilitiesDlg, ShowsSevenPictureButtonsTheStatusLineAndTheBarAtTheirPlaces) {
    UiEnv u;
    StartedMain s(u);
    // The checks sit inside the handler, so without this flag the test would pass even if the
    // dialog never opened.
    bool ran = false;
    u.host().Expect<CUtilitiesDlg>([&](CUtilitiesDlg& d) {
        ran = true;
        EXPECT_EQ(d.size(), QSize(DluToPixelsX(139), DluToPixelsY(142)));
        // x and y are in dialog units and are converted below, while the picture size of 60 by 60
        // is in pixels and does not scale with the font.
        struct Place {
            int id;
            const char* up;
            const char* down;
            int x, y;
        };
        const Place places[] = {{1002, "util_help_up", "util_help_down", 3, 6},
                                {1091, "util_backup_up", "util_backup_down", 53, 6},
                                {1036, "util_restore_up", "util_restore_down", 101, 6},
                                {1004, "util_compact_up", "util_compact_down", 3, 45},
                                {1086, "util_export_up", "util_export_down", 53, 45},
                                {1030, "util_delete_up", "util_delete_down", 101, 45},
                                {1120, "util_import_up", "util_import_down", 53, 84}};
        for (const Place& p : places) {
            CImageButton* b = d.Button(p.id);
            ASSERT_NE(b, nullptr) << p.id;
            EXPECT_EQ(b->geometry(), QRect(DluToPixelsX(p.x), DluToPixelsY(p.y), 60, 60)) << p.id;
            EXPECT_EQ(b->UpPicture(), p.up);
            EXPECT_EQ(b->DownPicture(), p.down);
        }
        // Together with the seven lookups above, this rules out an extra picture button.
        EXPECT_EQ(d.findChildren<CImageButton*>().size(), 7);
        QLineEdit* status = d.StatusLine();
        // The control's number, written as text, is its object name, which is how other tests find
        // controls with findChild.
        EXPECT_EQ(status->objectName(), "1093");
        EXPECT_TRUE(status->isReadOnly());
        EXPECT_FALSE(status->hasFrame());
        EXPECT_EQ(status->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        EXPECT_EQ(status->geometry(), DluRect(9, 121, 121, 10));
        EXPECT_EQ(d.ProgressBar()->objectName(), "1092");
        EXPECT_EQ(d.ProgressBar()->geometry(), DluRect(9, 130, 122, 12));
        d.PressOk();
    });
    // The handler runs inside this call, so its results can be checked right after it.
    s.main.ShowUtilities();
    EXPECT_TRUE(ran);
    // Closing with OK leaves the program running, unlike a completed delete.
    EXPECT_FALSE(s.main.Finished());
}

TEST(UtilitiesDlg, HelpShowsTheTextWithTheGuidesAddressFromTheSettings) {
    UiEnv u;
    StartedMain s(u);
    // Set before OnHelp, whose text takes the guide's address from this setting and puts a full
    // stop after it.
    u.registry().SetString("GuideUrl", "https://guide.example.net/zel");
    CUtilitiesDlg d(u.env(), s.main, nullptr);
    d.InitDialog();
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        EXPECT_EQ(c.Message(),
                  "BACKUP: Backs up your Zelmora data to a file.  RESTORE: Restores Zelmora data "
                  "from a backup.  COMPACT: Frees up space in the Zelmora database.  DELETE: "
                  "Clears out all Zelmora data.  EXPORT: Puts the Zelmora data in .csv file "
                  "format for importing into desktop programs for furhter analysis.  IMPORT: "
                  "Brings in data from older versions of Zelmora.  For more information, click "
                  "the appropriate item, or visit the online user guide at "
                  "https://guide.example.net/zel.");
        c.PressCancel();
    });
    d.OnHelp();
    EXPECT_TRUE(u.host().AllAnswered());
    // The help text appears in the confirmation dialog, so nothing may arrive as a plain message.
    EXPECT_TRUE(u.host().messages.isEmpty());
}

TEST(UtilitiesDlg, BackupRepaintsTheStatusLineAndTheBarAtEachStep) {
    UiEnv u;
    StartedMain s(u);
    // The pages make the six databases; any not made yet, the test makes.
    for (const QString& name : s.main.User().DbNames()) {
        if (!StoreDatabase::Exists(u.store(), name)) {
            ASSERT_TRUE(
                StoreDatabase::Create(u.store(), name, kDatabaseType, PropKind::FileTime, 64));
        }
    }
    CUtilitiesDlg d(u.env(), s.main, nullptr);
    d.InitDialog();
    d.show();
    // Lets the first paints from show() happen before the counters are attached, so that they are
    // not counted as progress.
    QApplication::processEvents();
    PaintCounter status(d.StatusLine());
    PaintCounter bar(d.ProgressBar());
    // click() runs the whole backup before it returns. Updates merely queued with update() would
    // still be waiting for the event loop and would not be counted.
    d.Button(CUtilitiesDlg::kCtlBackup)->click();
    // Range, position, step, status, six databases: painted without a return to the event loop.
    EXPECT_GE(status.paints, 8);
    EXPECT_GE(bar.paints, 8);
    EXPECT_EQ(u.host().messages, QStringList{"Backup complete!"});
    // A finished backup clears the status text and sets the bar back to zero, so only the message
    // reports success.
    EXPECT_TRUE(d.StatusLine()->text().isEmpty());
    EXPECT_EQ(d.ProgressBar()->value(), 0);
    EXPECT_TRUE(QFile::exists(u.documentsDir() + "/Default.zel"));
}

TEST(UtilitiesDlg, RestoreCancelledShowsCancelledOnTheStatusLine) {
    UiEnv u;
    StartedMain s(u);
    CUtilitiesDlg d(u.env(), s.main, nullptr);
    d.InitDialog();
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        EXPECT_TRUE(
            c.Message().startsWith("This operation will look for a file called "
                                   "'Default.zel'"));
        c.PressCancel();
    });
    d.OnRestore();
    // The visible widget and the dialog's own Status() must agree.
    EXPECT_EQ(d.StatusLine()->text(), "Cancelled.");
    EXPECT_EQ(d.Status(), "Cancelled.");
}

TEST(UtilitiesDlg, ExportAsksWithItsOwnConfirmationAndWritesTheSixFiles) {
    UiEnv u;
    StartedMain s(u);
    CUtilitiesDlg d(u.env(), s.main, nullptr);
    d.InitDialog();
    u.host().Expect<CConfirmDlg>([&u](CConfirmDlg& c) {
        // The object name tells this confirmation apart from others that use the same class.
        EXPECT_EQ(c.objectName(), "CConfirmDlg_export");
        EXPECT_EQ(c.Message(), ExportConfirmText(u.env().folders.documents));
        c.PressOk();
    });
    d.Button(CUtilitiesDlg::kCtlExport)->click();
    EXPECT_TRUE(u.host().AllAnswered());
    // Stops here if there is no message, because last() needs a list that is not empty.
    ASSERT_FALSE(u.host().messages.isEmpty());
    EXPECT_EQ(u.host().messages.last(), "Export successful!");
    EXPECT_EQ(d.StatusLine()->text(), "Export succcessful.");
    // The files are looked for in the documents folder, the same one the confirmation text is
    // built from.
    for (const char* name : {"zelupper.csv", "zellower.csv", "zelaerobic.csv", "zelfood.csv"})
        EXPECT_TRUE(QFile::exists(u.documentsDir() + "/" + name)) << name;
}

TEST(UtilitiesDlg, ImportConvertsTheVersion1DataWithoutAsking) {
    UiEnv u;
    StartedMain s(u);
    for (const char* name : kVersion1Databases) {
        ASSERT_TRUE(StoreDatabase::Create(u.store(), name, kDatabaseType, PropKind::FileTime, 64));
        // The handle lives for one pass of the loop, so each database is opened through a fresh
        // one.
        StoreDatabase db(u.store());
        ASSERT_TRUE(db.Open(name));
        StoreRecord day;
        // The record holds nothing but its day. The property number 64 matches the one given to
        // Create above, which makes this the key property.
        day.AddProp(StoreProperty::MakeFileTime(64, DayKey(2003, 6, 14)));
        ASSERT_TRUE(db.AddRecord(day));
    }
    CUtilitiesDlg d(u.env(), s.main, nullptr);
    d.InitDialog();
    // No handler is registered beforehand, as the import is expected to open no confirmation.
    d.Button(CUtilitiesDlg::kCtlImport)->click();
    EXPECT_EQ(u.host().messages, QStringList{"Data successfully imported!"});
    EXPECT_EQ(d.StatusLine()->text(), "Data Successfully Imported");
    // After a successful import the old data no longer counts as present, so it is not there to be
    // imported twice.
    EXPECT_FALSE(HasVersion1Data(u.store()));
}

TEST(UtilitiesDlg, DeleteAllWithYesDeletesAndEndsTheProgram) {
    UiEnv u;
    StartedMain s(u);
    // Delete-all reports "not found" without this database, so its presence is a precondition for
    // the rest of the test.
    ASSERT_TRUE(StoreDatabase::Exists(u.store(), "Zel2AUpperBody"));
    // The confirmation opens from inside OnDelete, so the second handler runs while the first is
    // still active.
    u.host().Expect<CUtilitiesDlg>([](CUtilitiesDlg& d) { d.OnDelete(); });
    u.host().Expect<CConfirmDlg>([](CConfirmDlg& c) {
        EXPECT_EQ(c.Message(), DeleteAllConfirmText());
        // Pressing OK is not enough; the edit field must hold exactly "yes".
        c.findChild<QLineEdit*>(QString::number(CConfirmDlg::kCtlYesEdit))->setText("yes");
        c.PressOk();
    });
    s.main.ShowUtilities();
    EXPECT_TRUE(u.host().AllAnswered());
    EXPECT_TRUE(s.main.Finished());
    EXPECT_FALSE(StoreDatabase::Exists(u.store(), "Zel2AUpperBody"));
    // One copy, marked as made before a delete, shows that the data was saved before it was
    // removed.
    EXPECT_EQ(SafetyCopies(u.documentsDir(), "Default", kBeforeDelete).size(), 1);
    // The closing notice and the one that names the saved copy.
    EXPECT_EQ(u.host().messages.size(), 2);
}

TEST(UserList, RefusesANameThatDiffersFromAUserOnlyInCase) {
    UiEnv u;
    ASSERT_TRUE(EnsureUserList(u.store()));
    // Only "Ann" is added here; "Default" is refused below without the test adding it.
    ASSERT_EQ(AddListItem(u.store(), kUserList, "Ann"), ListEdit::Done);
    CListEditDlg editor(u.env(), kUserList, nullptr);
    editor.InitDialog();
    for (const char* name : {"ann", "ANN", "default"}) {
        // Cleared on each pass, so that a single message at index 0 belongs to the name just
        // tried.
        u.host().messages.clear();
        editor.findChild<QLineEdit*>(QString::number(CListEditDlg::kCtlEdit))->setText(name);
        editor.OnAdd();
        ASSERT_EQ(u.host().messages.size(), 1) << name;
        EXPECT_TRUE(u.host().messages[0].startsWith("There is already a user named "))
            << u.host().messages[0].toStdString();
        // For "ann" this holds while "Ann" is in the list, so the lookup is case-sensitive and the
        // clash has to be found by a separate comparison.
        EXPECT_FALSE(ListHasItem(u.store(), kUserList, name));
    }
    // The message left over is from the last pass. "default" was typed, but the text quotes the
    // existing spelling, "Default".
    EXPECT_EQ(u.host().messages[0],
              "There is already a user named Default.  Names that differ only in capital "
              "letters would share one backup file, so please choose another name.");
}

}  // namespace
}  // namespace zel
