#include "store/RegistryValues.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSettings>
#include <QStorageInfo>
#include <QStringDecoder>
#include <cerrno>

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

// A key as QSettings writes it in an INI file: '/' inside a section as '\\', anything but
// letters, digits, '-', '_' and '.' as %XX or %UXXXX.
QByteArray IniKey(const QString& key) {
    QByteArray out;
    for (QChar c : key) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            u == '-' || u == '_' || u == '.')
            out += static_cast<char>(u);
        else if (u == '/')
            out += '\\';
        else if (u <= 0xFF)
            out += '%' + QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        else
            out += "%U" + QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
    }
    return out;
}

// A text in double quotes, which QSettings reads back exactly: a leading '@' doubled, '"' and
// '\\' escaped, a control character as \xHH in a quoted piece of its own.
QByteArray IniText(const QString& text) {
    QString t = text;
    if (t.startsWith(QLatin1Char('@')))
        t.prepend(QLatin1Char('@'));
    QByteArray out = "\"";
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u < 0x20 || u == 0x7F) {
            out += "\\x" + QByteArray::number(u, 16) + "\"\"";
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

QByteArray IniValue(const QVariant& value) {
    if (value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::ULongLong || value.typeId() == QMetaType::LongLong)
        return value.toString().toLatin1();
    if (value.typeId() == QMetaType::QStringList) {
        const QStringList items = value.toStringList();
        if (items.isEmpty())
            return "@Invalid()";
        QByteArrayList parts;
        for (const QString& item : items)
            parts << IniText(item);
        return parts.join(", ");
    }
    return IniText(value.toString());
}

// The whole file for these values (QSettings' keys: "group/name", or "name" in [General]).
QByteArray IniFileText(const QMap<QString, QVariant>& values) {
    QMap<QString, QByteArray> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QStringLiteral("General") : it.key().left(slash);
        const QString name = slash < 0 ? it.key() : it.key().mid(slash + 1);
        sections[section] += IniKey(name) + '=' + IniValue(it.value()) + '\n';
    }
    QByteArray out;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        out += '[' + IniKey(it.key()) + "]\n" + it.value();
    }
    return out;
}

}  // namespace

RegistryValues::RegistryValues(std::unique_ptr<QSettings> settings, QString iniPath)
    : settings_(std::move(settings)), iniPath_(std::move(iniPath)) {}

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
    // Here the native store is an INI file, which QSettings would rewrite if it were damaged,
    // and would cut short on a full disk: we write it ourselves.
    if (!CheckIniFile(settings->fileName(), error))
        return nullptr;
    const QString path = settings->fileName();
    return std::unique_ptr<RegistryValues>(new RegistryValues(std::move(settings), path));
#else
    return std::unique_ptr<RegistryValues>(new RegistryValues(std::move(settings), QString()));
#endif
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
    return std::unique_ptr<RegistryValues>(new RegistryValues(std::move(settings), path));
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
    return Store(PathOf(key, name), QVariant(static_cast<uint>(value)));
}

QString RegistryValues::GetString(RegistryRoot, const QString& key, const QString& name) const {
    const QVariant v = settings_->value(PathOf(key, name));
    if (!v.isValid())
        return {};
    return v.toString().left(kMaxStringRead);
}

bool RegistryValues::SetString(RegistryRoot, const QString& key, const QString& name,
                               const QString& text) {
    return Store(PathOf(key, name), QVariant(text));
}

bool RegistryValues::Store(const QString& path, const QVariant& value) {
    lastError_.clear();
    if (!iniPath_.isEmpty())
        return WriteIni(path, value);
    settings_->setValue(path, value);
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        return true;
    lastError_ = QStringLiteral("The settings in %1 cannot be written.").arg(settings_->fileName());
    // QSettings keeps its first error for good: the next write is judged on its own.
    const QSettings::Format format = settings_->format();
    settings_ =
        format == QSettings::NativeFormat
            ? std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                          QStringLiteral("Tessik"), QStringLiteral("Zelmora"))
            : std::make_unique<QSettings>(settings_->fileName(), format);
    return false;
}

// Writes the whole file beside the old one and puts it in place only when it is whole: a full
// disk never leaves an empty or cut settings file.
bool RegistryValues::WriteIni(const QString& path, const QVariant& value) {
    const QString native = QDir::toNativeSeparators(iniPath_);
    // The values as the file holds them now, not as an earlier read saw them.
    settings_ = std::make_unique<QSettings>(iniPath_, QSettings::IniFormat);
    if (QFileInfo::exists(iniPath_) && !CheckIniFile(iniPath_, &lastError_))
        return false;
    QMap<QString, QVariant> values;
    for (const QString& key : settings_->allKeys())
        values.insert(key, settings_->value(key));
    values.insert(path, value);
    const QByteArray text = IniFileText(values);
    {
        // The file says this already (LastUser, written back at every start): nothing to sync.
        QFile current(iniPath_);
        if (current.open(QIODevice::ReadOnly) && current.readAll() == text)
            return true;
    }

    const QFileInfo before(iniPath_);
    const QDateTime oldTime = before.exists() ? before.lastModified() : QDateTime();
    QDir().mkpath(QFileInfo(iniPath_).absolutePath());
    // Unbuffered: QSaveFile's commit puts the file in place even when flushing its buffer fails
    // on a full disk. Each write's own result counts, and a short one drops the new file.
    QSaveFile file(iniPath_);
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // Why the write failed, taken before cancelWriting() replaces it with its own words.
    QString reason = ok ? QString() : file.errorString();
    bool full = !ok && errno == ENOSPC;
    for (qsizetype done = 0; ok && done < text.size();) {
        errno = 0;
        const qint64 n = file.write(text.constData() + done, text.size() - done);
        ok = n > 0;
        done += ok ? n : 0;
        if (!ok) {
            full = errno == ENOSPC;
            reason = file.errorString();
        }
    }
    if (ok) {
        errno = 0;
        ok = file.commit();
        if (!ok) {
            full = errno == ENOSPC;
            reason = file.errorString();
        }
    } else {
        file.cancelWriting();  // the destructor removes the new file; the old one stays
    }
    if (ok) {
        // Read back what reached the disk.
        QFile check(iniPath_);
        ok = check.open(QIODevice::ReadOnly) && check.readAll() == text;
        // QSettings keeps a file it has read while its size and time stay the same; two writes
        // within one tick of the file system's clock ("PullLast=0", then "=1") would leave the
        // next read with the old value. A later time makes it read the file again.
        if (ok && oldTime.isValid() && QFileInfo(iniPath_).lastModified() <= oldTime)
            check.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    }
    settings_ = std::make_unique<QSettings>(iniPath_, QSettings::IniFormat);
    if (!ok) {
        if (full || QStorageInfo(QFileInfo(iniPath_).absolutePath()).bytesAvailable() == 0)
            reason = QStringLiteral("the disk is full");
        lastError_ =
            QStringLiteral("The settings file %1 cannot be written (%2).")
                .arg(native, reason.isEmpty() ? QStringLiteral("the disk may be full") : reason);
    }
    return ok;
}

}  // namespace zel
