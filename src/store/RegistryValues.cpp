#include "store/RegistryValues.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>

namespace zel {

namespace {

// QSettings nests groups with '/', the registry with '\'.
QString GroupOf(const QString& key) {
    if (key.compare(kSettingsKey, Qt::CaseInsensitive) == 0)
        return {};
    QString group = key;
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

// QSettings reads anything as INI and would rewrite a damaged file on the next write; a file
// that is not plainly an INI file is refused instead.
bool LooksLikeIni(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        for (QChar c : line) {
            if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r'))
                return false;
        }
        const QStringView t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            continue;
        if (t.indexOf(QLatin1Char('=')) > 0)
            continue;
        return false;
    }
    return true;
}

// An existing settings file must look like one; false and *error naming it otherwise.
bool CheckIniFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.exists())
        return true;
    if (file.open(QIODevice::ReadOnly) && LooksLikeIni(file.readAll()))
        return true;
    if (error)
        *error = QStringLiteral(
                     "The settings file %1 is damaged or is not a settings file. "
                     "It was left as it is; move it away to start with the "
                     "default settings.")
                     .arg(QDir::toNativeSeparators(path));
    return false;
}

}  // namespace

RegistryValues::RegistryValues(std::unique_ptr<QSettings> settings)
    : settings_(std::move(settings)) {}

RegistryValues::~RegistryValues() = default;

std::unique_ptr<RegistryValues> RegistryValues::OpenNative(QString* error) {
    // On Windows this is HKEY_CURRENT_USER\Software\Tessik\Zelmora.
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    QStringLiteral("Tessik"), QStringLiteral("Zelmora"));
    if (settings->status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("The settings in %1 cannot be read.").arg(settings->fileName());
        return nullptr;
    }
#if !defined(Q_OS_WIN) && !defined(Q_OS_DARWIN)
    // Here the native store is an INI file, which QSettings would rewrite if it were damaged.
    if (!CheckIniFile(settings->fileName(), error))
        return nullptr;
#endif
    return std::unique_ptr<RegistryValues>(new RegistryValues(std::move(settings)));
}

std::unique_ptr<RegistryValues> RegistryValues::OpenIniFile(const QString& path, QString* error) {
    if (!CheckIniFile(path, error))
        return nullptr;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("The settings file %1 cannot be read.").arg(path);
        return nullptr;
    }
    return std::unique_ptr<RegistryValues>(new RegistryValues(std::move(settings)));
}

QString RegistryValues::Location() const {
    return settings_->fileName();
}

QString RegistryValues::PathOf(const QString& key, const QString& name) const {
    const QString group = GroupOf(key);
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

std::uint32_t RegistryValues::GetDword(RegistryRoot, const QString& key,
                                       const QString& name) const {
    const QVariant v = settings_->value(PathOf(key, name));
    if (!v.isValid())
        return 0;
    bool ok = false;
    const QString text = v.toString();
    const qulonglong n = text.toULongLong(&ok);
    if (ok)
        return n <= 0xFFFFFFFFull ? static_cast<std::uint32_t>(n) : 0;
    // The registry hands a DWORD back as a signed 32-bit number.
    const qlonglong s = text.toLongLong(&ok);
    return ok && s < 0 && s >= -0x80000000LL ? static_cast<std::uint32_t>(s) : 0;
}

bool RegistryValues::SetDword(RegistryRoot, const QString& key, const QString& name,
                              std::uint32_t value) {
    // A 32-bit unsigned value: the registry stores it as a DWORD (a 64-bit one as a QWORD).
    settings_->setValue(PathOf(key, name), static_cast<uint>(value));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString RegistryValues::GetString(RegistryRoot, const QString& key, const QString& name) const {
    const QVariant v = settings_->value(PathOf(key, name));
    if (!v.isValid())
        return {};
    return v.toString().left(kMaxStringRead);
}

bool RegistryValues::SetString(RegistryRoot, const QString& key, const QString& name,
                               const QString& text) {
    settings_->setValue(PathOf(key, name), text);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace zel
