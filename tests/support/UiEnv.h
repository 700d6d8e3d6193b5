// A fresh program environment for one widget test: a temporary data and documents folder,
// an INI settings file, a store on disk, a fixed clock and a scripted modal host.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "platform/Environment.h"
#include "store/Clock.h"
#include "store/RecordStore.h"
#include "store/RegistryValues.h"
#include "support/ScriptedModalHost.h"

namespace zel::test {

class UiEnv {
public:
    // The clock stands at 2026-03-14 09:30 unless told otherwise.
    UiEnv();
    ~UiEnv();

    Environment& env() { return *env_; }
    RecordStore& store() { return *store_; }
    RegistryValues& registry() { return *registry_; }
    ScriptedModalHost& host() { return host_; }
    FixedClock& clock() { return clock_; }
    QString dataDir() const { return dir_.filePath(QStringLiteral("data")); }
    QString documentsDir() const { return dir_.filePath(QStringLiteral("documents")); }
    QString settingsPath() const;

private:
    QTemporaryDir dir_;
    FixedClock clock_;
    ScriptedModalHost host_;
    std::unique_ptr<RegistryValues> registry_;
    std::unique_ptr<RecordStore> store_;
    std::unique_ptr<Environment> env_;
};

}  // namespace zel::test
