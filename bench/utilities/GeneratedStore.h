// What the utilities' benchmarks start from: 20 years of one user's data, generated once into a
// store file with a documents folder beside it, in BenchDir().
#pragma once

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "UserDataGenerator.h"
#include "store/RecordStore.h"

namespace zel::bench {

inline const QDate kFirst(2005, 1, 1), kLast(2024, 12, 31);

struct GeneratedStore {
    // pattern: the folder's name, ending in XXXXXX.
    explicit GeneratedStore(const QString& pattern) : dir(BenchDir() + QLatin1Char('/') + pattern) {
        QString error;
        QDir().mkpath(docs);
        if (GenerateUserStore(storePath, kFirst, kLast, &error))
            store = RecordStore::Open(storePath, RecordStore::Mode::ReadWrite, &error);
    }

    QTemporaryDir dir;
    QString storePath = dir.filePath(QStringLiteral("store.db"));
    QString docs = dir.filePath(QStringLiteral("documents"));
    std::unique_ptr<RecordStore> store;  // null when it could not be generated
};

}  // namespace zel::bench
