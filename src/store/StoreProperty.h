// A typed value of a stored record, identified by a 16-bit ident.
#pragma once

#include <QString>
#include <cstdint>
#include <variant>

namespace zel {

// 100 ns intervals since 1601-01-01 00:00, no time zone. Values are below 2^63.
using FileTime = std::uint64_t;

enum class PropKind : std::uint8_t { UInt16 = 1, Int32 = 2, Double = 3, Text = 4, FileTime = 5 };

class StoreProperty {
public:
    StoreProperty() = default;

    static StoreProperty MakeUInt16(std::uint16_t ident, std::uint16_t value);
    static StoreProperty MakeInt32(std::uint16_t ident, std::int32_t value);
    static StoreProperty MakeDouble(std::uint16_t ident, double value);
    static StoreProperty MakeText(std::uint16_t ident, const QString& value);
    static StoreProperty MakeFileTime(std::uint16_t ident, FileTime value);

    std::uint16_t Ident() const { return ident_; }
    PropKind Kind() const;

    // Each accessor returns the value when the property is of that kind, else 0 or the empty
    // text: stored data is never trusted to carry the kind a reader expects.
    std::uint16_t UInt16Value() const;
    std::int32_t Int32Value() const;
    double DoubleValue() const;
    QString TextValue() const;
    FileTime FileTimeValue() const;

    bool operator==(const StoreProperty& other) const = default;

private:
    // The decoder builds properties in place, and overwrites those of a record read before.
    friend class PropCodec;
    using Value = std::variant<std::uint16_t, std::int32_t, double, QString, FileTime>;
    StoreProperty(std::uint16_t ident, Value value) : ident_(ident), value_(std::move(value)) {}

public:
    // For the decoder: Index is the value's alternative (0 UInt16 ... 4 FileTime).
    template <std::size_t Index, typename T>
    static StoreProperty Make(std::uint16_t ident, T&& value) {
        StoreProperty p;
        p.ident_ = ident;
        p.value_.template emplace<Index>(std::forward<T>(value));
        return p;
    }
    template <std::size_t Index, typename T>
    void Assign(std::uint16_t ident, T&& value) {
        ident_ = ident;
        if (value_.index() == Index)
            std::get<Index>(value_) = std::forward<T>(value);
        else
            value_.template emplace<Index>(std::forward<T>(value));
    }
    // The text when the property holds one, else nullptr; no copy.
    const QString* TextIf() const { return std::get_if<3>(&value_); }

private:
    std::uint16_t ident_ = 0;
    Value value_{std::uint16_t{0}};
};

}  // namespace zel
