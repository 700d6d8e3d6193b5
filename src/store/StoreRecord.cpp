/*
 * Keeps a record in one of two forms: encoded bytes with an offset per property, or a vector of
 * property objects, both sorted by ident so that lookups are binary searches. The typed accessors
 * read the encoded form in place, while FindProp and the changing methods first call Materialize,
 * which switches to objects for good. From then on the same accessors go through FindProp, and
 * both routes must give the same answer.
 */
#include "store/StoreRecord.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

#include "store/PropCodec.h"

namespace zel {

namespace {

// First property whose ident is not below the one asked for, possibly end(); callers must still
// compare the ident. Also the place to insert a missing one.
auto LowerBound(std::vector<StoreProperty>& props, std::uint16_t ident) {
    return std::lower_bound(
        props.begin(), props.end(), ident,
        [](const StoreProperty& p, std::uint16_t id) { return p.Ident() < id; });
}

}  // namespace

void StoreRecord::Materialize() const {
    if (!encoded_)
        return;
    // From here props_ is the record, and bytes_ and offsets_ are stale leftovers that nothing may
    // read while the flag is false.
    encoded_ = false;
    PropCodec::Build(reinterpret_cast<const unsigned char*>(bytes_.data()), offsets_, props_);
}

// Valid only while encoded_. The pointer leads into bytes_, at the property's two-byte ident,
// followed by the kind byte and then the value. With idents 3 and 9 at offsets 0 and 5, asking for
// 9 gives data + 5; asking for 4 also lands there, and the ident test turns it into nullptr.
const unsigned char* StoreRecord::EncodedProp(std::uint16_t ident) const {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    auto it = std::lower_bound(offsets_.begin(), offsets_.end(), ident,
                               [data](std::uint32_t at, std::uint16_t id) {
                                   return qFromLittleEndian<std::uint16_t>(data + at) < id;
                               });
    if (it == offsets_.end() || qFromLittleEndian<std::uint16_t>(data + *it) != ident)
        return nullptr;
    return data + *it;
}

void StoreRecord::AddProp(const StoreProperty& prop) {
    Materialize();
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
    Materialize();
    auto it = LowerBound(const_cast<std::vector<StoreProperty>&>(props_), ident);
    return it != props_.end() && it->Ident() == ident ? &*it : nullptr;
}

bool StoreRecord::RemoveProp(std::uint16_t ident) {
    // Happens even when the ident turns out to be absent, so a failed removal also ends the
    // encoded form.
    Materialize();
    auto it = LowerBound(props_, ident);
    if (it == props_.end() || it->Ident() != ident)
        return false;
    props_.erase(it);
    return true;
}

std::optional<std::uint16_t> StoreRecord::UInt16At(std::uint16_t ident) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        // Byte 2 is the kind, stored as its PropKind number; the value starts at byte 3, usually
        // unaligned, which qFromLittleEndian copes with. No bounds are tested here: that rests on
        // the decoder having checked the bytes.
        if (!at || at[2] != static_cast<unsigned char>(PropKind::UInt16))
            return std::nullopt;
        return qFromLittleEndian<std::uint16_t>(at + 3);
    }
    // Already in object form here, so FindProp converts nothing.
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::UInt16)
        return std::nullopt;
    return p->UInt16Value();
}
std::optional<std::int32_t> StoreRecord::Int32At(std::uint16_t ident) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        if (!at || at[2] != static_cast<unsigned char>(PropKind::Int32))
            return std::nullopt;
        return qFromLittleEndian<std::int32_t>(at + 3);
    }
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Int32)
        return std::nullopt;
    return p->Int32Value();
}
std::optional<double> StoreRecord::DoubleAt(std::uint16_t ident) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        if (!at || at[2] != static_cast<unsigned char>(PropKind::Double))
            return std::nullopt;
        // Read as an integer to put the bytes in host order, then copied bit for bit; a cast would
        // convert the number instead.
        const auto bits = qFromLittleEndian<std::uint64_t>(at + 3);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Double)
        return std::nullopt;
    return p->DoubleValue();
}
std::optional<QString> StoreRecord::TextAt(std::uint16_t ident) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        if (!at || at[2] != static_cast<unsigned char>(PropKind::Text))
            return std::nullopt;
        // A text has a four-byte length at byte 3, so its characters start at byte 7.
        return PropCodec::DecodeText(at + 7, qFromLittleEndian<std::uint32_t>(at + 3));
    }
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Text)
        return std::nullopt;
    return p->TextValue();
}
bool StoreRecord::AppendTextAt(std::uint16_t ident, QString& out) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        if (!at || at[2] != static_cast<unsigned char>(PropKind::Text))
            return false;
        const auto count = static_cast<qsizetype>(qFromLittleEndian<std::uint32_t>(at + 3));
        const qsizetype start = out.size();
        // The length counts UTF-16 units, not bytes. With 4 units in out and a text of 3, out
        // grows to 7 and the new units are written from index 4, leaving the earlier ones
        // untouched. On a false return out is unchanged.
        out.resize(start + count);
        qFromLittleEndian<std::uint16_t>(at + 7, count, out.data() + start);
        return true;
    }
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::Text)
        return false;
    out.append(p->TextValue());
    return true;
}
std::optional<FileTime> StoreRecord::FileTimeAt(std::uint16_t ident) const {
    if (encoded_) {
        const unsigned char* at = EncodedProp(ident);
        // A stored time of 0 comes back as a value, unlike FileTimeValue(), where 0 can also mean
        // another kind.
        if (!at || at[2] != static_cast<unsigned char>(PropKind::FileTime))
            return std::nullopt;
        return qFromLittleEndian<std::uint64_t>(at + 3);
    }
    const StoreProperty* p = FindProp(ident);
    if (!p || p->Kind() != PropKind::FileTime)
        return std::nullopt;
    return p->FileTimeValue();
}

}  // namespace zel
