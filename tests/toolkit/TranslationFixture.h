/*
 * Gives each test that derives from this fixture an active English translator built from a small
 * Chinese-to-English dictionary, then swaps in a default-constructed translator when the test
 * ends. SetUp parses the pack, installs the translator and checks that it is active, stopping the
 * test at either failed check. TearDown still runs after a failed SetUp, so no test that follows
 * sees the English translator by accident.
 */
#pragma once
// Installs an English translator with a small dictionary for one test and
// puts the Chinese (inactive) translator back afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "i18n/LanguagePack.h"
#include "i18n/Translation.h"

namespace pravex::test {

class EnglishDictionary : public ::testing::Test {
protected:
    void SetUp() override {
        // Each line after the [dictionary] header maps a term to its English text, separated by a
        // tab. Several terms also appear with a leading blank whose English text keeps that blank
        // (" 卖出" becomes " Sell"), so padded and unpadded forms both translate.
        const QByteArray pack =
            "[dictionary]\n"
            "买入\tBuy\n"
            " 卖出\t Sell\n"
            "卖出\tSell\n"
            "开仓\tOpen\n"
            " 平仓\t Close\n"
            "平仓\tClose\n"
            " 平今仓\t CloseToday\n"
            "平今仓\tCloseToday\n"
            "平今+平仓\tCloseToday+Close\n"
            "投机\tSpec\n"
            "套保\tHedge\n"
            "套利\tArbitrage\n"
            "郑州\tZCE\n"
            "大连\tDCE\n"
            "上海\tSHFE\n"
            "中金\tCFFEX\n"
            "能源\tINE\n"
            "广州\tGFEX\n"
            "原油\tCrude\n"
            "看涨\tCall\n"
            "看跌\tPut\n"
            "欧式\tEuropean\n"
            "美式\tAmerican\n"
            "放弃执行\tAbandon\n"
            "期权执行\tExercise\n"
            "虚值期权\tOTM option\n"
            "实值期权\tITM option\n"
            "虚值\tOTM\n"
            "平值\tATM\n"
            "未读\tUnread\n"
            "已读\tRead\n";
        auto parsed = i18n::LanguagePack::parse(pack);
        // A null result means the pack did not parse; the ASSERT stops SetUp before a null pack
        // reaches the translator.
        ASSERT_TRUE(parsed);
        i18n::Translator::install(std::make_shared<i18n::Translator>(i18n::kEnglish, parsed));
        ASSERT_TRUE(i18n::Translator::current().active());
    }
    // The default-constructed translator is the inactive one, so later tests see untranslated
    // Chinese text.
    void TearDown() override { i18n::Translator::install(std::make_shared<i18n::Translator>()); }
};

}  // namespace pravex::test
