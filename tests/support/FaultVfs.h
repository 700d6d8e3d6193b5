// A fault-injecting shim over SQLite's default VFS, for tests. Every xWrite, xSync and xTruncate
// on any file SQLite opens (store, journal, log) is a write point; once armed, the Nth point from
// then on fails with SQLITE_FULL or SQLITE_IOERR, or kills the process (for a forked writer).
// A full disk stays full: every later point fails too, until Disarm().
#pragma once

namespace zel::test {

class FaultVfs {
public:
    enum class Fault {
        Full,     // SQLITE_FULL, as on a full disk
        IoError,  // SQLITE_IOERR_WRITE / _FSYNC / _TRUNCATE
        Kill,     // SIGKILL to the own process at that point
    };

    // Makes the shim SQLite's default VFS; idempotent. Until armed it only counts.
    static void Install();
    // The nth write point from now (1 = the next one) fails, and with sticky every one after it.
    static void Arm(long nth, Fault fault, bool sticky = true);
    static void Disarm();
    // Write points passed since the last ResetCount (or Install), failed ones included.
    static long Count();
    static void ResetCount();
    // True when an armed fault has struck since the last Arm.
    static bool Struck();
};

}  // namespace zel::test
