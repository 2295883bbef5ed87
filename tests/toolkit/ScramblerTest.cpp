// The two text scramblers: known vectors, round trips, settings, bad input.
#include <gtest/gtest.h>

#include "base/IniFile.h"
#include "base/TextScrambler.h"
#include "data/toolkit/ToolKit.h"
#include "support/TempHome.h"

using namespace pravex;

// Output is two letters per input byte. One digit gives 2 letters, four GBK bytes give 8, and
// empty stays empty. Each row must also decode back to its plain text.
TEST(TextScrambler, KnownVectorsWithDefaultKeys) {
    const TextScrambler s(ScramblerSettings::defaults().text);
    const struct {
        QString plain;
        const char* scrambled;
    } rows[] = {{QStringLiteral("7"), "DJ"},
                {QStringLiteral("1101"), "DDASJFEW"},
                {QStringLiteral("abc123"), "ABHNCHHOHFCG"},
                {QStringLiteral("密码"), "GHGCJRAL"},  // GBK bytes C3 DC C2 EB
                {QString(), ""}};
    for (const auto& r : rows) {
        EXPECT_EQ(s.encode(r.plain), QString::fromLatin1(r.scrambled)) << r.scrambled;
        EXPECT_EQ(s.decode(QString::fromLatin1(r.scrambled)), r.plain) << r.scrambled;
    }
    // TToolKit uses the installed (default) settings.
    EXPECT_EQ(TToolKit::ScrambleText(QStringLiteral("1101")), QStringLiteral("DDASJFEW"));
    EXPECT_EQ(TToolKit::UnscrambleText(QStringLiteral("DDASJFEW")), QStringLiteral("1101"));
}

TEST(TextScrambler, RoundTripsEveryByteAndIgnoresAnOddLetter) {
    const TextScrambler s(ScramblerSettings::defaults().text);
    QByteArray all;
    // All 256 byte values encode to letters A to Z and decode back exactly.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    const QByteArray letters = s.encodeBytes(all);
    for (char c : letters) EXPECT_TRUE(c >= 'A' && c <= 'Z');
    EXPECT_EQ(s.decodeBytes(letters), all);
    // A trailing unpaired letter is dropped on decode.
    EXPECT_EQ(s.decodeBytes(QByteArray("DJ") + 'Q'), QByteArray("7"));
}

TEST(TextScrambler, OtherKeysGiveOtherTextsAndStillRoundTrip) {
    // Non-default keys change the output and still round trip.
    const TextScrambler a(TextScramblerKeys{1, 2, 3});
    const TextScrambler d(ScramblerSettings::defaults().text);
    const QString plain = QStringLiteral("0101");
    EXPECT_NE(a.encode(plain), d.encode(plain));
    EXPECT_EQ(a.decode(a.encode(plain)), plain);
}

TEST(ScramblerSettings, IniOverridesOnlyWhatItNames) {
    test::TempHome home;
    // Seed, Multiplier, SeedFiller and Addend are named. 70000 is outside 16-bit range, so the
    // default addend stays. The seeded offset is not named, so it also keeps its default.
    home.write(QStringLiteral("Client.ini"),
               "[Scrambler]\r\nSeed=1\r\nMultiplier=2\r\nSeedFiller=***\r\nAddend=70000\r\n");
    const IniFile ini(home.file(QStringLiteral("Client.ini")));
    const ScramblerSettings s = ScramblerSettings::fromIni(ini);
    const ScramblerSettings d = ScramblerSettings::defaults();
    EXPECT_EQ(s.text.seed, 1);
    EXPECT_EQ(s.text.multiplier, 2);
    EXPECT_EQ(s.text.addend, d.text.addend);  // out of 16-bit range: default kept
    EXPECT_EQ(s.seeded.offset, d.seeded.offset);
    EXPECT_EQ(s.seeded.filler, QByteArray("***"));

    // install changes the settings later TToolKit calls use. The defaults are put back so other
    // tests still see the known vectors.
    ScramblerSettings::install(s);
    EXPECT_EQ(TToolKit::ScrambleText(QStringLiteral("7")), TextScrambler(s.text).encode(QStringLiteral("7")));
    ScramblerSettings::install(d);
    EXPECT_EQ(TToolKit::ScrambleText(QStringLiteral("7")), QStringLiteral("DJ"));
}

TEST(SeedScrambler, KnownVectorsAndRoundTrips) {
    const SeedScrambler s(ScramblerSettings::defaults().seeded);
    // The output is the six-digit start followed by three digits per GBK byte. pass123 has 7
    // bytes, giving 6+21 = 27 digits. Empty text gives only the start.
    EXPECT_EQ(s.encode(QStringLiteral("pass123"), 123456u), QStringLiteral("123456146245200046008134005"));
    EXPECT_EQ(s.encode(QString(), 100000u), QStringLiteral("100000"));
    EXPECT_EQ(s.encode(QStringLiteral("密码"), 999998u), QStringLiteral("999998129122186094"));
    EXPECT_EQ(s.decode(QStringLiteral("123456146245200046008134005")), QStringLiteral("pass123"));
    EXPECT_EQ(s.decode(QStringLiteral("999998129122186094")), QStringLiteral("密码"));
    EXPECT_EQ(s.decode(QStringLiteral("100000")), QString());

    // SeedScramble picks its own random start on each call. The 50 runs check its range, whole
    // triples and the round trip.
    for (int i = 0; i < 50; ++i) {
        const QString scrambled = TToolKit::SeedScramble(QStringLiteral("Secret#1"));
        ASSERT_EQ((scrambled.size() - 6) % 3, 0);
        const int start = scrambled.left(6).toInt();
        EXPECT_GE(start, 100000);
        EXPECT_LE(start, 999998);
        EXPECT_EQ(TToolKit::SeedUnscramble(scrambled), QStringLiteral("Secret#1"));
    }
}

// Too few digits, a start that is not a number, a triple that is not a number, or a triple above
// 255 each give the 27-character filler. A tail that is not made of whole triples gives an empty
// string instead.
TEST(SeedScrambler, BadInputGivesFillerOrEmpty) {
    const SeedScramblerKeys keys = ScramblerSettings::defaults().seeded;
    const SeedScrambler s(keys);
    const QString filler = QString::fromLatin1(keys.filler);
    ASSERT_EQ(filler.size(), 27);
    EXPECT_EQ(s.decode(QStringLiteral("12345")), filler);        // too short
    EXPECT_EQ(s.decode(QStringLiteral("12a456001")), filler);    // start not a number
    EXPECT_EQ(s.decode(QStringLiteral("12345600")), QString());  // not whole triples
    EXPECT_EQ(s.decode(QStringLiteral("1234560x1")), filler);    // triple not a number
    EXPECT_EQ(s.decode(QStringLiteral("123456999")), filler);    // triple beyond a byte
    // A start value of the wrong size is replaced by a random one.
    const QString text = s.encode(QStringLiteral("a"), 42u);
    // With the replaced start, the text is still 6+3 = 9 characters, and it decodes to "a".
    EXPECT_EQ(text.size(), 9);
    EXPECT_EQ(s.decode(text), QStringLiteral("a"));
}
