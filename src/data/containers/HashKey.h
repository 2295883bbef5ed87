#pragma once
// Key helpers of THashTable: the default bucket hash and case folding.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace pravex {

// Maps a (normalised) key to a bucket index. A result not below bucketCount
// makes the key unusable: Add refuses it, Get and IndexOf find nothing.
using HashFunction = std::function<std::uint64_t(std::string_view key, std::size_t bucketCount)>;

// The default hash: h = h * 11 + byte over the key's bytes, divided by 131
// whenever it exceeds 10 000 000; the bucket is h mod bucketCount.
std::uint64_t defaultHashBucket(std::string_view key, std::size_t bucketCount);

// Upper-cases the ASCII letters of a GBK key. The second byte of a two-byte
// GBK character may fall in 'a'..'z'; it is left alone so a Chinese
// character never changes.
std::string upperCaseGbkKey(std::string_view key);

}  // namespace pravex
