#include "store/StoreRecord.h"

#include <algorithm>

namespace zel {

namespace {

auto LowerBound(std::vector<StoreProperty>& props, std::uint16_t ident) {
    return std::lower_bound(
        props.begin(), props.end(), ident,
        [](const StoreProperty& p, std::uint16_t id) { return p.Ident() < id; });
}

}  // namespace

void StoreRecord::AddProp(const StoreProperty& prop) {
    // Records are built in ident order almost always: appending is the common case.
    if (props_.empty() || props_.back().Ident() < prop.Ident()) {
        props_.push_back(prop);
        return;
    }
    auto it = LowerBound(props_, prop.Ident());
    if (it != props_.end() && it->Ident() == prop.Ident())
        *it = prop;
    else
        props_.insert(it, prop);
}

void StoreRecord::AddProps(const StoreProperty* props, int count) {
    for (int i = 0; i < count; ++i)
        AddProp(props[i]);
}

const StoreProperty* StoreRecord::FindProp(std::uint16_t ident) const {
    auto it = LowerBound(const_cast<std::vector<StoreProperty>&>(props_), ident);
    return it != props_.end() && it->Ident() == ident ? &*it : nullptr;
}

bool StoreRecord::RemoveProp(std::uint16_t ident) {
    auto it = LowerBound(props_, ident);
    if (it == props_.end() || it->Ident() != ident)
        return false;
    props_.erase(it);
    return true;
}

std::optional<std::uint16_t> StoreRecord::UInt16At(std::uint16_t ident) const {
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::UInt16)
        return std::nullopt;
    return p->UInt16Value();
}
std::optional<std::int32_t> StoreRecord::Int32At(std::uint16_t ident) const {
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Int32)
        return std::nullopt;
    return p->Int32Value();
}
std::optional<double> StoreRecord::DoubleAt(std::uint16_t ident) const {
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Double)
        return std::nullopt;
    return p->DoubleValue();
}
std::optional<QString> StoreRecord::TextAt(std::uint16_t ident) const {
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Text)
        return std::nullopt;
    return p->TextValue();
}
std::optional<FileTime> StoreRecord::FileTimeAt(std::uint16_t ident) const {
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::FileTime)
        return std::nullopt;
    return p->FileTimeValue();
}

}  // namespace zel
