// The settings values under Software\Tessik\Zelmora of the current-user root, over QSettings:
// the platform's native store by default (on Windows exactly that registry key), or an INI file.
// Values are read at the moment of use and never cached here.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class QSettings;

namespace zel {

enum class RegistryRoot { CurrentUser };

inline const QString kSettingsKey = QStringLiteral("Software\\Tessik\\Zelmora");
inline constexpr int kMaxStringRead = 129;

class RegistryValues {
public:
    // The native store of the platform.
    static std::unique_ptr<RegistryValues> OpenNative(QString* error);
    // An INI file; a file that cannot be parsed is refused (and left alone) with a message.
    static std::unique_ptr<RegistryValues> OpenIniFile(const QString& path, QString* error);
    ~RegistryValues();

    // 0 when the key or the value is missing, or the value is not a number.
    std::uint32_t GetDword(RegistryRoot root, const QString& key, const QString& name) const;
    // False when the value could not be stored (a full disk, a folder that cannot be written);
    // each write reports its own outcome, and a failed one leaves the file as it was.
    bool SetDword(RegistryRoot root, const QString& key, const QString& name, std::uint32_t value);
    // The empty text when missing; at most kMaxStringRead characters.
    QString GetString(RegistryRoot root, const QString& key, const QString& name) const;
    bool SetString(RegistryRoot root, const QString& key, const QString& name, const QString& text);

    // The same on the settings key of the current-user root, which is all the system uses.
    std::uint32_t GetDword(const QString& name) const {
        return GetDword(RegistryRoot::CurrentUser, kSettingsKey, name);
    }
    bool SetDword(const QString& name, std::uint32_t value) {
        return SetDword(RegistryRoot::CurrentUser, kSettingsKey, name, value);
    }
    QString GetString(const QString& name) const {
        return GetString(RegistryRoot::CurrentUser, kSettingsKey, name);
    }
    bool SetString(const QString& name, const QString& text) {
        return SetString(RegistryRoot::CurrentUser, kSettingsKey, name, text);
    }

    QString Location() const;
    // Why the last failed write failed, naming the settings file.
    QString LastError() const { return lastError_; }

private:
    RegistryValues(std::unique_ptr<QSettings> settings, QString iniPath);
    QString PathOf(const QString& key, const QString& name) const;
    bool Store(const QString& path, const QVariant& value);
    bool WriteIni(const QString& path, const QVariant& value);

    std::unique_ptr<QSettings> settings_;  // reads; writes only to a native store
    QString iniPath_;  // an INI file that we write ourselves; empty for a native store
    QString lastError_;
};

}  // namespace zel
