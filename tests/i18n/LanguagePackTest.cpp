/*
 * Tests LanguagePack parsing of tab-separated text in sections: lookups that prefer their own
 * section and then fall back to the others, and fields taken verbatim with escapes. Also covered
 * are first-entry-wins duplicates with line-numbered problem reports, kept texts that count as
 * covered without being translations, and picture paths limited to the folder named after the pack
 * file.
 */
#include <gtest/gtest.h>

#include "i18n/LanguagePack.h"
#include "support/TempHome.h"

using pravex::i18n::LanguagePack;

namespace {

// Forwards the optional problem list, which stays untouched when it is null.
std::shared_ptr<const LanguagePack> parse(const char* text, QStringList* problems = nullptr) {
    return LanguagePack::parse(QByteArray(text), problems);
}

QString s(const QString* p) { return p ? *p : QStringLiteral("<none>"); }

}  // namespace

TEST(LanguagePack, SectionsAndCrossTableFallback) {
    const auto pack = parse(
        "[messages]\n买入\tBuy\n委托\tOrder (msg)\n"
        "[errors]\n1001\tNo money\n委托\tOrder (err)\n"
        "[dictionary]\n委托\tOrder (dict)\n撤单\tCancelled\n");
    // Each kind prefers its own section, then finds the text elsewhere.
    EXPECT_EQ(s(pack->message(u"委托")), "Order (msg)");
    EXPECT_EQ(s(pack->error(u"委托")), "Order (err)");
    EXPECT_EQ(s(pack->dictionary(u"委托")), "Order (dict)");
    EXPECT_EQ(s(pack->message(u"撤单")), "Cancelled");
    EXPECT_EQ(s(pack->dictionary(u"1001")), "No money");
    // The error-number table holds only the [errors] section.
    EXPECT_EQ(pack->errorOnly(u"买入"), nullptr);
    EXPECT_EQ(s(pack->errorOnly(u"1001")), "No money");
    EXPECT_EQ(pack->message(u"卖出"), nullptr);
}

TEST(LanguagePack, FieldsAreVerbatimWithEscapes) {
    const auto pack = parse(
        "[dictionary]\n 平今仓\t Close today\n美  元\tUSD\n"
        "[messages]\n第一行\\n第二行\tLine 1\\nLine 2\n\\#号\tHash\n反\\\\斜\tBack\\\\slash\r\n");
    EXPECT_EQ(s(pack->dictionary(u" 平今仓")), " Close today");  // leading blanks are part of the text
    EXPECT_EQ(pack->dictionary(u"平今仓"), nullptr);
    EXPECT_EQ(s(pack->dictionary(u"美  元")), "USD");
    EXPECT_EQ(s(pack->message(u"第一行\n第二行")), "Line 1\nLine 2");
    EXPECT_EQ(s(pack->message(u"#号")), "Hash");
    EXPECT_EQ(s(pack->message(u"反\\斜")), "Back\\slash");  // CR of a CRLF line is not part of the text
}

TEST(LanguagePack, FirstEntryWinsAndProblemsAreReported) {
    QStringList problems;
    // Seven lines are faulty here: the entry before any section, the duplicate 买入, the empty
    // translation, the line without a tab, the non-numeric key in [strings], the duplicate 7 and
    // the unknown [bogus] section.
    const auto pack = parse(
        "孤立\tOrphan\n"
        "[messages]\n买入\tBuy\n买入\tPurchase\n无译文\t\n没有制表符\n"
        "[strings]\nabc\tX\n7\tSeven\n7\tSieben\n"
        "[bogus]\n",
        &problems);
    EXPECT_EQ(s(pack->message(u"买入")), "Buy");
    EXPECT_EQ(pack->message(u"无译文"), nullptr);  // an empty translation is no translation
    // Keys in [strings] are numbers and are looked up by integer.
    EXPECT_EQ(s(pack->string(7)), "Seven");
    EXPECT_EQ(pack->string(8), nullptr);
    ASSERT_EQ(problems.size(), 7) << problems.join("\n").toStdString();
    EXPECT_TRUE(problems[0].startsWith("line 1:"));
    EXPECT_TRUE(problems[1].startsWith("line 4: duplicate of line 3"));
}

TEST(LanguagePack, CoversTranslatedAndKeptTexts) {
    const auto pack = parse("[messages]\n买入\tBuy\n[keep]\n条件单.csv\n");
    EXPECT_TRUE(pack->covers(u"买入"));
    EXPECT_TRUE(pack->covers(u"条件单.csv"));
    EXPECT_FALSE(pack->covers(u"卖出"));
    EXPECT_EQ(pack->message(u"条件单.csv"), nullptr);  // kept texts are not translations
}

TEST(LanguagePack, PicturesComeOnlyFromThePictureFolder) {
    pravex::test::TempHome home;
    home.write("locales/ZEZAvo1033.tsv", "[messages]\n");
    home.write("locales/ZEZAvo1033/PRAVEXCLIENT_frmLogin_imgBG.jpg", "x");
    home.write("locales/secret.jpg", "x");
    const auto pack = LanguagePack::loadFile(home.file("locales/ZEZAvo1033.tsv"));
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->picturePath("PRAVEXCLIENT_frmLogin_imgBG"), home.file("locales/ZEZAvo1033/PRAVEXCLIENT_frmLogin_imgBG.jpg"));
    EXPECT_TRUE(pack->picturePath("PRAVEXCLIENT_frmLogin_imgX").isEmpty());
    // A name that reaches outside the picture folder gets no path, as does an empty name.
    EXPECT_TRUE(pack->picturePath("../secret").isEmpty());
    EXPECT_TRUE(pack->picturePath("").isEmpty());
    // A pack file that does not exist loads as nullptr.
    EXPECT_EQ(LanguagePack::loadFile(home.file("locales/none.tsv")), nullptr);
}
