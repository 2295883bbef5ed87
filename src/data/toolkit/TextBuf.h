#pragma once
// A small fixed buffer for number texts built on hot paths (grid cells): the
// formatters write into it without touching the heap.
#include <QLatin1String>
#include <QString>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace pravex {

class TextBuf {
public:
    static constexpr std::size_t kCapacity = 64;

    std::string_view view() const { return {data_, size_}; }
    const char* c_str() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    QLatin1String latin1() const { return QLatin1String(data_, qsizetype(size_)); }
    QString toString() const { return QString::fromLatin1(data_, qsizetype(size_)); }

    void clear() { size_ = 0; data_[0] = '\0'; }
    void push(char c) {
        if (size_ + 1 < kCapacity) data_[size_++] = c;
        data_[size_] = '\0';
    }
    void append(std::string_view s) {
        for (char c : s) push(c);
    }
    void assign(std::string_view s) {
        clear();
        append(s);
    }

private:
    char data_[kCapacity] = {};
    std::size_t size_ = 0;
};

}  // namespace pravex
