#include "store/PropCodec.h"

#include <QtEndian>
#include <cstring>

namespace zel {

namespace {

template <typename T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
    std::size_t Left() const { return static_cast<std::size_t>(end_ - p_); }
    template <typename T>
    bool Get(T& value) {
        if (Left() < sizeof(T))
            return false;
        value = qFromLittleEndian<T>(p_);
        p_ += sizeof(T);
        return true;
    }
    const unsigned char* Take(std::size_t n) {
        if (Left() < n)
            return nullptr;
        const unsigned char* at = p_;
        p_ += n;
        return at;
    }

private:
    const unsigned char* p_;
    const unsigned char* end_;
};

// The smallest encoded property: ident, kind and a u16.
constexpr std::size_t kMinPropSize = 2 + 1 + 2;

// Day records repeat the same short texts over and over (exercise names, "1:30", "10"): a
// small cache of them per thread lets a decoded record share one copy of each instead of
// allocating every text anew. Bounded: kTextCacheSlots texts of at most kCachedTextUnits units.
constexpr std::size_t kTextCacheSlots = 512;
constexpr std::uint32_t kCachedTextUnits = 40;

// Eight bytes at a time, mixed by multiplication: cheap for the short texts it sees.
std::size_t HashUnits(const unsigned char* bytes, std::size_t size) {
    std::uint64_t h = size * 0x9E3779B97F4A7C15ULL;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * 0xFF51AFD7ED558CCDULL;
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ULL;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

}  // namespace

QString PropCodec::DecodeText(const unsigned char* units, std::uint32_t count) {
    auto make = [&] {
        QString text(static_cast<qsizetype>(count), Qt::Uninitialized);
        qFromLittleEndian<std::uint16_t>(units, count, text.data());
        return text;
    };
    if (count == 0)
        return QString();
    if (count > kCachedTextUnits)
        return make();
    thread_local std::vector<QString> cache(kTextCacheSlots);
    QString& slot = cache[HashUnits(units, 2 * std::size_t{count}) % kTextCacheSlots];
    if (slot.size() == count) {
        bool same;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            same = std::memcmp(slot.utf16(), units, 2 * std::size_t{count}) == 0;
        } else {
            same = true;
            const ushort* cached = slot.utf16();
            for (std::uint32_t i = 0; i < count && same; ++i)
                same = cached[i] == qFromLittleEndian<std::uint16_t>(units + 2 * i);
        }
        if (same)
            return slot;
    }
    slot = make();
    return slot;
}

void PropCodec::Encode(const StoreRecord& record, std::string& out) {
    out.clear();
    const auto& props = record.Props();
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(props.size()));
    for (const StoreProperty& p : props) {
        Put<std::uint16_t>(out, p.Ident());
        Put<std::uint8_t>(out, static_cast<std::uint8_t>(p.Kind()));
        switch (p.Kind()) {
            case PropKind::UInt16:
                Put<std::uint16_t>(out, p.UInt16Value());
                break;
            case PropKind::Int32:
                Put<std::int32_t>(out, p.Int32Value());
                break;
            case PropKind::Double: {
                const double d = p.DoubleValue();
                std::uint64_t bits;
                std::memcpy(&bits, &d, sizeof bits);
                Put<std::uint64_t>(out, bits);
                break;
            }
            case PropKind::FileTime:
                Put<std::uint64_t>(out, p.FileTimeValue());
                break;
            case PropKind::Text: {
                const QString text = p.TextValue();
                Put<std::uint32_t>(out, static_cast<std::uint32_t>(text.size()));
                const std::size_t at = out.size();
                out.resize(at + 2 * static_cast<std::size_t>(text.size()));
                qToLittleEndian<std::uint16_t>(text.utf16(), text.size(), out.data() + at);
                break;
            }
        }
    }
}

namespace {

// Puts value into props[at]: over the property already there when there is one (a record read
// again and again, as a calendar or a report does, keeps its vector and its texts), else
// appended.
template <std::size_t Index, typename T>
void Place(std::vector<StoreProperty>& props, std::size_t at, std::uint16_t ident, T value) {
    if (at < props.size())
        props[at].Assign<Index>(ident, value);
    else
        props.push_back(StoreProperty::Make<Index>(ident, value));
}

bool SameUnits(const StoreProperty& p, std::uint16_t ident, const unsigned char* units,
               std::uint32_t count) {
    const QString* text = p.TextIf();
    if (p.Ident() != ident || !text || text->size() != count)
        return false;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        return std::memcmp(text->utf16(), units, 2 * std::size_t{count}) == 0;
    } else {
        const ushort* have = text->utf16();
        for (std::uint32_t i = 0; i < count; ++i)
            if (have[i] != qFromLittleEndian<std::uint16_t>(units + 2 * i))
                return false;
        return true;
    }
}

}  // namespace

bool PropCodec::Decode(const unsigned char* data, std::size_t size, StoreRecord& record) {
    auto& props = record.props_;
    Reader in(data, size);
    std::uint32_t count = 0;
    if (!in.Get(count) || count > in.Left() / kMinPropSize) {
        props.clear();
        return false;
    }
    props.reserve(count);
    bool ok = true;
    std::uint16_t last = 0;
    std::size_t at = 0;
    for (; at < count && ok; ++at) {
        std::uint16_t ident = 0;
        std::uint8_t kind = 0;
        if (!in.Get(ident) || !in.Get(kind) || (at > 0 && last >= ident)) {
            ok = false;
            break;
        }
        last = ident;
        switch (static_cast<PropKind>(kind)) {
            case PropKind::UInt16: {
                std::uint16_t v;
                ok = in.Get(v);
                if (ok)
                    Place<0>(props, at, ident, v);
                break;
            }
            case PropKind::Int32: {
                std::int32_t v;
                ok = in.Get(v);
                if (ok)
                    Place<1>(props, at, ident, v);
                break;
            }
            case PropKind::Double: {
                std::uint64_t bits;
                ok = in.Get(bits);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (ok)
                    Place<2>(props, at, ident, d);
                break;
            }
            case PropKind::FileTime: {
                std::uint64_t v;
                ok = in.Get(v);
                if (ok)
                    Place<4>(props, at, ident, v);
                break;
            }
            case PropKind::Text: {
                std::uint32_t n = 0;
                const unsigned char* units = nullptr;
                ok = in.Get(n) && n <= in.Left() / 2 && (units = in.Take(2 * std::size_t{n}));
                if (!ok)
                    break;
                // The same text under the same ident as before: nothing to do.
                if (at < props.size() && SameUnits(props[at], ident, units, n))
                    break;
                Place<3>(props, at, ident, DecodeText(units, n));
                break;
            }
            default:
                ok = false;
        }
    }
    if (!ok || in.Left() != 0) {
        props.clear();
        return false;
    }
    props.resize(at);
    return true;
}

bool PropCodec::Merge(const unsigned char* data, std::size_t size, const StoreRecord& changes,
                      StoreRecord& merged) {
    if (!Decode(data, size, merged))
        return false;
    for (const StoreProperty& p : changes.Props())
        merged.AddProp(p);
    return true;
}

}  // namespace zel
