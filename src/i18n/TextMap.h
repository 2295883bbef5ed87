#pragma once
// Hash map from text to text that can be searched with a QStringView, so a
// lookup needs no temporary QString (no heap allocation on the hot path).
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <unordered_map>

namespace pravex::i18n {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(QStringView s) const noexcept { return qHash(s); }
};

struct TextEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <typename V>
using TextHashMap = std::unordered_map<QString, V, TextHash, TextEqual>;
using TextMap = TextHashMap<QString>;

// Inserts only when the key is new: the first entry of a key wins.
template <typename V>
inline void insertFirst(TextHashMap<V>& map, const QString& key, const V& value) {
    map.try_emplace(key, value);
}

// The value of `key`, or nullptr.
template <typename V>
inline const V* findText(const TextHashMap<V>& map, QStringView key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace pravex::i18n
