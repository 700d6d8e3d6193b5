// Failures show texts as text.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Must stay in the global namespace, where QString lives, for GoogleTest to find it by
// argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // Items a and b give {"a" "b" }, an empty list {}.
    for (const QString& s : l) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << '}';
}
