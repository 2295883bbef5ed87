// Login-server wire: the request scrambling, the frame, the bounded inflate.
#include <gtest/gtest.h>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "sitewire/LoginSvrAnswer.h"
#include "sitewire/LoginSvrWire.h"

using namespace pravex;
using namespace pravex::sites;

namespace {

// Builds the 11-byte header: the first 7 bytes of `tag`, then `mark` and `length` as two bytes
// each, low byte first. Mark 1860 (0x0744) is written as 0x44, 0x07.
QByteArray header(const char* tag, std::uint16_t mark, std::uint16_t length) {
    QByteArray h(tag, 7);
    h.append(char(mark & 0xFF)).append(char(mark >> 8));
    h.append(char(length & 0xFF)).append(char(length >> 8));
    return h;
}

}  // namespace

TEST(LoginSvrScrambler, RequestTextVectorsAndRoundTrip) {
    const TextScrambler s(ScramblerSettings::defaults().text);
    const struct {
        QByteArray plain;
        const char* letters;
    } rows[] = {
        {"A", "BH"},
        {"KEY|8001|******|1.0.0.1|S|2", "BRCGEEHBHZJRBHIXCZBNDSDFHKIWCEEYBZIDBFDOFJBEISIHHKJBFN"},
        {toGbk(QStringLiteral("中")), "HACQ"},
        {"2#x", "DEIBAF"},
    };
    // Each row is checked in both directions. In every row there are twice as many letters as
    // plain bytes: the one byte "A" gives two letters, and the two GBK bytes of one character give
    // four.
    for (const auto& r : rows) {
        EXPECT_EQ(s.encodeBytes(r.plain), QByteArray(r.letters)) << r.letters;
        EXPECT_EQ(s.decodeBytes(QByteArray(r.letters)), r.plain) << r.letters;
    }
    // All 256 byte values, zero and the high ones included, must survive an encode followed by a
    // decode.
    QByteArray every;
    for (int b = 0; b < 256; ++b) every.append(char(b));
    EXPECT_EQ(s.decodeBytes(s.encodeBytes(every)), every);
}

TEST(LoginSvrRequest, SixFieldsWithMaskedPasswordAndTrimmedAccount) {
    // The account arrives padded with spaces and must appear trimmed. The third field is six
    // asterisks and the last two are the fixed S and 2.
    const QByteArray text = buildLoginSvrRequestText(QStringLiteral("0123456789AB"), QStringLiteral(" 8001 "),
                                                     QStringLiteral("1.0.0.1"));
    EXPECT_EQ(text, QByteArray("0123456789AB|8001|******|1.0.0.1|S|2"));
    const auto parsed = parseLoginSvrRequestText(text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->commKey, QStringLiteral("0123456789AB"));
    EXPECT_EQ(parsed->account, QStringLiteral("8001"));
    EXPECT_EQ(parsed->clientVersion, QStringLiteral("1.0.0.1"));
    // Three fields are too few, so the parse yields nothing.
    EXPECT_FALSE(parseLoginSvrRequestText("a|b|c"));
}

TEST(LoginSvrFrame, BuildsHeaderAndRefusesOversizedPayload) {
    const QByteArray f = buildLoginSvrFrame("abc");
    EXPECT_EQ(f, header(kLoginSvrTag, 1860, 3) + "abc");
    // A payload of exactly kLoginSvrMaxPayload bytes gives a frame of kLoginSvrMaxFrame bytes,
    // header included. One byte more gives an empty result instead of a frame.
    EXPECT_EQ(buildLoginSvrFrame(QByteArray(int(kLoginSvrMaxPayload), 'x')).size(), qsizetype(kLoginSvrMaxFrame));
    EXPECT_TRUE(buildLoginSvrFrame(QByteArray(int(kLoginSvrMaxPayload) + 1, 'x')).isEmpty());
}

// Each row is one parse. Incomplete input is NeedMore with no payload, and a bad tag or mark is
// reported by name. A declared length past the frame limit is TooLong even before those bytes
// arrive.
TEST(LoginSvrFrame, ParseStates) {
    const QByteArray good = buildLoginSvrFrame("payload");
    const struct {
        const char* name;
        QByteArray bytes;
        FrameState state;
        QByteArray payload;
    } rows[] = {
        {"complete", good, FrameState::Complete, "payload"},
        {"trailing bytes ignored", good + "more", FrameState::Complete, "payload"},
        {"empty payload", buildLoginSvrFrame(""), FrameState::Complete, ""},
        {"nothing yet", QByteArray(), FrameState::NeedMore, {}},
        {"part of the tag", good.left(3), FrameState::NeedMore, {}},
        {"header without length", good.left(10), FrameState::NeedMore, {}},
        {"payload cut short", good.left(good.size() - 1), FrameState::NeedMore, {}},
        {"length beyond what arrived", header(kLoginSvrTag, 1860, 500) + "abc", FrameState::NeedMore, {}},
        {"foreign tag", header("NOTOURS", 1860, 3) + "abc", FrameState::WrongTag, {}},
        {"foreign first byte", QByteArray("X"), FrameState::WrongTag, {}},
        {"wrong mark", header(kLoginSvrTag, 1861, 3) + "abc", FrameState::WrongMark, {}},
        {"length above the frame limit", header(kLoginSvrTag, 1860, 16374), FrameState::TooLong, {}},
    };
    for (const auto& r : rows) {
        const FrameView v = parseLoginSvrFrame(r.bytes);
        EXPECT_EQ(v.state, r.state) << r.name;
        EXPECT_EQ(v.payload, r.payload) << r.name;
    }
}

TEST(LoginSvrInflate, BoundedToTheTextArea) {
    // kLoginSvrTextArea - 1 bytes is the largest text that fits, because one byte of the area is
    // kept for the terminator.
    const QByteArray fits(int(kLoginSvrTextArea) - 1, 'A');
    EXPECT_EQ(inflateAnswer(compressAnswer(fits)), fits);
    EXPECT_FALSE(inflateAnswer(compressAnswer(fits + "A")));  // no room for the terminator
    // Oversized, foreign, empty and cut-off input all give an empty optional instead of partial
    // text.
    EXPECT_FALSE(inflateAnswer(compressAnswer(QByteArray(100000, 'A'))));
    EXPECT_FALSE(inflateAnswer("not zlib at all"));
    EXPECT_FALSE(inflateAnswer(QByteArray()));
    const QByteArray z = compressAnswer("ABCDEF");
    EXPECT_FALSE(inflateAnswer(z.left(z.size() - 2)));  // truncated stream
    // A terminator inside the data ends the text.
    EXPECT_EQ(inflateAnswer(compressAnswer(QByteArray("AB\0CD", 5))), QByteArray("AB"));
}

TEST(LoginSvrPayload, AnswerTextRoundTripsThroughScramblerAndZlib) {
    // One default-constructed scrambler both encodes and decodes. The text, with its '#'
    // separators and Chinese characters, must come back unchanged through scrambling and zlib.
    const TextScrambler s;
    const QString text = QStringLiteral("FALSE#客户端版本过低#0");
    EXPECT_EQ(decodeAnswerPayload(encodeAnswerPayload(text, s), s), text);
}
