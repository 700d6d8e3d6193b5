/*
 * Checks the settings store, in its INI file form and its native form, and the current user that
 * is remembered in it. Values go in through SetDword and SetString and are read back through the
 * same object, through a newly opened one or through plain QSettings, which shows what really
 * reached the file. The failure tests compare the file's bytes before and after, since a refused
 * open or a failed write must leave them unchanged. CurrentUser is tested on top of this, with its
 * name stored as LastUser.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "store/CurrentUser.h"
#include "store/RegistryValues.h"
#include "support/FullDisk.h"

namespace zel {
namespace {

// An INI-backed store in a folder of its own. The constructor uses EXPECT because gtest's ASSERT
// macros return from the function, which a constructor does not allow.
struct TempSettings {
    TempSettings() {
        QString error;
        registry = RegistryValues::OpenIniFile(path(), &error);
        EXPECT_TRUE(registry) << error.toStdString();
    }
    QString path() const { return dir.filePath(QStringLiteral("settings.ini")); }
    // Declared before registry, so it exists when the constructor asks for path() and is removed
    // only after registry has been destroyed.
    QTemporaryDir dir;
    std::unique_ptr<RegistryValues> registry;
};

TEST(RegistryValues, MissingValuesReadAsZeroAndEmpty) {
    TempSettings t;
    EXPECT_EQ(t.registry->GetDword(QStringLiteral("PullLast")), 0u);
    EXPECT_EQ(t.registry->GetString(QStringLiteral("LastUser")), QString());
    // The form with a root and a key path also reads a key that does not exist as zero.
    EXPECT_EQ(t.registry->GetDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\Other"),
                                   QStringLiteral("PullLast")),
              0u);
}

TEST(RegistryValues, WrittenValuesReadBackUnchangedAfterReopening) {
    TempSettings t;
    // Holds characters with a meaning in INI syntax (equals sign, quotes, semicolon, brackets,
    // backslash), a non-ASCII letter and a trailing blank, which a reader that trims values would
    // lose.
    const QString odd = QStringLiteral("Ann = \"x\"; [y] \\ é ");
    ASSERT_TRUE(t.registry->SetDword(QStringLiteral("CkDate"), 1));
    ASSERT_TRUE(t.registry->SetDword(QStringLiteral("Big"), 0xFFFFFFFFu));
    ASSERT_TRUE(t.registry->SetString(QStringLiteral("LastUser"), odd));
    ASSERT_TRUE(t.registry->SetString(QStringLiteral("Empty"), QString()));
    // Closed first, so that the values below come from the file and not from the object that wrote
    // them.
    t.registry.reset();
    QString error;
    auto again = RegistryValues::OpenIniFile(t.path(), &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->GetDword(QStringLiteral("CkDate")), 1u);
    EXPECT_EQ(again->GetDword(QStringLiteral("Big")), 0xFFFFFFFFu);
    EXPECT_EQ(again->GetString(QStringLiteral("LastUser")), odd);
    EXPECT_EQ(again->GetString(QStringLiteral("Empty")), QString());
    // A text is no number.
    EXPECT_EQ(again->GetDword(QStringLiteral("LastUser")), 0u);
}

// Writes of the same size in quick succession: each read sees the last write, never the one
// before it (QSettings keeps a file it has read while its size and time stay the same).
TEST(RegistryValues, EveryReadSeesTheWriteJustBeforeIt) {
    TempSettings t;
    for (std::uint32_t i = 0; i < 200; ++i) {
        // 0 and 1 take one digit each, so the file keeps its size from one write to the next and
        // only its content tells them apart.
        ASSERT_TRUE(t.registry->SetDword(QStringLiteral("PullLast"), i % 2));
        ASSERT_EQ(t.registry->GetDword(QStringLiteral("PullLast")), i % 2) << "write " << i;
    }
}

// LastUser is written back at every start: the same value again must not rewrite the file, and
// an empty value where there was none still makes one.
TEST(RegistryValues, WritingTheValueTheFileHoldsLeavesTheFileAlone) {
    TempSettings t;
    ASSERT_TRUE(t.registry->SetString(QStringLiteral("LastUser"), QString()));
    ASSERT_TRUE(QFile::exists(t.path()));
    QFile file(t.path());
    // The file is dated back by a day, so that any rewrite shows as a newer time without the test
    // having to wait for the clock.
    const QDateTime past = QDateTime::currentDateTime().addDays(-1);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(past, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(t.registry->SetString(QStringLiteral("LastUser"), QString()));
    EXPECT_EQ(QFileInfo(t.path()).lastModified(), past);
    // A different value has to reach the file, which shows that the unchanged time above was not
    // simply a write that never happens.
    EXPECT_TRUE(t.registry->SetString(QStringLiteral("LastUser"), QStringLiteral("Ann")));
    EXPECT_GT(QFileInfo(t.path()).lastModified(), past);
    EXPECT_EQ(t.registry->GetString(QStringLiteral("LastUser")), QStringLiteral("Ann"));
}

TEST(RegistryValues, ADwordReadBackAsSignedKeepsItsBits) {
    TempSettings t;
    t.registry.reset();
    {
        // How the Windows registry hands a DWORD of 0xFFFFFFFF to QSettings.
        QSettings raw(t.path(), QSettings::IniFormat);
        // -1 and 0xFFFFFFFF have the same 32 bits, so the read must give the unsigned value
        // instead of rejecting a negative number.
        raw.setValue(QStringLiteral("Signed"), -1);
        // -2,147,483,649 is one below the smallest signed 32-bit number, so it fits no DWORD and
        // reads as 0.
        raw.setValue(QStringLiteral("TooSmall"), -0x80000001LL);
    }
    QString error;
    auto again = RegistryValues::OpenIniFile(t.path(), &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->GetDword(QStringLiteral("Signed")), 0xFFFFFFFFu);
    EXPECT_EQ(again->GetDword(QStringLiteral("TooSmall")), 0u);
}

TEST(RegistryValues, StringsAreReadUpTo129Characters) {
    TempSettings t;
    const QString longText(200, QLatin1Char('a'));
    t.registry->SetString(QStringLiteral("LastUser"), longText);
    // Of the 200 characters the first 129 come back; a longer text is shortened, not refused.
    EXPECT_EQ(t.registry->GetString(QStringLiteral("LastUser")), longText.left(129));
}

TEST(RegistryValues, ADamagedFileIsRefusedAndLeftAsItWas) {
    // The first case is binary and needs an explicit length, because it begins with a zero byte
    // that would end a C string. The second has a line without an equals sign. In the third, 0xC3
    // announces a two-byte character, but 0x28 cannot be its second byte.
    const QByteArray cases[] = {
        QByteArray("\x00\x01\x02garbage\xff\xfe", 10),
        QByteArray("[General]\nLastUser=Ann\nthis line is not a setting\n"),
        QByteArray("[General]\nLastUser=\xc3\x28\n"),  // not UTF-8
    };
    for (const QByteArray& bytes : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QString error;
        EXPECT_FALSE(RegistryValues::OpenIniFile(path, &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Opening must not repair, empty or rewrite a file it refuses, so that the user's data can
        // still be rescued by hand.
        EXPECT_EQ(f.readAll(), bytes);
    }
}

TEST(RegistryValues, ADamagedNativeSettingsFileIsRefusedToo) {
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    GTEST_SKIP() << "the native store is not a file here";
#else
    QTemporaryDir dir;
    // This setting holds for the whole process and for QSettings objects made after it, so it
    // comes before the first OpenNative and is set back at the end of the test.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString path = dir.filePath(QStringLiteral("Tessik/Zelmora.conf"));
    QString error;
    auto fresh = RegistryValues::OpenNative(&error);
    ASSERT_TRUE(fresh) << error.toStdString();
    // This write also creates the folder that holds the file. QFile does not create folders, so
    // the damage further down can be written only if the native store really uses this path.
    ASSERT_TRUE(fresh->SetString(QStringLiteral("LastUser"), QStringLiteral("Ann")));
    fresh.reset();
    auto again = RegistryValues::OpenNative(&error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->GetString(QStringLiteral("LastUser")), QStringLiteral("Ann"));
    again.reset();

    const QByteArray bytes("\x00\x01garbage\xff", 11);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    EXPECT_FALSE(RegistryValues::OpenNative(&error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // Puts back the usual per-user configuration folder, so that later tests in this process do
    // not use the temporary one.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

// On a full disk a write fails and says so, and the settings file stays whole; with room again
// the next write works (QSettings kept its first error and failed every later one).
TEST(RegistryValues, AFullDiskFailsTheWriteAndKeepsTheFileWhole) {
    test::FullDisk disk;
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here";
    const QString path = disk.FilePath(QStringLiteral("settings.ini"));
    QString error;
    auto registry = RegistryValues::OpenIniFile(path, &error);
    ASSERT_TRUE(registry) << error.toStdString();
    ASSERT_TRUE(registry->SetString(kLastUserValue, QStringLiteral("Ann")));
    // These give the file content beyond the value being replaced, so the comparison below also
    // shows that other settings survive a failed write.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(registry->SetDword(QStringLiteral("Value%1").arg(i), 1000000u + i));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // With no room left, the write can fail at once; with 4096 or 8192 bytes left, it can get part
    // of the way first. The 9000 characters exceed even the largest of these.
    for (qint64 leave : {0, 4096, 8192}) {
        SCOPED_TRACE(leave);
        disk.Fill(leave);
        // Long enough that the new file cannot fit in what is left.
        EXPECT_FALSE(registry->SetString(kLastUserValue, QString(9000, QLatin1Char('b'))));
        EXPECT_TRUE(registry->LastError().contains(QDir::toNativeSeparators(path)))
            << registry->LastError().toStdString();
        EXPECT_TRUE(registry->LastError().contains(QStringLiteral("the disk is full")))
            << registry->LastError().toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        // After the failure the registry must answer with the value in the file, not with the one
        // it could not store.
        EXPECT_EQ(registry->GetString(kLastUserValue), QStringLiteral("Ann"));
        disk.Free();
    }
    // Uses the same object that has just failed three times, so an error that stuck to it would
    // show here.
    EXPECT_TRUE(registry->SetString(kLastUserValue, QStringLiteral("Bob")));
    auto again = RegistryValues::OpenIniFile(path, &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetString(kLastUserValue), QStringLiteral("Bob"));
    EXPECT_EQ(again->GetDword(QStringLiteral("Value39")), 1000039u);
}

// The file we write reads back in QSettings' own reading, odd texts included.
TEST(RegistryValues, OurFileReadsBackThroughQSettings) {
    TempSettings t;
    // Each text is one that the INI form must escape or quote: QSettings gives a leading @ a
    // meaning of its own, drops unquoted outer blanks and splits an unquoted "a,b" into a list.
    // The literal with \x01 is in two pieces because the f would otherwise be read as a hex digit
    // of the escape.
    const QStringList texts = {QStringLiteral("@home"),
                               QStringLiteral(" padded "),
                               QStringLiteral("a,b"),
                               QStringLiteral("tab\there\nnew line"),
                               QStringLiteral("x\x01"
                                              "f"),
                               QStringLiteral("quote \" back \\ é ☺"),
                               QString()};
    for (int i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(t.registry->SetString(QStringLiteral("T%1").arg(i), texts[i]));
    ASSERT_TRUE(t.registry->SetDword(RegistryRoot::CurrentUser, QStringLiteral("Software\\Other"),
                                     QStringLiteral("N"), 7));
    QSettings plain(t.path(), QSettings::IniFormat);
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(plain.value(QStringLiteral("T%1").arg(i)).toString(), texts[i]) << i;
    // The backslash in the key path becomes a slash, the group separator of QSettings, and the
    // root is not part of the name.
    EXPECT_EQ(plain.value(QStringLiteral("Software/Other/N")).toUInt(), 7u);
}

TEST(CurrentUser, NamesAndLastUser) {
    TempSettings t;
    CurrentUser user;
    ASSERT_TRUE(user.SetCurrentUser(QStringLiteral("Ann"), *t.registry));
    EXPECT_EQ(user.DisplayName(), "Ann");
    EXPECT_EQ(t.registry->GetString(QStringLiteral("LastUser")), "Ann");
    // Each database name is a fixed prefix followed by the user's name, in this order.
    const QStringList expected = {"Zel2AUpperBodyAnn", "Zel2BUpperBodyAnn", "Zel2ALowerBodyAnn",
                                  "Zel2BLowerBodyAnn", "Zel2AerobicAnn",    "Zel2FoodAnn"};
    EXPECT_EQ(QStringList(user.DbNames().begin(), user.DbNames().end()), expected);

    // "Default" stands for the user without a name: the databases get no suffix and LastUser is
    // stored empty, while DisplayName still gives "Default".
    ASSERT_TRUE(user.SetCurrentUser(QStringLiteral("Default"), *t.registry));
    EXPECT_EQ(user.UserName(), QString());
    EXPECT_EQ(user.DisplayName(), "Default");
    EXPECT_EQ(user.DbName(UserDb::LowerB), "Zel2BLowerBody");
    EXPECT_EQ(t.registry->GetString(QStringLiteral("LastUser")), QString());
}

}  // namespace
}  // namespace zel
