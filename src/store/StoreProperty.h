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
    friend class PropCodec;  // builds properties in place while decoding
    using Value = std::variant<std::uint16_t, std::int32_t, double, QString, FileTime>;
    StoreProperty(std::uint16_t ident, Value value) : ident_(ident), value_(std::move(value)) {}

    std::uint16_t ident_ = 0;
    Value value_{std::uint16_t{0}};
};

}  // namespace zel
