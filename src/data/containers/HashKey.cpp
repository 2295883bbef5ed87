#include "data/containers/HashKey.h"

namespace pravex {

std::uint64_t defaultHashBucket(std::string_view key, std::size_t bucketCount) {
    if (bucketCount == 0) return 0;  // no bucket: every key is unusable (0 is not below 0)
    std::uint64_t h = 0;
    for (unsigned char b : key) {
        h = h * 11 + b;
        if (h > 10000000) h /= 131;
    }
    return h % bucketCount;
}

std::string upperCaseGbkKey(std::string_view key) {
    std::string out(key);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 0x81 && c <= 0xFE && i + 1 < out.size()) {
            ++i;  // lead byte of a two-byte character: skip its trail byte
        } else if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 'a' + 'A');
        }
    }
    return out;
}

}  // namespace pravex
