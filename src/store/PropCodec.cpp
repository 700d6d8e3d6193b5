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

// Whether size bytes at a and b are equal, size even; inline, for the short texts of day records.
bool SameBytes(const void* a, const unsigned char* b, std::size_t size) {
    const auto* x = static_cast<const unsigned char*>(a);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, b + i, 8);
        if (u != v)
            return false;
    }
    if (i + 4 <= size) {
        std::uint32_t u, v;
        std::memcpy(&u, x + i, 4);
        std::memcpy(&v, b + i, 4);
        if (u != v)
            return false;
        i += 4;
    }
    if (i + 2 <= size) {
        std::uint16_t u, v;
        std::memcpy(&u, x + i, 2);
        std::memcpy(&v, b + i, 2);
        if (u != v)
            return false;
    }
    return true;
}

// Whether text holds the count UTF-16 units at units (little-endian).
bool SameText(const QString& text, const unsigned char* units, std::uint32_t count) {
    if (text.size() != count)
        return false;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        return SameBytes(text.constData(), units, 2 * std::size_t{count});
    } else {
        const QChar* have = text.constData();
        for (std::uint32_t i = 0; i < count; ++i)
            if (have[i].unicode() != qFromLittleEndian<std::uint16_t>(units + 2 * i))
                return false;
        return true;
    }
}

bool SameUnits(const StoreProperty& p, std::uint16_t ident, const unsigned char* units,
               std::uint32_t count) {
    const QString* text = p.TextIf();
    return p.Ident() == ident && text && SameText(*text, units, count);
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
    if (SameText(slot, units, count))
        return slot;
    slot = make();
    return slot;
}

namespace {

void EncodeProp(const StoreProperty& p, std::string& out) {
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
            const QString* text = p.TextIf();
            Put<std::uint32_t>(out, static_cast<std::uint32_t>(text->size()));
            const std::size_t at = out.size();
            out.resize(at + 2 * static_cast<std::size_t>(text->size()));
            qToLittleEndian<std::uint16_t>(text->constData(), text->size(), out.data() + at);
            break;
        }
    }
}

}  // namespace

void PropCodec::Encode(const StoreRecord& record, std::string& out) {
    // A record as it was read is its own encoding: the decoder accepts only the one encoding
    // of each property list.
    if (record.encoded_) {
        out = record.bytes_;
        return;
    }
    out.clear();
    const auto& props = record.Props();
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(props.size()));
    for (const StoreProperty& p : props)
        EncodeProp(p, out);
}

bool PropCodec::Decode(const unsigned char* data, std::size_t size, StoreRecord& record) {
    // Checks the whole list and notes where each property starts; the property objects are
    // built when the record is first asked for them (StoreRecord::Materialize).
    auto& offsets = record.offsets_;
    offsets.clear();
    auto fail = [&] {
        record.Clear();
        return false;
    };
    if (size < 4)
        return fail();
    const auto count = qFromLittleEndian<std::uint32_t>(data);
    std::size_t at = 4;
    if (count > (size - at) / kMinPropSize)
        return fail();
    // Bytes of the value after ident and kind, by kind; 0 for an unknown kind and for a text,
    // whose length comes next.
    static constexpr std::uint8_t kValueSize[] = {0, 2, 4, 8, 0, 8};
    offsets.resize(count);
    std::uint32_t* offset = offsets.data();
    int last = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Every property takes at least kMinPropSize bytes: ident, kind and a u16 need no more
        // checks.
        if (size - at < kMinPropSize)
            return fail();
        const int ident = qFromLittleEndian<std::uint16_t>(data + at);
        if (ident <= last)
            return fail();
        last = ident;
        offset[i] = static_cast<std::uint32_t>(at);
        const unsigned kind = data[at + 2];
        at += 3;
        std::size_t need;
        if (kind == static_cast<unsigned>(PropKind::Text)) {
            if (size - at < 4)
                return fail();
            const auto n = qFromLittleEndian<std::uint32_t>(data + at);
            at += 4;
            if (n > (size - at) / 2)
                return fail();
            need = 2 * std::size_t{n};
        } else {
            need = kind < std::size(kValueSize) ? kValueSize[kind] : 0;
            if (need == 0)
                return fail();
        }
        if (size - at < need)
            return fail();
        at += need;
    }
    if (at != size)
        return fail();
    record.bytes_.assign(reinterpret_cast<const char*>(data), size);
    record.encoded_ = true;
    return true;
}

void PropCodec::Build(const unsigned char* data, const std::vector<std::uint32_t>& offsets,
                      std::vector<StoreProperty>& props) {
    props.reserve(offsets.size());
    std::size_t at = 0;
    for (const std::uint32_t offset : offsets) {
        const unsigned char* p = data + offset;
        const auto ident = qFromLittleEndian<std::uint16_t>(p);
        p += 3;
        switch (static_cast<PropKind>(p[-1])) {
            case PropKind::UInt16:
                Place<0>(props, at, ident, qFromLittleEndian<std::uint16_t>(p));
                break;
            case PropKind::Int32:
                Place<1>(props, at, ident, qFromLittleEndian<std::int32_t>(p));
                break;
            case PropKind::Double: {
                const auto bits = qFromLittleEndian<std::uint64_t>(p);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                Place<2>(props, at, ident, d);
                break;
            }
            case PropKind::FileTime:
                Place<4>(props, at, ident, qFromLittleEndian<std::uint64_t>(p));
                break;
            case PropKind::Text: {
                const auto n = qFromLittleEndian<std::uint32_t>(p);
                const unsigned char* units = p + 4;
                // The same text under the same ident as before: nothing to do.
                if (!(at < props.size() && SameUnits(props[at], ident, units, n)))
                    Place<3>(props, at, ident, DecodeText(units, n));
                break;
            }
        }
        ++at;
    }
    props.resize(at);
}

bool PropCodec::Merge(const unsigned char* data, std::size_t size, const StoreRecord& changes,
                      StoreRecord& merged) {
    if (!Decode(data, size, merged))
        return false;
    // Byte ranges of the stored properties that stay, the changes encoded between them, in
    // ident order: no property object is built for what does not change.
    const std::vector<std::uint32_t>& offsets = merged.offsets_;
    const std::vector<StoreProperty>& news = changes.Props();
    thread_local std::string out;
    out.clear();
    out.reserve(size + 64);
    Put<std::uint32_t>(out, 0);
    std::uint32_t count = 0;
    std::size_t i = 0, j = 0;
    auto end = [&](std::size_t k) { return k + 1 < offsets.size() ? offsets[k + 1] : size; };
    while (i < offsets.size() || j < news.size()) {
        const int stored =
            i < offsets.size() ? qFromLittleEndian<std::uint16_t>(data + offsets[i]) : 0x10000;
        const int changed = j < news.size() ? news[j].Ident() : 0x10000;
        if (stored < changed) {
            out.append(reinterpret_cast<const char*>(data) + offsets[i], end(i) - offsets[i]);
            ++i;
        } else {
            EncodeProp(news[j], out);
            ++j;
            if (stored == changed)
                ++i;
        }
        ++count;
    }
    qToLittleEndian<std::uint32_t>(count, out.data());
    return Decode(reinterpret_cast<const unsigned char*>(out.data()), out.size(), merged);
}

}  // namespace zel
