// The goals file is touched only by an OK that can be kept: every other way out of the dialog
// leaves it byte for byte, and a text too long to be read back is refused before any write.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "dialogs/CGoalList.h"
#include "journeys/Journey.h"
#include "utilities/UtilitiesTestData.h"

namespace zel::journey {
namespace {

// Line ends and a non-breaking blank that the field would give back changed.
const QByteArray kStored =
    "Squat 140\r\nRun\xC2\xA0"
    "5k\r\n";

class GoalsFile : public Journey {
protected:
    void SetUp() override {
        QFile file(GoalsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kStored);
    }
    QString GoalsPath() const { return QDir(DataDir()).filePath(kGoalsFileName); }
};

TEST_F(GoalsFile, CancelEscapeAndTheCloseBoxWriteNothing) {
    Start();
    const std::pair<const char*, std::function<void(QWidget*)>> closers[] = {
        {"Cancel", [](QWidget* d) { ClickButton(d, QStringLiteral("Cancel")); }},
        {"Escape", [](QWidget* d) { Key(d, Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { CloseBox(d); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        Answer([close](QWidget* dialog) {
            auto* field = All<QPlainTextEdit>(dialog).value(0);
            ASSERT_NE(field, nullptr);
            Type(field, QStringLiteral(" and more"));
            close(dialog);
        });
        ChooseFromMenu(QStringLiteral("Goals"));
        ASSERT_TRUE(AllAnswered());
        EXPECT_EQ(test::FileBytes(GoalsPath()), kStored);
    }
}

TEST_F(GoalsFile, ATextTooLongToReadBackIsRefusedAndNothingIsLost) {
    QString huge;
    for (int line = 0; line < 1100; ++line)
        huge += QString(1000, QLatin1Char('a' + line % 26)) + QLatin1Char('\n');
    ASSERT_GT(huge.toUtf8().size(), kMaxGoalsBytes);
    QGuiApplication::clipboard()->setText(huge);
    Start();
    Answer([](QWidget* dialog) {
        auto* field = All<QPlainTextEdit>(dialog).value(0);
        ASSERT_NE(field, nullptr);
        Click(field->viewport());
        Key(field, Qt::Key_A, Qt::ControlModifier);
        Key(field, Qt::Key_V, Qt::ControlModifier);
        ClickButton(dialog, QStringLiteral("OK"));
    });
    AcknowledgeMessage();
    // The dialog comes back on what was pasted; the person gives up.
    auto reopened = std::make_shared<qsizetype>(0);
    Answer([reopened](QWidget* dialog) {
        auto* field = All<QPlainTextEdit>(dialog).value(0);
        ASSERT_NE(field, nullptr);
        *reopened = field->toPlainText().size();
        ClickButton(dialog, QStringLiteral("Cancel"));
    });
    ChooseFromMenu(QStringLiteral("Goals"));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(messages, QStringList{kGoalsTooLong});
    EXPECT_EQ(*reopened, huge.size());
    EXPECT_EQ(test::FileBytes(GoalsPath()), kStored);
}

}  // namespace
}  // namespace zel::journey
