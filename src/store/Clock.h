// The time source of the program; tests give a fixed one.
#pragma once

#include <QDateTime>

namespace zel {

class Clock {
public:
    virtual ~Clock() = default;
    // Local wall-clock time.
    virtual QDateTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : now_(std::move(now)) {}
    QDateTime Now() const override { return now_; }
    void Set(QDateTime now) { now_ = std::move(now); }

private:
    QDateTime now_;
};

}  // namespace zel
