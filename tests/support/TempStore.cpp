/*
 * Opens the store of one test; Reopen drops the old store before opening the same file, and aborts
 * on failure.
 */
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace zel::test {

TempStore::TempStore() {
    Reopen();
}

void TempStore::Reopen() {
    store_.reset();
    QString error;
    store_ = RecordStore::Open(path(), RecordStore::Mode::ReadWrite, &error);
    if (!store_) {
        ADD_FAILURE() << "cannot open test store: " << error.toStdString();
        std::abort();
    }
}

}  // namespace zel::test
