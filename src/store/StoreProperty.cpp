/*
 * Builds and reads a value held in a variant whose active index is the sole record of its kind.
 * The Make functions set that index explicitly, Kind translates it to a PropKind, and the
 * accessors test it before reading, so the indices here must follow the order of the alternatives
 * in Value.
 */
#include "store/StoreProperty.h"

namespace zel {

StoreProperty StoreProperty::MakeUInt16(std::uint16_t ident, std::uint16_t value) {
    StoreProperty p;
    p.ident_ = ident;
    p.value_.emplace<0>(value);
    return p;
}
StoreProperty StoreProperty::MakeInt32(std::uint16_t ident, std::int32_t value) {
    StoreProperty p;
    p.ident_ = ident;
    p.value_.emplace<1>(value);
    return p;
}
StoreProperty StoreProperty::MakeDouble(std::uint16_t ident, double value) {
    StoreProperty p;
    p.ident_ = ident;
    p.value_.emplace<2>(value);
    return p;
}
StoreProperty StoreProperty::MakeText(std::uint16_t ident, const QString& value) {
    StoreProperty p;
    p.ident_ = ident;
    p.value_.emplace<3>(value);
    return p;
}
StoreProperty StoreProperty::MakeFileTime(std::uint16_t ident, FileTime value) {
    StoreProperty p;
    p.ident_ = ident;
    p.value_.emplace<4>(value);
    return p;
}

PropKind StoreProperty::Kind() const {
    // Indexed by the variant's position, which is one less than the enum value: a text has index 3
    // and PropKind::Text is 4. Reordering either list without the other mislabels values.
    static constexpr PropKind kKinds[] = {PropKind::UInt16, PropKind::Int32, PropKind::Double,
                                          PropKind::Text, PropKind::FileTime};
    return kKinds[value_.index()];
}

std::uint16_t StoreProperty::UInt16Value() const {
    // The index is tested first because std::get throws on another alternative. A 0 may be a
    // stored zero or a mismatch; Kind() tells them apart.
    return value_.index() == 0 ? std::get<0>(value_) : 0;
}
std::int32_t StoreProperty::Int32Value() const {
    return value_.index() == 1 ? std::get<1>(value_) : 0;
}
double StoreProperty::DoubleValue() const {
    return value_.index() == 2 ? std::get<2>(value_) : 0;
}
QString StoreProperty::TextValue() const {
    return value_.index() == 3 ? std::get<3>(value_) : QString();
}
FileTime StoreProperty::FileTimeValue() const {
    return value_.index() == 4 ? std::get<4>(value_) : 0;
}

}  // namespace zel
