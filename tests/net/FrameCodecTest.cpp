// Frame encoding and incremental decoding, including hostile input.
#include <gtest/gtest.h>

#include <random>

#include "net/ByteOrder.h"
#include "net/Frame.h"
#include "net/FrameDecoder.h"

using namespace pravex::net;

namespace {

// Builds the answer info with an error id and a message. The message goes through setMessage, so
// the truncation rules tested at the end of this file apply here too.
AnswerInfo info(std::int32_t id, const std::string& msg) {
    AnswerInfo i;
    i.errorId = id;
    i.setMessage(msg);
    return i;
}

// Compares every header field and the record, including hasRecord, so a null record and a
// zero-size record stay distinct. The info block is compared only for answers.
void expectSameFrame(const Frame& a, const Frame& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.functionId, b.functionId);
    EXPECT_EQ(a.requestId, b.requestId);
    EXPECT_EQ(a.last, b.last);
    EXPECT_EQ(a.hasRecord, b.hasRecord);
    EXPECT_EQ(a.sync, b.sync);
    EXPECT_EQ(a.record, b.record);
    if (a.kind == FrameKind::Answer) {
        EXPECT_EQ(a.info.errorId, b.info.errorId);
        EXPECT_EQ(a.info.message(), b.info.message());
    }
}

// The samples cover a 664-byte record, negative request numbers, a null record next to a zero-size
// non-null one, answers that are and are not last, an answer with a non-zero error id and message,
// a push, and a sync request with its answerTo.
std::vector<Frame> sampleFrames() {
    const std::string rec(664, '\x5a');
    std::vector<Frame> frames;
    frames.push_back(Frame::request(338202, 0, rec.data(), rec.size()));
    frames.push_back(Frame::request(338301, -1002, "abc", 3));
    frames.push_back(Frame::request(338301, -999999, nullptr, 0));  // plug-in range, no record
    frames.push_back(Frame::answer(338301, 9999, "xyz", 3, info(0, ""), false));
    frames.push_back(Frame::answer(338301, 9999, "xyz2", 4, info(0, ""), true));
    frames.push_back(Frame::answer(338301, 7, nullptr, 0, info(0, ""), true));  // empty query
    frames.push_back(Frame::answer(338011, 1, nullptr, 0, info(-17, "\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3"), true));
    // hasRecord must survive a round trip even though the length field is zero.
    frames.push_back(Frame::answer(338506, 3, "", 0, info(0, ""), true));  // zero-size record, not null
    frames.push_back(Frame::push(620001, "push-record", 11));
    Frame sync = Frame::request(338011, 5, "pw", 2);
    sync.sync = true;
    frames.push_back(sync);
    frames.push_back(Frame::answerTo(sync, "ok", 2, info(0, ""), true));
    return frames;
}

}  // namespace

// Each sample frame gets its own decoder, so one encoded frame must yield exactly one frame, then
// nothing, with no bytes left over. That shows the decoder consumes exactly the bytes the encoder
// wrote.
TEST(FrameCodec, RoundTripKeepsEveryField) {
    for (const Frame& f : sampleFrames()) {
        FrameDecoder d;
        ASSERT_TRUE(d.feed(encodeFrame(f)));
        auto got = d.next();
        ASSERT_TRUE(got.has_value());
        expectSameFrame(f, *got);
        EXPECT_FALSE(d.next().has_value());
        EXPECT_EQ(d.buffered(), 0u);
    }
}

// answerTo copies the function id, the request number and the sync mark from the request. A
// negative number such as -123456 comes back unchanged.
TEST(FrameCodec, AnswerToEchoesRequestNumberAndSyncMark) {
    Frame req = Frame::request(338202, -123456, "r", 1);
    req.sync = true;
    const Frame ans = Frame::answerTo(req, nullptr, 0, info(0, ""), true);
    EXPECT_EQ(ans.functionId, 338202u);
    EXPECT_EQ(ans.requestId, -123456);
    EXPECT_TRUE(ans.sync);
}

// The offsets trace the layout: magic at 0, version at 4, kind at 6, flags at 7, function id at 8,
// request number at 12, record length at 16 and reserved at 20. The error id sits at 24 and the
// message at 28. The record starts at 284, so the answer info block runs from 24 to 283.
TEST(FrameCodec, HeaderLayoutIsLittleEndianAtFixedOffsets) {
    const QByteArray bytes = encodeFrame(Frame::answer(0x01020304, -2, "ab", 2, info(5, "e"), false));
    ASSERT_EQ(std::size_t(bytes.size()), kHeaderSize + kAnswerInfoSize + 2);
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    EXPECT_EQ(getU32(p), kFrameMagic);
    EXPECT_EQ(getU16(p + 4), kProtocolVersion);
    EXPECT_EQ(p[6], 2);
    EXPECT_EQ(p[7], FlagHasRecord);  // not last
    EXPECT_EQ(getU32(p + 8), 0x01020304u);
    // -2 is stored as its 32-bit two's complement.
    EXPECT_EQ(getU32(p + 12), 0xFFFFFFFEu);
    EXPECT_EQ(getU32(p + 16), 2u);
    EXPECT_EQ(getU32(p + 20), 0u);
    EXPECT_EQ(getU32(p + 24), 5u);  // ErrorID
    EXPECT_EQ(p[28], 'e');          // ErrorMsg
    EXPECT_EQ(p[284], 'a');         // record
}

// The push is encoded with last cleared, yet it decodes as last: only answers carry a real last
// flag.
TEST(FrameCodec, RequestsAndPushesAreAlwaysLast) {
    Frame f = Frame::push(1, "x", 1);
    f.last = false;
    FrameDecoder d;
    d.feed(encodeFrame(f));
    EXPECT_TRUE(d.next()->last);
}

// One decoder is fed one byte at a time and drained after every byte, and it must rebuild the same
// sequence. A second decoder gets the whole stream in one feed and must return every frame from
// it.
TEST(FrameCodec, ByteByByteAndManyFramesPerChunk) {
    QByteArray stream;
    const auto frames = sampleFrames();
    for (const Frame& f : frames) encodeFrame(f, stream);
    FrameDecoder one;
    std::vector<Frame> got;
    for (char c : stream) {
        ASSERT_TRUE(one.feed(&c, 1));
        while (auto f = one.next()) got.push_back(std::move(*f));
    }
    ASSERT_EQ(got.size(), frames.size());
    for (std::size_t i = 0; i < got.size(); ++i) expectSameFrame(frames[i], got[i]);

    FrameDecoder all;
    ASSERT_TRUE(all.feed(stream));
    std::size_t n = 0;
    while (all.next()) ++n;
    EXPECT_EQ(n, frames.size());
}

TEST(FrameCodec, TruncatedInputWaitsWithoutProducingAFrame) {
    const QByteArray bytes = encodeFrame(Frame::answer(1, 2, "record", 6, info(0, ""), true));
    // The cuts are one byte, one short of the header, exactly the header, and one short of the
    // whole frame. None of them may produce a frame or a failure, and the bytes stay buffered
    // until the rest arrives.
    for (qsizetype cut : {qsizetype(1), qsizetype(kHeaderSize - 1), qsizetype(kHeaderSize), bytes.size() - 1}) {
        FrameDecoder d;
        ASSERT_TRUE(d.feed(bytes.left(cut)));
        EXPECT_FALSE(d.next().has_value()) << cut;
        EXPECT_FALSE(d.failed());
        EXPECT_EQ(d.buffered(), std::size_t(cut));
        ASSERT_TRUE(d.feed(bytes.mid(cut)));
        EXPECT_TRUE(d.next().has_value()) << cut;
    }
}

// With a limit of 4096, a header that announces 4097 record bytes fails the stream on the header
// alone and drops the buffer. 0xFFFFFFFF is refused under the default limit. A record of exactly
// 4096 bytes passes, so the limit is inclusive.
TEST(FrameCodec, OversizedRecordIsRefusedFromTheHeaderAlone) {
    FrameDecoder d(4096);
    QByteArray header = encodeFrame(Frame::push(1, "x", 1)).left(qsizetype(kHeaderSize));
    // Offset 16 is the record length field.
    putU32(reinterpret_cast<unsigned char*>(header.data()) + 16, 4097);
    EXPECT_FALSE(d.feed(header));  // refused before any body byte arrives
    EXPECT_TRUE(d.failed());
    EXPECT_NE(d.error().find("limit"), std::string::npos);
    EXPECT_EQ(d.buffered(), 0u);

    FrameDecoder huge;
    putU32(reinterpret_cast<unsigned char*>(header.data()) + 16, 0xFFFFFFFFu);
    EXPECT_FALSE(huge.feed(header));

    FrameDecoder atLimit(4096);
    const std::string rec(4096, 'r');
    EXPECT_TRUE(atLimit.feed(encodeFrame(Frame::push(1, rec.data(), rec.size()))));
    EXPECT_TRUE(atLimit.next().has_value());
}

// Each case overwrites one header field of an otherwise valid push. Width 4 uses putU32, width 2
// uses putU16, and width 1 stores a byte.
TEST(FrameCodec, MalformedHeadersFailTheStream) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
        int width;
    };
    const Case cases[] = {
        {"magic", 0, 0x12345678, 4},
        {"version", 4, 2, 2},
        {"kind zero", 6, 0, 1},
        {"kind four", 6, 4, 1},
        {"unknown flag", 7, 0x80 | FlagLast | FlagHasRecord, 1},
        {"null record with length", 7, FlagLast, 1},
        {"reserved", 20, 1, 4},
    };
    for (const Case& c : cases) {
        QByteArray bytes = encodeFrame(Frame::push(9, "abc", 3));
        auto* p = reinterpret_cast<unsigned char*>(bytes.data()) + c.offset;
        if (c.width == 4) putU32(p, c.value);
        else if (c.width == 2) putU16(p, std::uint16_t(c.value));
        else *p = std::uint8_t(c.value);
        FrameDecoder d;
        d.feed(bytes);
        EXPECT_FALSE(d.next().has_value()) << c.name;
        EXPECT_TRUE(d.failed()) << c.name;
        EXPECT_FALSE(d.feed("more", 4)) << c.name;  // sticky
    }
}

// The 40 trailing bytes are longer than a header, so the decoder reads them as a broken header.
// The frame already complete before them is still delivered, and nothing after that.
TEST(FrameCodec, GoodFrameBeforeGarbageIsStillDelivered) {
    QByteArray bytes = encodeFrame(Frame::push(9, "abc", 3));
    bytes.append(QByteArray(40, '\x7f'));
    FrameDecoder d;
    d.feed(bytes);
    auto f = d.next();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->record, QByteArray("abc"));
    EXPECT_TRUE(d.failed());
    EXPECT_FALSE(d.next().has_value());
}

// The fixed seed makes every run repeat the same rounds. Each round overwrites one to four random
// bytes and feeds the result in chunks of 1 to 50 bytes, stopping at the first refused feed.
TEST(FrameCodec, RandomGarbageNeverCrashesOrOverAllocates) {
    std::mt19937 rng(42);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = encodeFrame(Frame::answer(rng(), int(rng()), "payload", 7, info(1, "m"), rng() & 1));
        const int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; ++i) bytes[qsizetype(rng() % bytes.size())] = char(rng());
        FrameDecoder d(1024);
        std::size_t pos = 0;
        while (pos < std::size_t(bytes.size())) {
            const std::size_t n = std::min<std::size_t>(1 + rng() % 50, std::size_t(bytes.size()) - pos);
            if (!d.feed(bytes.constData() + pos, n)) break;
            pos += n;
            while (auto f = d.next()) EXPECT_LE(f->record.size(), 1024);
        }
        // The decoder never buffers more than it has been fed.
        EXPECT_LE(d.buffered(), std::size_t(bytes.size()));
    }
}

// 300 bytes are cut to kErrorMsgSize - 1, which keeps room for the terminator. With 254 bytes
// followed by a two-byte character whose second byte would land at position 256, the whole
// character is dropped rather than half kept.
TEST(FrameCodec, AnswerMessageNeverSplitsAGbkCharacterOrLosesItsTerminator) {
    AnswerInfo i;
    std::string longText(300, 'a');
    i.setMessage(longText);
    EXPECT_EQ(i.message().size(), kErrorMsgSize - 1);
    std::string gbk(254, 'a');
    gbk += "\xc3\xdc";  // one two-byte character crossing the 255-byte limit
    i.setMessage(gbk);
    EXPECT_EQ(i.message(), std::string(254, 'a'));
}
