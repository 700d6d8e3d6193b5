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

// Holds one read transaction over a walk, so that its seeks share one lock and one snapshot of
// the file instead of taking a lock for each record. Does nothing inside a transaction that is
// already open. Only for walks that read: a write inside it would wait for its end to commit.
class StoreReadTransaction {
public:
    explicit StoreReadTransaction(RecordStore& store);
    ~StoreReadTransaction();
    StoreReadTransaction(const StoreReadTransaction&) = delete;
    StoreReadTransaction& operator=(const StoreReadTransaction&) = delete;

private:
    RecordStore& store_;
    bool began_ = false;
};

}  // namespace zel
