#pragma once
// TNetUnpack splits one record of delimited text in place: the bytes are
// copied into an owned buffer, every delimiter (and any NUL already present)
// ends a field, and each TField points at its NUL-terminated text inside the
// buffer. Fields stay valid until the next Unpack or until the splitter goes.
// One splitter belongs to one thread at a time.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <vector>

namespace pravex {

class TField {
public:
    explicit TField(const char* text = "") : text_(text) {}
    const char* data() const { return text_; }
    // GBK text, trimmed of blanks.
    QString AsString() const;
    QByteArray AsBytes() const;
    // The trimmed text as a decimal integer; 0 when it is not a number.
    int AsInteger() const;

private:
    const char* text_;
};

class TNetUnpack {
public:
    static constexpr std::size_t kInitialBuffer = 512;

    TNetUnpack();
    TNetUnpack(const TNetUnpack&) = delete;
    TNetUnpack& operator=(const TNetUnpack&) = delete;

    void SetDelimiter(char delimiter) { delimiter_ = delimiter; }
    char Delimiter() const { return delimiter_; }

    // Splits `length` bytes of `data`. When the record does not end with the
    // delimiter one is appended and `length` grows by 1 (the caller sees the
    // length of what was split). Returns 0; -1 for a negative length or a null
    // pointer with a positive length (no fields then).
    int Unpack(const char* data, int& length);

    int Count() const { return int(fields_.size()); }
    // The i-th field, or nullptr when i is out of range.
    const TField* Field(int i) const {
        return i >= 0 && i < Count() ? &fields_[std::size_t(i)] : nullptr;
    }
    std::size_t BufferSize() const { return buffer_.size(); }

private:
    std::vector<char> buffer_;
    std::vector<TField> fields_;
    char delimiter_ = ',';
};

}  // namespace pravex
