// Compact and CSV export from the utilities dialog, as a person reaches them: Menu > Utilities,
// the button, the status line. The store and the files must come out exactly as the same
// operation leaves them when run alone on a copy of the same data (as zelmora-cli runs it).
#include <sqlite3.h>

#include <QDir>
#include <QLineEdit>

#include "dialogs/IMainWindow.h"
#include "journeys/Journey.h"
#include "store/CurrentUser.h"
#include "support/FaultLoop.h"
#include "utilities/Compact.h"
#include "utilities/CsvExport.h"
#include "utilities/UtilitiesTestData.h"
#include "utilities/UtilityHost.h"

namespace zel::journey {
namespace {

using P = StoreProperty;
using test::AddRecord;
using test::Day;
using test::UserDbName;

// Each of the six databases with two days worth keeping and one day that holds nothing.
void MakeData(const QString& storePath) {
    QString error;
    auto store = RecordStore::Open(storePath, RecordStore::Mode::ReadWrite, &error);
    ASSERT_TRUE(store) << error.toStdString();
    test::CreateUserDbs(*store);
    for (int i = 0; i < 6; ++i) {
        const auto db = static_cast<UserDb>(i);
        const QString name = UserDbName(db);
        for (int d = 1; d <= 2; ++d) {
            std::vector<P> props = {P::MakeText(106, QStringLiteral("Bench")),
                                    P::MakeText(306, QStringLiteral("Row")),
                                    P::MakeText(701, QStringLiteral("Run")),
                                    P::MakeUInt16(1002, static_cast<std::uint16_t>(180 + d))};
            AddRecord(*store, name, Day(QDate(2026, 3, d), props));
        }
        AddRecord(*store, name, Day(QDate(2026, 3, 5)));
    }
}

class Utilities : public Journey {
protected:
    void SetUp() override { MakeData(QDir(DataDir()).filePath("store.db")); }

    // The store as the program holds it now, copied to a file of its own and opened.
    std::unique_ptr<RecordStore> CopyOfStore(const QString& name) {
        const QString path = QDir(copies_.path()).filePath(name);
        const QByteArray sql = "VACUUM INTO '" + path.toUtf8() + "'";
        EXPECT_EQ(sqlite3_exec(Store().Handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        QString error;
        auto copy = RecordStore::Open(path, RecordStore::Mode::ReadWrite, &error);
        EXPECT_TRUE(copy) << error.toStdString();
        return copy;
    }
    QString CopiesDir() const { return copies_.path(); }

    // Opens the utilities dialog, clicks one of its buttons with the answers given for what it
    // opens, reads the status line, and closes the dialog with its close box.
    QString RunFromDialog(const QString& button, const std::function<void()>& answers) {
        auto status = std::make_shared<QString>();
        Answer([button, answers, status](QWidget* dialog) {
            answers();
            Click(Find<QWidget>(dialog, button));
            *status = All<QLineEdit>(dialog).value(0) ? All<QLineEdit>(dialog)[0]->text()
                                                      : QStringLiteral("<no status line>");
            CloseBox(dialog);
        });
        ChooseFromMenu(QStringLiteral("Utilities"));
        EXPECT_TRUE(AllAnswered());
        return *status;
    }

private:
    QTemporaryDir copies_;
};

TEST_F(Utilities, CompactLeavesTheStoreExactlyAsACompactAloneDoes) {
    Start();
    auto alone = CopyOfStore(QStringLiteral("alone.db"));
    ASSERT_TRUE(alone);
    RecordingHost host;
    ASSERT_TRUE(Compact(*alone, CurrentUser(), host));

    const QString status =
        RunFromDialog(QStringLiteral("Compact"), [this] { AcknowledgeMessage(); });
    EXPECT_EQ(messages, QStringList{QStringLiteral("Compact complete!")});
    EXPECT_EQ(status, QString());
    EXPECT_EQ(test::DumpStore(Store()), test::DumpStore(*alone));
    // The empty day is gone, the days with content stay.
    StoreDatabase upper(Store());
    ASSERT_TRUE(upper.Open(UserDbName(UserDb::UpperA)));
    EXPECT_EQ(upper.RecordCount(), 3);

    // Looking at the page afterwards shows today, as any day shown is: only then its records.
    ClickTab(Main(), static_cast<int>(Tab::UpperBody));
    EXPECT_EQ(upper.RecordCount(), 4);
}

TEST_F(Utilities, ExportWritesTheSameSixFilesAsTheCommandLineAndTheSameStore) {
    Start();
    auto alone = CopyOfStore(QStringLiteral("alone.db"));
    ASSERT_TRUE(alone);
    const QString aloneDocs = QDir(CopiesDir()).filePath("documents");
    RecordingHost host;
    host.AnswerOk();
    ASSERT_TRUE(ExportCsv(*alone, CurrentUser(), aloneDocs, host).Complete());

    const QString status = RunFromDialog(QStringLiteral("Export"), [this] {
        Answer([](QWidget* confirm) { ClickButton(confirm, QStringLiteral("OK")); });
        AcknowledgeMessage();
    });
    EXPECT_EQ(messages, QStringList{QStringLiteral("Export successful!")});
    EXPECT_EQ(status, QStringLiteral("Export succcessful."));
    for (const QString& name : test::kCsvFiles) {
        const QByteArray bytes = test::FileBytes(QDir(DocumentsDir()).filePath(name));
        EXPECT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_EQ(bytes, test::FileBytes(QDir(aloneDocs).filePath(name))) << name.toStdString();
    }
    EXPECT_EQ(test::DumpStore(Store()), test::DumpStore(*alone));
}

}  // namespace
}  // namespace zel::journey
