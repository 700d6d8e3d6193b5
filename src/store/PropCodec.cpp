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

}  // namespace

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

bool PropCodec::Decode(const unsigned char* data, std::size_t size, StoreRecord& record) {
    auto& props = record.props_;
    props.clear();
    Reader in(data, size);
    std::uint32_t count = 0;
    if (!in.Get(count) || count > in.Left() / kMinPropSize)
        return false;
    props.reserve(count);
    bool ok = true;
    for (std::uint32_t i = 0; i < count && ok; ++i) {
        std::uint16_t ident = 0;
        std::uint8_t kind = 0;
        if (!in.Get(ident) || !in.Get(kind) || (!props.empty() && props.back().Ident() >= ident)) {
            ok = false;
            break;
        }
        switch (static_cast<PropKind>(kind)) {
            case PropKind::UInt16: {
                std::uint16_t v;
                ok = in.Get(v);
                if (ok)
                    props.push_back(StoreProperty::MakeUInt16(ident, v));
                break;
            }
            case PropKind::Int32: {
                std::int32_t v;
                ok = in.Get(v);
                if (ok)
                    props.push_back(StoreProperty::MakeInt32(ident, v));
                break;
            }
            case PropKind::Double: {
                std::uint64_t bits;
                ok = in.Get(bits);
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (ok)
                    props.push_back(StoreProperty::MakeDouble(ident, d));
                break;
            }
            case PropKind::FileTime: {
                std::uint64_t v;
                ok = in.Get(v);
                if (ok)
                    props.push_back(StoreProperty::MakeFileTime(ident, v));
                break;
            }
            case PropKind::Text: {
                std::uint32_t n = 0;
                const unsigned char* units = nullptr;
                ok = in.Get(n) && n <= in.Left() / 2 && (units = in.Take(2 * std::size_t{n}));
                if (!ok)
                    break;
                QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
                qFromLittleEndian<std::uint16_t>(units, n, text.data());
                props.push_back(StoreProperty::MakeText(ident, std::move(text)));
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
