// A fresh temporary folder with an open store.db in it, for one test.
#pragma once

#include <QTemporaryDir>
#include <memory>

#include "store/RecordStore.h"

namespace zel::test {

class TempStore {
public:
    TempStore();
    RecordStore& store() { return *store_; }
    QString dir() const { return dir_.path(); }
    QString path() const { return dir_.filePath("store.db"); }
    // Closes and opens the file again, as a new run of the program would.
    void Reopen();
    void Close() { store_.reset(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<RecordStore> store_;
};

}  // namespace zel::test
