// libFuzzer target: arbitrary bytes through the GBK conversion and the
// fixed-width field helpers. Nothing may crash or write past a field; text
// that came from GBK must encode back to bytes that decode to the same text.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QString>

#include "base/Gbk.h"

using namespace pravex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const QString text = fromGbk(bytes, size);
    const QByteArray gbk = toGbk(text);
    if (fromGbk(gbk) != text && !text.contains(QChar(0xFFFD))) std::abort();

    // The first byte picks a field width; the field sits between two guards.
    const std::size_t capacity = size ? data[0] % 40 : 0;
    char buffer[42];
    std::memset(buffer, 'G', sizeof buffer);
    char* field = buffer + 1;
    copyGbkField(field, capacity, bytes, size);
    if (buffer[0] != 'G' || buffer[1 + capacity] != 'G') std::abort();
    const std::size_t length = fieldLength(field, capacity);
    if (length > capacity || gbkPrefixLength(field, length, capacity) != length) std::abort();
    fieldTrimmed(field, capacity);
    copyTextField(field, capacity, text);
    if (buffer[0] != 'G' || buffer[1 + capacity] != 'G') std::abort();
    return 0;
}
