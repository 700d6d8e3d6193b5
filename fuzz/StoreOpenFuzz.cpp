// libFuzzer target: any bytes as a store file from outside. It is opened untrusted, and when it
// opens, every database is walked forward and back; then the same file is opened as the user's
// own store (recovery, upgrade) and walked again. Oracle: a walk never takes more steps than the
// database has records (a damaged index must not make it go round), and nothing crashes.
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "store/NamedLists.h"
#include "store/StoreDatabase.h"

using namespace zel;

namespace {

QString Folder() {
    static const QString dir = [] {
        const QString d = QDir::temp().filePath(QStringLiteral("zelmora-fuzz-%1").arg(getpid()));
        QDir().mkpath(d);
        return d;
    }();
    return dir;
}

void Walk(RecordStore& store) {
    for (const QString& name : StoreDatabase::Names(store)) {
        StoreDatabase db(store);
        if (!db.Open(name))
            continue;
        const long records = db.RecordCount();
        StoreRecord record;
        long steps = 0;
        for (bool on = db.HasCurrent(); on; on = db.SeekNext()) {
            db.ReadCurrent(record);
            if (++steps > records) {
                std::fprintf(stderr, "forward walk of %s passes its %ld records\n",
                             name.toUtf8().constData(), records);
                std::abort();
            }
        }
        steps = 0;
        db.SeekFirst();
        // Back from wherever a forward step of one lands.
        db.SeekNext();
        for (bool on = db.HasCurrent(); on; on = db.SeekPrev()) {
            if (++steps > records) {
                std::fprintf(stderr, "backward walk of %s passes its %ld records\n",
                             name.toUtf8().constData(), records);
                std::abort();
            }
        }
        ReadListItems(store, name, 1 << 20);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = QDir(Folder()).filePath(QStringLiteral("store.db"));
    for (const char* suffix : {"", "-journal", "-wal", "-shm", ".new"})
        QFile::remove(path + QLatin1String(suffix));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    QString error;
    for (auto mode : {RecordStore::Mode::ReadOnlyUntrusted, RecordStore::Mode::ReadWrite}) {
        auto store = RecordStore::Open(path, mode, &error);
        if (!store) {
            if (error.isEmpty())
                std::abort();  // a refusal always says why
            continue;
        }
        Walk(*store);
    }
    return 0;
}
