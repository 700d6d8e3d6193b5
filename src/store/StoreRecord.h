// An unordered set of properties, at most one per ident. A plain value owned by its caller.
#pragma once

#include <optional>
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
    // False when there was no such property.
    bool RemoveProp(std::uint16_t ident);
    void Clear() { props_.clear(); }

    bool IsEmpty() const { return props_.empty(); }
    int PropCount() const { return static_cast<int>(props_.size()); }
    // Ordered by ident.
    const std::vector<StoreProperty>& Props() const { return props_; }

    // The value when the property is present and of that kind; nullopt otherwise.
    std::optional<std::uint16_t> UInt16At(std::uint16_t ident) const;
    std::optional<std::int32_t> Int32At(std::uint16_t ident) const;
    std::optional<double> DoubleAt(std::uint16_t ident) const;
    std::optional<QString> TextAt(std::uint16_t ident) const;
    std::optional<FileTime> FileTimeAt(std::uint16_t ident) const;

    bool operator==(const StoreRecord& other) const = default;

private:
    friend class PropCodec;  // decodes straight into props_
    std::vector<StoreProperty> props_;
};

}  // namespace zel
