/*
 * Makes the path absolute and tidy before comparing it with the home folder, so that relative
 * paths and ".." are shortened too.
 */
#include "utilities/ShownPath.h"

#include <QDir>

namespace zel {

QString ShownPath(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString home = QDir::cleanPath(QDir::homePath());
    // With / as home, every absolute path would count as lying under it.
    if (home != QLatin1String("/") && !home.isEmpty()) {
        if (clean == home)
            return QStringLiteral("~");
        // The slash keeps /home/ab from passing as a path under /home/a.
        if (clean.startsWith(home + QLatin1Char('/')))
            return QStringLiteral("~") + QDir::toNativeSeparators(clean.mid(home.size()));
    }
    return QDir::toNativeSeparators(clean);
}

}  // namespace zel
