// libFuzzer target: arbitrary bytes, fed in arbitrary slices, into the frame
// decoder. The decoder must never crash, read out of bounds or hand out a
// record longer than its limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/Frame.h"
#include "net/FrameDecoder.h"

using namespace pravex::net;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The first byte chooses the slice length, so split headers are covered too.
    const std::size_t slice = 1 + data[0] % 64;
    ++data;
    --size;
    constexpr std::uint32_t kLimit = 4096;
    FrameDecoder decoder(kLimit);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t n = size - pos < slice ? size - pos : slice;
        if (!decoder.feed(reinterpret_cast<const char*>(data) + pos, n)) break;
        pos += n;
        while (auto frame = decoder.next()) {
            if (std::size_t(frame->record.size()) > kLimit) std::abort();
            if (!frame->hasRecord && !frame->record.isEmpty()) std::abort();
            // Whatever decodes must encode back to the same frame.
            FrameDecoder again(kLimit);
            again.feed(encodeFrame(*frame));
            auto copy = again.next();
            if (!copy || copy->record != frame->record || copy->requestId != frame->requestId ||
                copy->functionId != frame->functionId || copy->last != frame->last)
                std::abort();
        }
    }
    return 0;
}
