/*
 * Builds the help text from two settings that are read at each call, so a changed address shows
 * the next time the text is built.
 */
#include "dialogs/HelpText.h"

#include "store/RegistryValues.h"

namespace zel {

namespace {
// The value is trimmed before the test, so one that holds only spaces counts as empty and gives
// the fallback.
QString Setting(const RegistryValues& registry, const QString& name, const QString& fallback) {
    const QString value = registry.GetString(name).trimmed();
    return value.isEmpty() ? fallback : value;
}
}  // namespace

QString GuideUrl(const RegistryValues& registry) {
    return Setting(registry, kGuideUrlValue, kDefaultGuideUrl);
}

QString SupportEmail(const RegistryValues& registry) {
    return Setting(registry, kSupportEmailValue, kDefaultSupportEmail);
}

QString HelpMessage(const RegistryValues& registry) {
    return QStringLiteral("For help with Zelmora, please see the online user guide at ") +
           GuideUrl(registry) + QStringLiteral(".  If you still need help, e-mail ") +
           SupportEmail(registry) + QStringLiteral(" with any questions!");
}

}  // namespace zel
