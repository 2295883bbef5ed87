/*
 * Masks secrets in log lines by two passes: literal secrets from a process-wide registry, then
 * values that follow password-like keys. The registry is an immutable list behind a shared
 * pointer. Writers copy it, change the copy and publish it under the mutex. redact only takes a
 * snapshot under the lock and then masks without holding it.
 */
#include "logsys/Redactor.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace pravex::logsys {
namespace {

using SecretList = std::vector<std::string>;

std::mutex secretsMutex;
// Never null and never changed in place; a reader's snapshot stays valid while writers publish new
// lists.
std::shared_ptr<const SecretList> secrets = std::make_shared<SecretList>();

std::shared_ptr<const SecretList> snapshot() {
    std::lock_guard lock(secretsMutex);
    return secrets;
}

// Keys whose value is a secret. ASCII keys match without regard to case;
// "needsBoundary" keys must not follow a letter (so "mapping" is not "pin").
struct Key {
    std::string_view text;
    bool needsBoundary;
};
constexpr std::array<Key, 8> kKeys{{{"password", false},
                                    {"passwd", false},
                                    {"pwd", false},
                                    {"secret", false},
                                    {"token", false},
                                    {"pin", true},
                                    {"\xE5\xAF\x86\xE7\xA0\x81", false},    // 密码
                                    {"\xE5\x8F\xA3\xE4\xBB\xA4", false}}};  // 口令

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Only the line's byte is lowered, so every key must be stored in lower case; non-ASCII key bytes
// pass through lower unchanged.
bool matchesAt(const std::string& s, std::size_t pos, std::string_view key) {
    if (pos + key.size() > s.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i)
        if (lower(s[pos + i]) != key[i]) return false;
    return true;
}

// Length of a separator (":", "=", full-width "：" or "＝") at pos, or 0.
std::size_t separatorAt(const std::string& s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    if (s[pos] == '=' || s[pos] == ':') return 1;
    if (s.compare(pos, 3, "\xEF\xBC\x9A") == 0 || s.compare(pos, 3, "\xEF\xBC\x9D") == 0) return 3;
    return 0;
}

bool endsValue(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '&' || c == ')' || c == ']' || c == '}' ||
           c == '\r' || c == '\n';
}

// Example "Pwd: abc,x": "pwd" matches at 0, ':' is the separator, the value runs from 5 up to ','
// and becomes "Pwd: ******,x". A key with no separator after it ("token abc") is left alone.
void maskKeyValues(std::string& s) {
    for (std::size_t pos = 0; pos < s.size(); ++pos) {
        for (const Key& key : kKeys) {
            if (!matchesAt(s, pos, key.text)) continue;
            if (key.needsBoundary && pos > 0 && isAsciiLetter(s[pos - 1])) continue;
            std::size_t p = pos + key.text.size();
            while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
            const std::size_t sep = separatorAt(s, p);
            if (sep == 0) continue;
            p += sep;
            while (p < s.size() && (s[p] == ' ' || s[p] == '\t')) ++p;
            std::size_t end = p;
            // A quoted value is masked together with its quotes; an unclosed quote masks to the
            // end of the line.
            if (p < s.size() && (s[p] == '"' || s[p] == '\'')) {
                const std::size_t close = s.find(s[p], p + 1);
                end = close == std::string::npos ? s.size() : close + 1;
            } else {
                while (end < s.size() && !endsValue(s[end])) ++end;
            }
            // Happens when the value starts with a terminator, as in "pwd=,".
            if (end == p) continue;  // nothing after the separator
            s.replace(p, end - p, kMask);
            // With the loop's ++pos, scanning resumes right after the mask, so the mask is never
            // rescanned; break skips the remaining keys at this position.
            pos = p + kMask.size() - 1;
            break;
        }
    }
}

void maskSecrets(std::string& s, const SecretList& list) {
    for (const std::string& secret : list) {
        std::size_t pos = 0;
        while ((pos = s.find(secret, pos)) != std::string::npos) {
            s.replace(pos, secret.size(), kMask);
            // Skipping past the inserted mask keeps a secret that occurs inside the mask text from
            // being found again forever.
            pos += kMask.size();
        }
    }
}

}  // namespace

void addSecret(std::string_view secret) {
    // An empty secret would match at every position.
    if (secret.empty()) return;
    std::lock_guard lock(secretsMutex);
    auto next = std::make_shared<SecretList>(*secrets);
    // A duplicate returns before publishing, so the list is unchanged.
    if (std::find(next->begin(), next->end(), secret) != next->end()) return;
    next->emplace_back(secret);
    // Longer secrets first, so a secret containing a shorter one is masked whole.
    std::stable_sort(next->begin(), next->end(),
                     [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    secrets = std::move(next);
}

// Removes every equal entry; an absent secret still publishes an identical copy.
void removeSecret(std::string_view secret) {
    std::lock_guard lock(secretsMutex);
    auto next = std::make_shared<SecretList>(*secrets);
    next->erase(std::remove(next->begin(), next->end(), secret), next->end());
    secrets = std::move(next);
}

void clearSecrets() {
    std::lock_guard lock(secretsMutex);
    secrets = std::make_shared<SecretList>();
}

// Registered secrets go first, then key values, so a value is masked even when it was never
// registered.
void redact(std::string& line) {
    const auto list = snapshot();
    if (!list->empty()) maskSecrets(line, *list);
    maskKeyValues(line);
}

}  // namespace pravex::logsys
