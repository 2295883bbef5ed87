/*
 * Checks the scanner that pulls Chinese string literals out of C++ source, and the helpers built
 * on its results. The table cases fix which literals count and how comments, raw strings, char
 * literals, digit separators and include lines are skipped. They also fix that adjacent literals
 * are joined and that escapes are decoded. The later tests cover the line reported for a text,
 * missingTexts checked against a parsed pack, and a packLine entry read back through
 * LanguagePack::parse.
 */
#include <gtest/gtest.h>

#include "i18n/LanguagePack.h"
#include "i18n/SourceTextScanner.h"

using namespace pravex::i18n;

namespace {

// Keeps only the text of each hit, so the table cases compare plain string lists; the file name is
// fixed because no case here looks at it.
QStringList texts(const QString& code) {
    QStringList out;
    for (const auto& t : scanChineseLiterals(code, "f.cpp")) out << t.text;
    return out;
}

}  // namespace

TEST(SourceTextScanner, FindsChineseLiterals) {
    struct Case {
        const char* name;
        QString code;
        QStringList expected;
    } cases[] = {
        {"plain and prefixed", R"(a("买入"); b(u"卖出"); c(u8"撤单"); d(QStringLiteral("全部成交"));)",
         {"买入", "卖出", "撤单", "全部成交"}},
        {"ascii ignored", R"(f("abc"); g("买入");)", {"买入"}},
        {"full-width punctuation counts", R"(f("："); g(":");)", {"："}},
        {"comments ignored", "// \"买入\"\n/* \"卖出\" */ f(\"撤单\");", {"撤单"}},
        {"adjacent literals joined", "f(\"请选择\"\n  \"买卖方向！\");", {"请选择买卖方向！"}},
        {"separate literals stay separate", R"(f("买入", "卖出");)", {"买入", "卖出"}},
        {"escapes", R"(f("第一行\n\"第二\"\t行\\");)", {"第一行\n\"第二\"\t行\\"}},
        {"universal character names", R"(f("\u4e70\u5165");)", {"买入"}},
        {"leading blanks kept", R"(f(" 平今仓");)", {" 平今仓"}},
        {"raw string", "f(R\"x(买\"入)x\"); g(\"卖出\");", {"买\"入", "卖出"}},
        {"char literals and digit separators", "char q = '\"'; int n = 1'000; f(\"买入\"); char r = '\\'';",
         {"买入"}},
        {"include lines skipped", "#include \"买入.h\"\nf(\"卖出\");", {"卖出"}},
    };
    // The case name is streamed with the failure so a broken case can be told apart from the
    // others.
    for (const auto& c : cases) EXPECT_EQ(texts(c.code), c.expected) << c.name;
}

TEST(SourceTextScanner, ReportsLineOfFirstUse) {
    const auto found = scanChineseLiterals("int a;\n/*\n*/\nf(\"买入\");\n", "x/y.cpp");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(found[0].file, "x/y.cpp");
}

TEST(SourceTextScanner, MissingTextsListEachTextOnce) {
    // 买入 is translated under [messages] and 条件单.csv is listed under [keep], so the pack covers
    // both of these texts.
    const auto pack = LanguagePack::parse("[messages]\n买入\tBuy\n[keep]\n条件单.csv\n");
    const auto found = scanChineseLiterals(
        R"(f("买入"); f("卖出"); f("条件单.csv"); f("卖出"); f("本地#Local"); f("本地#"); f("撤单");)");
    const auto missing = missingTexts(found, *pack);
    // Of the seven literals, 买入 is translated, 条件单.csv is kept, 本地#Local has a part after '#', and
    // the second 卖出 repeats the first. That leaves 卖出, 本地# and 撤单, in order of first use.
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].text, "卖出");
    EXPECT_EQ(missing[1].text, "本地#");  // no English part
    EXPECT_EQ(missing[2].text, "撤单");
}

TEST(SourceTextScanner, PackLinesRoundTrip) {
    const QString tricky = "#第一\t行\n\\";
    // The source text has a leading '#', a tab, a newline and a backslash, and the translation has
    // a tab. After escaping, the line must keep exactly one tab, the separator.
    const QString line = packLine(tricky, "x\ty");
    EXPECT_EQ(line.count('\t'), 1);
    const auto pack = LanguagePack::parse(("[messages]\n" + line + "\n").toUtf8());
    // Parsing the line must give back both strings unchanged, which shows the escaping can be
    // undone.
    ASSERT_NE(pack->message(tricky), nullptr);
    EXPECT_EQ(*pack->message(tricky), "x\ty");
}
