// The peak resident set of this process so far, for the start-up benchmark's probe and its bare
// baseline alike. QtCore only, so that the bare dialog links nothing of ours.
#pragma once

#include <QByteArray>
#include <QFile>

namespace zel {

// VmHWM of /proc/self/status in kB; -1 where there is none.
inline long PeakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

}  // namespace zel
