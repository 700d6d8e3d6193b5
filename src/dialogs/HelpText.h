// The help message and the two addresses in it. The addresses are settings: the string values
// GuideUrl and SupportEmail under the settings key replace the built-in ones when not empty.
#pragma once

#include <QString>

namespace zel {

class RegistryValues;

inline const QString kDefaultGuideUrl = QStringLiteral("https://zelmora.example.org/guide");
inline const QString kDefaultSupportEmail = QStringLiteral("support@zelmora.example.org");
inline const QString kGuideUrlValue = QStringLiteral("GuideUrl");
inline const QString kSupportEmailValue = QStringLiteral("SupportEmail");

QString GuideUrl(const RegistryValues& registry);
QString SupportEmail(const RegistryValues& registry);
// "For help with Zelmora, please see the online user guide at " ... " with any questions!"
QString HelpMessage(const RegistryValues& registry);

}  // namespace zel
