#include <QCheckBox>
#include <QDir>
#include <QFile>

#include "journeys/Journey.h"
#include "shell/CMainDlg.h"
#include "store/NamedLists.h"
#include "support/StoreFiles.h"

namespace zel::journey {
namespace {

class StoreTrust : public Journey {
protected:
    QString StorePath() const { return QDir(DataDir()).filePath(QStringLiteral("store.db")); }
    QByteArray StoreBytes() const {
        QFile f(StorePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A start after a clean close does not check the whole store before its first paint; a byte
// gone bad beneath the file system since is found before the user's first change is written.
TEST_F(StoreTrust, DamageTheCleanCloseCouldNotSeeIsToldAtTheFirstChangeAndNothingIsWritten) {
    {
        // The list the damage falls on.
        QString error;
        auto store = RecordStore::Open(StorePath(), RecordStore::Mode::ReadWrite, &error,
                                       RecordStore::Check::TrustCleanClose);
        ASSERT_TRUE(store) << error.toStdString();
        QStringList items;
        for (int i = 0; i < 64; ++i)
            items << QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(CreateListIfMissing(*store, QStringLiteral("ZelTestList"), items));
    }
    // A day of use that ends cleanly.
    Start();
    Stop();
    const QString mark = StorePath() + QStringLiteral("-closed");
    ASSERT_TRUE(QFile::exists(mark));
    ASSERT_NO_FATAL_FAILURE(test::FlipUnseen(StorePath()));
    const QByteArray damaged = StoreBytes();

    Start();
    ASSERT_FALSE(Store().CheckedInFull());
    ClickTab(Main(), 1);
    AcknowledgeMessage();
    AcknowledgeMessage();
    Click(Find<QCheckBox>(&Main(), QStringLiteral("Completed")));
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(messages.size(), 2);
    for (const QString& part :
         {QDir::toNativeSeparators(StorePath()), QStringLiteral("is damaged"),
          QStringLiteral("restore from a backup"), QStringLiteral("zelmora-cli check")})
        EXPECT_TRUE(messages[0].contains(part)) << messages[0].toStdString();
    // The page's own failure names the file, and nothing tells the whole story twice.
    EXPECT_NE(messages[1], messages[0]);
    EXPECT_TRUE(messages[1].contains(QDir::toNativeSeparators(StorePath())))
        << messages[1].toStdString();

    // A second change is refused with the page's message only.
    AcknowledgeMessage();
    Click(Find<QCheckBox>(&Main(), QStringLiteral("Completed")));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(messages.size(), 3);
    Stop();
    EXPECT_FALSE(QFile::exists(mark));
    EXPECT_EQ(StoreBytes(), damaged);
}

}  // namespace
}  // namespace zel::journey
