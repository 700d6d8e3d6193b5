// The full integrity_check of a store file, run on a thread of its own over a read-only
// connection of its own, so that a start that trusted a clean close can still find damage
// before anything is written. The thread touches nothing but that connection; its one result
// is handed back by Wait(), on the thread that owns the check.
#pragma once

#include <QString>
#include <thread>

namespace zel {

class StoreIntegrityCheck {
public:
    explicit StoreIntegrityCheck(QString path);
    // Waits for a running check.
    ~StoreIntegrityCheck();
    StoreIntegrityCheck(const StoreIntegrityCheck&) = delete;
    StoreIntegrityCheck& operator=(const StoreIntegrityCheck&) = delete;

    // Starts the check; a second call does nothing.
    void Start();
    bool Started() const { return thread_.joinable() || finished_; }
    // The outcome, waiting for the check (started here when it was not): empty when the file is
    // whole, else what SQLite reports of it.
    const QString& Wait();

private:
    QString path_;
    std::thread thread_;
    bool finished_ = false;
    QString damage_;  // written by the thread, read only after it has been joined
};

}  // namespace zel
