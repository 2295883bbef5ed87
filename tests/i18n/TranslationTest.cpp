/*
 * Tests Translator lookups against the small test pack. Most tests build an English Translator
 * over smallPack and compare results case by case. The bill-text test uses its own pack that has
 * only a dictionary. The last test installs a process-wide Translator and reads it through the
 * free pravex functions from four threads. It then installs a default Translator, which must
 * translate nothing.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <thread>
#include <vector>

#include "TestPacks.h"
#include "i18n/Translation.h"

using namespace pravex::i18n;
using pravex::test::english;
using pravex::test::smallPack;

namespace {

// preferred is the fallback the caller passes; expected is what GetTransInfo must return for that
// text and kind.
struct KindCase {
    const char* name;
    QString text;
    char kind;
    QString preferred;
    QString expected;
};

}  // namespace

TEST(Translation, LookupKinds) {
    const Translator t = english();
    // A text missing from the pack comes back unchanged unless a preferred text is given. Kind '9'
    // is looked up in the errors table like kTransErr. A message lookup also finds an entry that
    // is only in [dictionary].
    const KindCase cases[] = {
        {"message", "买入", kTransMsg, "", "Buy"},
        {"message missing", "卖出", kTransMsg, "", "卖出"},
        {"message missing, preferred", "卖出", kTransMsg, "Sell?", "Sell?"},
        {"empty text, preferred", "", kTransMsg, "备用", "备用"},
        {"dictionary", "全部成交", kTransDict, "", "Filled"},
        {"dictionary leading blank", " 平今仓", kTransDict, "", " Close today"},
        {"dictionary missing", "部分成交", kTransDict, "", "部分成交"},
        {"error", "资金不足", kTransErr, "", "Not enough money"},
        {"any other kind is an error", "资金不足", '9', "", "Not enough money"},
        {"error missing, preferred", "无此错误", kTransErr, "counter text", "counter text"},
        {"message found in another table", "全部成交", kTransMsg, "", "Filled"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.GetTransInfo(c.text, c.kind, c.preferred), c.expected) << c.name;
}

TEST(Translation, InactiveReturnsFallbackForEveryOperation) {
    // The translator must be inactive both when the language is Chinese with a pack and when the
    // language is English without one. In both cases every operation returns its input or its
    // fallback.
    const Translator chinese(kChinese, smallPack());  // a pack, but Chinese is the language
    const Translator noPack(kEnglish, nullptr);
    for (const Translator* t : {&chinese, &noPack}) {
        EXPECT_FALSE(t->active());
        for (char kind : {'0', '1', '2', '3'}) {
            EXPECT_EQ(t->GetTransInfo("买入", kind), "买入");
            // Even a known error number with a counter message gets that message back untouched
            // while inactive.
            EXPECT_EQ(t->GetTransInfo("330007", kind, "可用资金不足[可用资金]"), "可用资金不足[可用资金]");
        }
        EXPECT_EQ(t->find(u"买入", kTransMsg), nullptr);
        EXPECT_EQ(t->GetTransErrDetail("e", kTransErrNo, "[资金不足]"), "[资金不足]");
        EXPECT_EQ(t->GetTransByKey("PravexClient.frmMain.mniLanguages.Caption", "语言"), "语言");
        EXPECT_EQ(t->TranslateBillText("买入 上海交易所"), "买入 上海交易所");
    }
}

TEST(Translation, CounterErrorWithZeroToThreeBracketedParts) {
    const Translator t = english();
    struct Case {
        const char* name;
        QString message;
        QString expected;
    } cases[] = {
        {"no brackets", "可用资金不足", "[330007][Insufficient funds]"},
        {"label only", "资金不足，相关参数见日志", "[330007][Insufficient funds][Parameters]"},
        {"one part", "资金不足[可用资金]", "[330007][Insufficient funds][Parameters][Available funds]"},
        {"two parts", "资金不足[可用资金][100.5]",
         "[330007][Insufficient funds][Parameters][Available funds][100.5]"},
        {"three parts, blanks trimmed", "资金不足[ 可用资金 ][100.5][IF2401]",
         "[330007][Insufficient funds][Parameters][Available funds][100.5][IF2401]"},
        {"fourth part ignored", "x[a][b][c][d]", "[330007][Insufficient funds][Parameters][a][b][c]"},
        {"empty first part", "x[][b]", "[330007][Insufficient funds][b]"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.GetTransInfo("330007", kTransErrNo, c.message), c.expected) << c.name;
}

TEST(Translation, UnknownErrorNumberKeepsCounterText) {
    const Translator t = english();
    // For an unknown number the counter message comes back unchanged, and when that message is
    // empty the number itself comes back.
    EXPECT_EQ(t.GetTransInfo("999999", kTransErrNo, "未知错误[参数]"), "未知错误[参数]");
    EXPECT_EQ(t.GetTransInfo("999999", kTransErrNo, ""), "999999");
    // A message text is no error number.
    EXPECT_EQ(t.GetTransInfo("买入", kTransErrNo, "counter"), "counter");
}

TEST(Translation, ErrorDetailTranslatesFirstBracketedPart) {
    const Translator t = english();
    // Only the first bracketed part is looked up as an error. When it is found, the detail becomes
    // that part followed by its translation in brackets, and [x] is dropped.
    EXPECT_EQ(t.GetTransErrDetail("报单失败", kTransErrNo, "[资金不足][x]"), "[资金不足][Not enough money]");
    // An unknown first part, a detail with no brackets, or a kind other than kTransErrNo leaves
    // the detail unchanged. An empty detail returns the text.
    EXPECT_EQ(t.GetTransErrDetail("报单失败", kTransErrNo, "[未知]"), "[未知]");
    EXPECT_EQ(t.GetTransErrDetail("报单失败", kTransErrNo, "无括号"), "无括号");
    EXPECT_EQ(t.GetTransErrDetail("报单失败", kTransErrNo, ""), "报单失败");
    EXPECT_EQ(t.GetTransErrDetail("报单失败", kTransMsg, "[资金不足]"), "[资金不足]");
}

TEST(Translation, FormKeyIgnoresCaseAndBlanks) {
    const Translator t = english();
    // The key is matched without regard to case and surrounding blanks, then resolved to a row id
    // whose [strings] entry gives the translation.
    EXPECT_EQ(t.GetTransByKey("PravexClient.frmMain.mniLanguages.Caption", "语言"), "Language");
    EXPECT_EQ(t.GetTransByKey("  PRAVEXCLIENT.FRMMAIN.MNILANGUAGES.CAPTION ", "语言"), "Language");
    EXPECT_EQ(t.GetTransByKey("pravexclient.frmmain.cbbBillType.ITEMS[0]", "日账单"), "Daily bill");
    // Row exists, but the pack has no string for its id: default.
    EXPECT_EQ(t.GetTransByKey("PravexClient.frmMain.mniEnglish.Caption", "English"), "English");
    EXPECT_EQ(t.GetTransByKey("PravexClient.frmMain.noSuch.Caption", "默认"), "默认");
}

TEST(Translation, ControlTextPrefersKeyRowThenMessage) {
    const Translator t = english();
    // A matching key row wins over a message lookup: 买入 becomes Language, not Buy. With no row the
    // text is looked up as a message, and with neither it stays as it is.
    EXPECT_EQ(t.translateControl("PravexClient.frmMain.mniLanguages.Caption", "买入"), "Language");
    EXPECT_EQ(t.translateControl("PravexClient.frmX.lblBuy.Caption", "买入"), "Buy");
    EXPECT_EQ(t.translateControl("PravexClient.frmX.lblSell.Caption", "卖出"), "卖出");
    // A row whose id has no string in the pack falls back to the text.
    EXPECT_EQ(t.translateControl("PravexClient.frmMain.mniEnglish.Caption", "买入"), "Buy");
}

TEST(Translation, BillTextReplacesEveryOccurrenceInOrder) {
    // Single 买 and 卖 also become Buy and Sell although this pack holds only 买入 and 卖出, so a term
    // in bill text and the pack key it reads need not match.
    const auto pack = LanguagePack::parse(
        "[dictionary]\n上海\tSHFE\n买入\tBuy\n卖出\tSell\n平仓\tClose\n美元\tUSD\n合计\t合计\n银行转存\tBank in\n");
    const Translator t(kEnglish, pack);
    // "上海交易" goes first, so "上海交易所" keeps its "所".
    EXPECT_EQ(t.TranslateBillText("上海交易所 买入 买 平仓 卖出 卖"), "SHFE所 Buy Buy Close Sell Sell");
    // A term whose translation equals its source stays; unknown terms stay.
    EXPECT_EQ(t.TranslateBillText("合计 投机"), "合计 投机");
    // "银行转存" with its two trailing blanks is replaced as one.
    EXPECT_EQ(t.TranslateBillText("银行转存  100"), "Bank in100");
    // A repeated term is replaced at each place it occurs, not only the first.
    EXPECT_EQ(t.TranslateBillText("美元 美元"), "USD USD");
}

TEST(Translation, SelectCaptionByLanguage) {
    struct Case {
        QString text;
        int language;
        QString expected;
    } cases[] = {
        {"宸澜期货#Halden Futures", kEnglish, "Halden Futures"},
        {"宸澜期货#Halden Futures", kChinese, "宸澜期货"},
        {"宸澜期货", kEnglish, "宸澜期货"},
        {"宸澜期货", kChinese, "宸澜期货"},
        {"宸澜期货#", kEnglish, "宸澜期货"},
        {"#Only English", kChinese, ""},
        {"a#b#c", kEnglish, "b"},
        {"", kEnglish, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectCaptionByLanguage(c.text, c.language), c.expected) << c.text.toStdString() << " " << c.language;
}

TEST(Translation, ProcessWideTranslatorIsSafeFromManyThreads) {
    Translator::install(std::make_shared<const Translator>(english()));
    std::vector<std::thread> threads;
    // The counter is atomic because all four threads increment it at once.
    std::atomic<int> wrong{0};
    for (int n = 0; n < 4; ++n) {
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 2000; ++i) {
                if (pravex::GetTransInfo("买入") != "Buy") ++wrong;
                if (pravex::GetTransInfo("全部成交", kTransDict) != "Filled") ++wrong;
                if (pravex::GetTransInfo("330007", kTransErrNo, "x") != "[330007][Insufficient funds]") ++wrong;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    // The one-argument form uses the installed translator's language, here English, so the part
    // after '#' is chosen.
    EXPECT_EQ(pravex::SelectCaptionByLanguage("中#En"), "En");
    // Puts back an inactive translator so the process-wide state from this test does not remain;
    // 买入 then comes back unchanged.
    Translator::install(std::make_shared<const Translator>());
    EXPECT_EQ(pravex::GetTransInfo("买入"), "买入");
}
