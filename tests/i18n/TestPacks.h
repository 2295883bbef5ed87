/*
 * Keeps a small language pack as raw UTF-8 bytes and adds helpers that parse it and wrap it in an
 * English Translator for the lookup tests. The pack has sections for messages, errors, dictionary
 * terms and numbered strings. Error 330007 is keyed by its number and [strings] entries by id;
 * every other entry is keyed by its text. Each call to smallPack parses the bytes again.
 */
#pragma once
// Small language packs built in memory for the lookup tests.
#include <QByteArray>
#include <memory>

#include "i18n/LanguagePack.h"
#include "i18n/Translation.h"

namespace pravex::test {

// In the dictionary, the " 平今仓" entry keeps its leading blank in both key and value.
inline const QByteArray kSmallPack = QByteArrayLiteral(
    "# test pack\n"
    "[messages]\n"
    "\xe4\xb9\xb0\xe5\x85\xa5\tBuy\n"                              // 买入
    "\xe7\x9b\xb8\xe5\x85\xb3\xe5\x8f\x82\xe6\x95\xb0\tParameters\n"  // 相关参数
    "\xe5\x8f\xaf\xe7\x94\xa8\xe8\xb5\x84\xe9\x87\x91\tAvailable funds\n"  // 可用资金
    "[errors]\n"
    "330007\tInsufficient funds\n"
    "\xe8\xb5\x84\xe9\x87\x91\xe4\xb8\x8d\xe8\xb6\xb3\tNot enough money\n"  // 资金不足
    "[dictionary]\n"
    "\xe5\x85\xa8\xe9\x83\xa8\xe6\x88\x90\xe4\xba\xa4\tFilled\n"  // 全部成交
    " \xe5\xb9\xb3\xe4\xbb\x8a\xe4\xbb\x93\t Close today\n"        // " 平今仓"
    "[strings]\n"
    "1\tLanguage\n"
    "12\tDaily bill\n"
    "16\tBid (caption row)\n"
    "17\tBid (edit label row)\n"
    "18\tAsk (edit label row)\n");

inline std::shared_ptr<const i18n::LanguagePack> smallPack() { return i18n::LanguagePack::parse(kSmallPack); }

inline i18n::Translator english(std::shared_ptr<const i18n::LanguagePack> pack = smallPack()) {
    return i18n::Translator(i18n::kEnglish, std::move(pack));
}

}  // namespace pravex::test
