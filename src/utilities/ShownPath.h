// A file or folder as a person reads it in a message: the platform's separators, and ~ for the
// home folder when the path lies under it.
#pragma once

#include <QString>

namespace zel {

QString ShownPath(const QString& path);

}  // namespace zel
