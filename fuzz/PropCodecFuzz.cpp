// libFuzzer target: the property blob decoder on any bytes. A blob either fails to decode, or
// decodes to a record that encodes and decodes again to the same record; merging changes into
// it agrees with decoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "store/PropCodec.h"
#include "store/StoreRecord.h"

using zel::PropCodec;
using zel::StoreRecord;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StoreRecord record;
    const bool decoded = PropCodec::Decode(data, size, record);
    StoreRecord merged;
    const bool mergedOk = PropCodec::Merge(data, size, StoreRecord(), merged);
    if (decoded != mergedOk)
        std::abort();
    if (!decoded)
        return 0;
    std::string bytes;
    PropCodec::Encode(record, bytes);
    StoreRecord again;
    if (!PropCodec::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                           again))
        std::abort();
    std::string bytesAgain;
    PropCodec::Encode(again, bytesAgain);
    if (bytes != bytesAgain)
        std::abort();
    return 0;
}
