/*
 * Builds a widget test's environment in its constructor: folders first, because the settings file
 * and the store open inside the data folder, then the Environment from both.
 */
#include "support/UiEnv.h"

#include <gtest/gtest.h>

#include <QDir>

namespace zel::test {

UiEnv::UiEnv() : clock_(QDateTime(QDate(2026, 3, 14), QTime(9, 30))) {
    QDir().mkpath(dataDir());
    QDir().mkpath(documentsDir());
    QString error;
    registry_ = RegistryValues::OpenIniFile(settingsPath(), &error);
    store_ = RecordStore::Open(QDir(dataDir()).filePath(QStringLiteral("store.db")),
                               RecordStore::Mode::ReadWrite, &error);
    if (!registry_ || !store_) {
        ADD_FAILURE() << "cannot set up the test environment: " << error.toStdString();
        std::abort();
    }
    // The program folder is only named here, not made, unlike the other two.
    Folders folders{dataDir(), documentsDir(), dir_.filePath(QStringLiteral("program"))};
    env_.reset(new Environment{clock_, *registry_, *store_, host_, folders, QString()});
}

UiEnv::~UiEnv() = default;

QString UiEnv::settingsPath() const {
    return QDir(dataDir()).filePath(QStringLiteral("settings.ini"));
}

}  // namespace zel::test
