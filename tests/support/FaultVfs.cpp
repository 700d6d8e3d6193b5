/*
 * Stands between SQLite and its default VFS, counting writes, truncates and syncs and failing them
 * on demand. Open gives SQLite a ShimFile whose method table leads to the functions here, and
 * these pass the call on to the real file behind it. Write, Truncate and Sync ask Point first; the
 * other calls are not counted. Count and fault settings are global to the process, shared by all
 * files and connections. Install must come before the connections that are to be watched.
 */
#include "support/FaultVfs.h"

#include <signal.h>
#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace zel::test {

namespace {

// Null until Install has run, which also uses it to tell whether the shim is in place.
sqlite3_vfs* gReal = nullptr;
// Static, because SQLite keeps the pointer it is given at registration.
sqlite3_vfs gShim;
std::atomic<long> gCount{0};
long gFailAt = 0;  // 0: not armed; else the count at which the fault strikes
// True: every point from gFailAt on fails. False: only that one does.
bool gSticky = true;
bool gStruck = false;
FaultVfs::Fault gFault = FaultVfs::Fault::Full;

// The base must stay the first member: SQLite only knows a sqlite3_file pointer, and the casts
// here rely on both having the same address.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;  // follows this struct in the same allocation
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<ShimFile*>(f)->real;
}

// 0 to go on, else the code the point fails with.
int Point(int ioerr) {
    // Counted before the decision, so failed points are included. With gCount at 5, Arm(2) sets
    // gFailAt to 7: point 6 passes and 7 fails; 8 fails too when sticky, and passes otherwise.
    const long n = ++gCount;
    if (gFailAt == 0 || n < gFailAt || (!gSticky && n != gFailAt))
        return SQLITE_OK;
    gStruck = true;
    // SIGKILL can't be caught, so the process ends before the pending call reaches the real file.
    if (gFault == FaultVfs::Fault::Kill)
        raise(SIGKILL);
    return gFault == FaultVfs::Fault::Full ? SQLITE_FULL : ioerr;
}

int Close(sqlite3_file* f) {
    sqlite3_file* r = Real(f);
    // A real file without methods was never opened and has nothing to close.
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 off) {
    return Real(f)->pMethods->xRead(Real(f), buf, n, off);
}
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off) {
    // Asked before the real call, so a failed point leaves the file untouched, without even a
    // partial write.
    if (const int rc = Point(SQLITE_IOERR_WRITE))
        return rc;
    return Real(f)->pMethods->xWrite(Real(f), buf, n, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (const int rc = Point(SQLITE_IOERR_TRUNCATE))
        return rc;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    if (const int rc = Point(SQLITE_IOERR_FSYNC))
        return rc;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xLock(Real(f), l);
}
int Unlock(sqlite3_file* f, int l) {
    return Real(f)->pMethods->xUnlock(Real(f), l);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The shared memory of write-ahead logging is passed straight on; its use adds no write points.
int ShmMap(sqlite3_file* f, int pg, int sz, int extend, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), pg, sz, extend, p);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), off, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int del) {
    return Real(f)->pMethods->xShmUnmap(Real(f), del);
}
// No memory-mapped reads: every page goes through Read, so nothing escapes the shim.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    // SQLITE_OK with a null page tells SQLite to fall back to xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) {
    return SQLITE_OK;
}

// Filled by position, so the order must follow sqlite3_io_methods. Version 3 is the one that
// includes Fetch and Unfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(f);
    // The first byte past the ShimFile, in the room that Install reserved through szOsFile.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    std::memset(shim->real, 0, static_cast<std::size_t>(gReal->szOsFile));
    const int rc = gReal->xOpen(gReal, name, shim->real, flags, outFlags);
    // SQLite calls xClose even after a failed open if the methods are set, so the shim shows
    // methods exactly when the real file has them.
    shim->base.pMethods = shim->real->pMethods ? &kMethods : nullptr;
    return rc;
}
// Not a write point: removing a journal passes uncounted and is not failed by an armed fault.
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return gReal->xDelete(gReal, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return gReal->xAccess(gReal, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return gReal->xFullPathname(gReal, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return gReal->xDlOpen(gReal, name);
}
void DlError(sqlite3_vfs*, int n, char* msg) {
    gReal->xDlError(gReal, n, msg);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) {
    return gReal->xDlSym(gReal, h, sym);
}
void DlClose(sqlite3_vfs*, void* h) {
    gReal->xDlClose(gReal, h);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
    return gReal->xRandomness(gReal, n, out);
}
int Sleep(sqlite3_vfs*, int us) {
    return gReal->xSleep(gReal, us);
}
int CurrentTime(sqlite3_vfs*, double* t) {
    return gReal->xCurrentTime(gReal, t);
}
int GetLastError(sqlite3_vfs*, int n, char* msg) {
    return gReal->xGetLastError(gReal, n, msg);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) {
    return gReal->xCurrentTimeInt64(gReal, t);
}

}  // namespace

void FaultVfs::Install() {
    // A second pass would find the shim itself as the default VFS and make it forward to itself
    // without end.
    if (gReal)
        return;
    sqlite3_initialize();
    gReal = sqlite3_vfs_find(nullptr);
    gShim = sqlite3_vfs{};
    // Version 2 is what makes SQLite look at xCurrentTimeInt64.
    gShim.iVersion = 2;
    // SQLite allocates this many bytes per file: the ShimFile and, behind it, the real VFS's own
    // file structure.
    gShim.szOsFile = static_cast<int>(sizeof(ShimFile)) + gReal->szOsFile;
    gShim.mxPathname = gReal->mxPathname;
    gShim.zName = "zelmora-fault";
    gShim.xOpen = Open;
    gShim.xDelete = Delete;
    gShim.xAccess = Access;
    gShim.xFullPathname = FullPathname;
    gShim.xDlOpen = DlOpen;
    gShim.xDlError = DlError;
    gShim.xDlSym = DlSym;
    gShim.xDlClose = DlClose;
    gShim.xRandomness = Randomness;
    gShim.xSleep = Sleep;
    gShim.xCurrentTime = CurrentTime;
    gShim.xGetLastError = GetLastError;
    gShim.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default, so connections opened from now on without naming a VFS go
    // through it.
    sqlite3_vfs_register(&gShim, 1);
}

void FaultVfs::Arm(long nth, Fault fault, bool sticky) {
    Install();
    // Stored as an absolute count, so arming doesn't need to reset the counter.
    gFailAt = gCount + nth;
    gFault = fault;
    gSticky = sticky;
    gStruck = false;
}

// Leaves the count and Struck() as they are, so both can still be read afterwards.
void FaultVfs::Disarm() {
    gFailAt = 0;
}

long FaultVfs::Count() {
    return gCount;
}

void FaultVfs::ResetCount() {
    gCount = 0;
    // The armed point is an absolute count and would lose its meaning once the counter restarts,
    // so this disarms too.
    gFailAt = 0;
}

bool FaultVfs::Struck() {
    return gStruck;
}

}  // namespace zel::test
