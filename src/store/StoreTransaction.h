// The transaction of one user action on a RecordStore. Included by RecordStore.h.
#pragma once

namespace zel {

class RecordStore;

// Groups the store steps of one user action into one transaction, so that a crash never leaves
// half of it done. Rolls back unless Commit() was called. Nests: only the outermost commits.
// After a failed step every further step fails and Commit() fails, keeping the first message.
// Once Commit() has succeeded the guard no longer touches the store, which may then be closed.
class StoreTransaction {
public:
    explicit StoreTransaction(RecordStore& store);
    ~StoreTransaction();
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool Commit();

private:
    void End();

    RecordStore& store_;
    bool active_ = false;  // our savepoint is open
    bool ended_ = false;   // committed, or rolled back by the destructor
};

}  // namespace zel
