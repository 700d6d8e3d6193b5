// An unordered set of properties, at most one per ident. A plain value owned by its caller.
//
// A record read from the store holds the checked bytes of its property list and builds its
// property objects only when asked for them (Props, FindProp, a change): the typed accessors
// read a value straight from the bytes, so that a reader pays for the properties it looks at.
// Not safe for use from two threads at once, even through const calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/StoreProperty.h"

namespace zel {

class StoreRecord {
public:
    // Adds the property, replacing one with the same ident.
    void AddProp(const StoreProperty& prop);
    void AddProps(const StoreProperty* props, int count);
    // The property with this ident, or nullptr. The pointer is valid until the record changes.
    const StoreProperty* FindProp(std::uint16_t ident) const;
    // Whether a property of any kind has this ident; unlike FindProp, a record read from the
    // store keeps its bytes.
    bool HasProp(std::uint16_t ident) const {
        return encoded_ ? EncodedProp(ident) != nullptr : FindProp(ident) != nullptr;
    }
    // False when there was no such property.
    bool RemoveProp(std::uint16_t ident);
    void Clear() {
        encoded_ = false;
        props_.clear();
    }

    bool IsEmpty() const { return encoded_ ? offsets_.empty() : props_.empty(); }
    int PropCount() const { return static_cast<int>(encoded_ ? offsets_.size() : props_.size()); }
    // Ordered by ident.
    const std::vector<StoreProperty>& Props() const {
        Materialize();
        return props_;
    }

    // The value when the property is present and of that kind; nullopt otherwise.
    std::optional<std::uint16_t> UInt16At(std::uint16_t ident) const;
    std::optional<std::int32_t> Int32At(std::uint16_t ident) const;
    std::optional<double> DoubleAt(std::uint16_t ident) const;
    std::optional<QString> TextAt(std::uint16_t ident) const;
    std::optional<FileTime> FileTimeAt(std::uint16_t ident) const;
    // Appends the text to out, as TextAt gives it, without a QString of its own; false when
    // there is no text property with this ident.
    bool AppendTextAt(std::uint16_t ident, QString& out) const;

    bool operator==(const StoreRecord& other) const { return Props() == other.Props(); }

private:
    friend class PropCodec;  // decodes straight into props_, or into bytes_ and offsets_
    // While encoded_: the record is bytes_ (checked by the decoder), its properties starting at
    // offsets_ (one per property, at its ident); props_ is scratch kept for its capacity.
    void Materialize() const;
    const unsigned char* EncodedProp(std::uint16_t ident) const;

    mutable std::vector<StoreProperty> props_;
    mutable std::string bytes_;
    mutable std::vector<std::uint32_t> offsets_;
    mutable bool encoded_ = false;
};

}  // namespace zel
