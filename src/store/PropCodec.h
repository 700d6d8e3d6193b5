// The byte encoding of a record's property list, as stored in records.props.
//
// All integers little-endian:
//   u32 count, then count properties in strictly increasing ident order, each
//     u16 ident, u8 kind (PropKind), value:
//       UInt16   u16
//       Int32    i32
//       Double   f64 (IEEE 754 bits as u64)
//       FileTime u64
//       Text     u32 n, then n UTF-16 code units (u16 each)
//   and nothing after the last property.
// The decoder checks every length against the blob and never reads past it; anything else (an
// unknown kind, idents out of order, bytes left over) does not decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/StoreRecord.h"

namespace zel {

class PropCodec {
public:
    // Replaces out with the encoding of record.
    static void Encode(const StoreRecord& record, std::string& out);
    // Replaces record's contents; on failure record is left empty and false returned.
    static bool Decode(const unsigned char* data, std::size_t size, StoreRecord& record);
    // Decodes data into merged, then applies changes (each replaces the property with its ident
    // or is added). False when data does not decode.
    static bool Merge(const unsigned char* data, std::size_t size, const StoreRecord& changes,
                      StoreRecord& merged);

    // The text of count little-endian UTF-16 units; short texts repeated across records share
    // one copy.
    static QString DecodeText(const unsigned char* units, std::uint32_t count);

private:
    friend class StoreRecord;
    // Builds the property objects of a record that Decode checked.
    static void Build(const unsigned char* data, const std::vector<std::uint32_t>& offsets,
                      std::vector<StoreProperty>& props);
};

}  // namespace zel
