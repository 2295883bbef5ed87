// Code-to-text dictionaries of TBusinessToolKit.
#include "data/toolkit/BusinessToolKit.h"

#include <optional>
#include <string_view>

#include "data/toolkit/DictText.h"

namespace pravex {

namespace {

// A code given as integer text ("1", " 2"); nothing when it is not a number.
std::optional<int> intCode(QStringView code) {
    bool ok = false;
    // toInt fails on empty, blank-only or non-numeric text and leaves ok false, so the caller gets
    // nullopt rather than 0; " 2" trims to "2" and gives 2.
    const int v = code.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Only the first character counts, so "8x" reads as '8'; an empty view gives '\0', which no table
// maps.
char16_t firstOf(QStringView s) { return s.isEmpty() ? u'\0' : s.front().unicode(); }

// The single character of a one-character code; '\0' for anything longer or empty.
char16_t onlyOf(QStringView s) { return s.size() == 1 ? s.front().unicode() : u'\0'; }

// One row of a reverse table: the display text and the code it maps back to.
struct Reverse {
    QString text;
    QString code;
};

// Tries the rows in order and returns the code of the first match. matchesTrimmed ignores blanks
// on both sides, so a table text " 卖出" also matches input "卖出". When no row matches, the original
// text comes back with its blanks.
QString reverseLookup(const QString& text, std::initializer_list<Reverse> table) {
    const QStringView value = QStringView(text).trimmed();
    for (const Reverse& r : table)
        if (dict::matchesTrimmed(value, r.text)) return r.code;
    return text;
}

// Shared by both EntrustStatusText overloads, by EntrustStatusCode and by the "2006" branch of
// CombEntrustStatusText. `found` is cleared only in the default case, which is how callers tell an
// unknown code apart; codes '0' and 'B' share one text.
QString orderStatus(char16_t c, bool& found) {
    found = true;
    switch (c) {
    case u'0': return QStringLiteral("未报");
    case u'1': return QStringLiteral("待报");
    case u'2': return QStringLiteral("已报");
    case u'3': return QStringLiteral("已报待撤");
    case u'4': return QStringLiteral("部成待撤");
    case u'5': return QStringLiteral("部撤");
    case u'6': return QStringLiteral("已撤");
    case u'7': return QStringLiteral("部成");
    case u'8': return QStringLiteral("已成");
    case u'9': return QStringLiteral("废单");
    case u'B': return QStringLiteral("未报");
    case u'C': return QStringLiteral("正报");
    case u'D': return QStringLiteral("撤废");
    case u'G': return QStringLiteral("单腿成交");
    case u'W': return QStringLiteral("待确认");
    default: found = false; return QString();
    }
}

// An empty optional compares unequal to every integer, so a non-numeric code falls through to the
// unknown text.
QString directionOf(std::optional<int> v) {
    if (v == 1) return QStringLiteral("买入");
    if (v == 2) return QStringLiteral(" 卖出");
    return QStringLiteral("未知");
}

// Codes 3 and 5 have no entry and get the unknown text, like any code that is not a number.
QString offsetOf(std::optional<int> v) {
    if (v == 1) return QStringLiteral("开仓");
    if (v == 2) return QStringLiteral(" 平仓");
    if (v == 4) return QStringLiteral(" 平今仓");
    if (v == 6) return QStringLiteral("平今+平仓");
    return QStringLiteral("未知");
}

// value_or(0) makes a missing or non-numeric code read as 0, so "x" gets the same text as "0",
// while "3" gives "-".
QString hedgeOf(std::optional<int> v) {
    switch (v.value_or(0)) {
    case 0: return QStringLiteral("投机");
    case 1: return QStringLiteral("套保");
    case 2: return QStringLiteral("套利");
    default: return QStringLiteral("-");
    }
}

// Only a single decimal digit converts. Any other char, a blank included, gives nullopt, which
// each dictionary treats like non-numeric text.
std::optional<int> charCode(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    return std::nullopt;
}

}  // namespace

// The text form trims and parses the whole string, so "01" means 1; the char form reads exactly
// one digit.
QString TBusinessToolKit::DirectionText(QStringView code) { return directionOf(intCode(code)); }
QString TBusinessToolKit::DirectionText(char code) { return directionOf(charCode(code)); }
QString TBusinessToolKit::DirectionCode(const QString& text) {
    return reverseLookup(text, {{QStringLiteral("买入"), QStringLiteral("1")},  //
                                {QStringLiteral(" 卖出"), QStringLiteral("2")}});
}

QString TBusinessToolKit::OffsetText(QStringView code) { return offsetOf(intCode(code)); }
QString TBusinessToolKit::OffsetText(char code) { return offsetOf(charCode(code)); }
// Reverse of OffsetText: the table rows must keep the same texts, leading blanks included, as
// offsetOf so that every shown text maps back.
QString TBusinessToolKit::OffsetCode(const QString& text) {
    return reverseLookup(text, {{QStringLiteral("开仓"), QStringLiteral("1")},
                                {QStringLiteral(" 平仓"), QStringLiteral("2")},
                                {QStringLiteral(" 平今仓"), QStringLiteral("4")},
                                {QStringLiteral("平今+平仓"), QStringLiteral("6")}});
}

QString TBusinessToolKit::HedgeText(QStringView code) { return hedgeOf(intCode(code)); }
QString TBusinessToolKit::HedgeText(char code) { return hedgeOf(charCode(code)); }
QString TBusinessToolKit::HedgeCode(const QString& text) {
    return reverseLookup(text, {{QStringLiteral("投机"), QStringLiteral("0")},
                                {QStringLiteral("套保"), QStringLiteral("1")},
                                {QStringLiteral("套利"), QStringLiteral("2")}});
}

// An unknown first character, or an empty status, returns the caller's `unchanged` value instead
// of an empty text.
QString TBusinessToolKit::EntrustStatusText(QStringView status, const QString& unchanged) {
    bool found = false;
    QString text = orderStatus(firstOf(status), found);
    return found ? text : unchanged;
}

QString TBusinessToolKit::EntrustStatusText(char status, const QString& unchanged) {
    bool found = false;
    // Going through uint8_t keeps a char above 0x7F from sign-extending into a large char16_t;
    // such values still reach the default case.
    QString text = orderStatus(char16_t(std::uint8_t(status)), found);
    return found ? text : unchanged;
}

QString TBusinessToolKit::EntrustStatusCode(const QString& text) {
    // The scan order decides ties: '0' and 'B' share a text, and 'B' is not in this list, so that
    // text always maps back to "0".
    static const char16_t kCodes[] = u"0123456789CDGW";
    const QStringView value = QStringView(text).trimmed();
    for (char16_t c : std::u16string_view(kCodes)) {
        bool found = false;
        const QString chinese = orderStatus(c, found);
        // Compares against the Chinese text and its translation with blanks ignored; the matching
        // code character is returned as a one-character string.
        if (found && dict::matchesTrimmed(value, chinese)) return QString(QChar(c));
    }
    return QStringLiteral("-");
}

QString TBusinessToolKit::CombEntrustStatusText(QStringView status, QStringView kind) {
    const char16_t c = firstOf(status);
    // The kind must equal "2006" exactly; a padded or longer kind falls through to the second
    // table.
    if (kind == u"2006") {
        bool found = false;
        QString text = orderStatus(c, found);
        // "B" belongs to the plain order table only.
        return found && c != u'B' ? text : QString();
    }
    // Every other kind, an empty one included, uses this table. Its codes differ from the
    // order-status table: e.g. '5' gives a different text here than in orderStatus.
    switch (c) {
    case u'1': return QStringLiteral("待撤");
    case u'2': return QStringLiteral("正撤");
    case u'3': return QStringLiteral("部撤");
    case u'4': return QStringLiteral("已撤");
    case u'5': return QStringLiteral("未报");
    case u'6': return QStringLiteral("待报");
    case u'7': return QStringLiteral("正报");
    case u'8': return QStringLiteral("待查");
    case u'9': return QStringLiteral("已查");
    case u'A': return QStringLiteral("已报");
    case u'B': return QStringLiteral("部成");
    case u'C': return QStringLiteral("已成");
    case u'D': return QStringLiteral("查错");
    case u'E': return QStringLiteral("撤废");
    case u'F': return QStringLiteral("废单");
    case u'G': return QStringLiteral("转帐");
    default: return QString();
    }
}

QString TBusinessToolKit::OrderTypeText(QStringView code) {
    // onlyOf takes exactly one character and does no trimming, so " 1" or "10" reach the default
    // and are shown as given.
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("基本定单");
    case u'1': return QStringLiteral("套利定单");
    case u'2': return QStringLiteral("组合定单");
    case u'3': return QStringLiteral("批量定单");
    case u'4': return QStringLiteral("期权执行申请定单");
    case u'5': return QStringLiteral("双边报价定单");
    case u'6': return QStringLiteral("互换订单");
    case u'7': return QStringLiteral("跨期套利");
    case u'8': return QStringLiteral("跨品种套利");
    case u'9': return QStringLiteral("期权垂直买权套利");
    case u'A': return QStringLiteral("期权垂直卖权套利");
    case u'B': return QStringLiteral("期权水平买权套利");
    case u'C': return QStringLiteral("期权水平卖权套利");
    case u'D': return QStringLiteral("期权跨式套利");
    case u'E': return QStringLiteral("期权宽跨式套利");
    case u'F': return QStringLiteral("期权转换CNV");
    case u'G': return QStringLiteral("期权三期跨期套利SPZ");
    case u'H': return QStringLiteral("期权期货保护PRT");
    case u'I': return QStringLiteral("期权对锁");
    case u'J': return QStringLiteral("期权日历价差");
    case u'K': return QStringLiteral("买入期货期权");
    case u'L': return QStringLiteral("卖出期货期权");
    case u'M': return QStringLiteral("期货对锁");
    default: return code.toString();
    }
}

QString TBusinessToolKit::ForceCloseReasonText(QStringView code, const QString& unchanged) {
    // Multi-character codes and unlisted single characters both return `unchanged`.
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("非强平");
    case u'1': return QStringLiteral("资金不足");
    case u'2': return QStringLiteral("客户超仓");
    case u'3': return QStringLiteral("会员超仓");
    case u'4': return QStringLiteral("持仓非整数");
    case u'5': return QStringLiteral("违规");
    case u'6': return QStringLiteral("其他");
    case u'7': return QStringLiteral("交易所强平");
    case u'8': return QStringLiteral("境外客户组超仓");
    default: return unchanged;
    }
}

QString TBusinessToolKit::ProductKindText(QStringView code, const QString& unchanged) {
    // Code "0" has no entry here and returns `unchanged`.
    switch (onlyOf(code)) {
    case u'1': return QStringLiteral("期货");
    case u'2': return QStringLiteral("期权");
    case u'3': return QStringLiteral("组合");
    case u'4': return QStringLiteral("即期");
    case u'5': return QStringLiteral("期转现");
    default: return unchanged;
    }
}

// The forward direction needs exactly one character. The reverse direction goes through
// reverseLookup, so unmatched text comes back as it was.
QString TBusinessToolKit::OptionTypeText(const QString& value, bool toText) {
    if (toText) {
        switch (onlyOf(value)) {
        case u'1': return QStringLiteral("看涨");
        case u'2': return QStringLiteral("看跌");
        case u'0': return QStringLiteral("非期权");
        default: return value;
        }
    }
    return reverseLookup(value, {{QStringLiteral("看涨"), QStringLiteral("1")},
                                 {QStringLiteral("看跌"), QStringLiteral("2")},
                                 {QStringLiteral("非期权"), QStringLiteral("0")}});
}

QString TBusinessToolKit::ExerciseStyleText(QStringView code) {
    // Anything but exactly "1" or "2" gives "-"; ExerciseStyleCode maps the two texts back.
    switch (onlyOf(code)) {
    case u'1': return QStringLiteral("欧式");
    case u'2': return QStringLiteral("美式");
    default: return QStringLiteral("-");
    }
}

QString TBusinessToolKit::ExerciseStyleCode(const QString& text) {
    return reverseLookup(text, {{QStringLiteral("欧式"), QStringLiteral("1")},  //
                                {QStringLiteral("美式"), QStringLiteral("2")}});
}

// The text is already passed through dict::translated, unlike most dictionaries here, so callers
// must not translate it again.
QString TBusinessToolKit::ExecFlagText(const QString& code) {
    switch (onlyOf(code)) {
    case u'0': return dict::translated(QStringLiteral("放弃执行"));
    case u'1': return dict::translated(QStringLiteral("期权执行"));
    default: return code;
    }
}

QString TBusinessToolKit::InTheMoneyText(const QString& code) {
    switch (onlyOf(code)) {
    case u'0': return dict::translated(QStringLiteral("虚值期权"));
    case u'1': return dict::translated(QStringLiteral("实值期权"));
    default: return code;
    }
}

// Compares only against the translated texts, which equal the Chinese texts when no translation
// exists; while a translation is active, passing the Chinese text gives 2.
int TBusinessToolKit::MoneynessIndex(QStringView text) {
    if (text == dict::translated(QStringLiteral("虚值"))) return 0;
    if (text == dict::translated(QStringLiteral("平值"))) return 1;
    return 2;
}

// flag chooses between two tables. An unknown value in either comes back as its decimal number,
// e.g. 5 gives "5".
QString TBusinessToolKit::OptionHedgeText(int value, bool flag) {
    if (flag) {
        switch (value) {
        case 0: return QStringLiteral("行权前期权对冲");
        case 1: return QStringLiteral("履约后期货对冲");
        case 2: return QStringLiteral("保留期权仓位");
        case 6: return QStringLiteral("行权后期货对冲");
        case 7: return QStringLiteral("期货对冲");
        default: return QString::number(value);
        }
    }
    switch (value) {
    case 0: return QStringLiteral("设置");
    case 1: return QStringLiteral("取消");
    default: return QString::number(value);
    }
}

QString TBusinessToolKit::CombActionText(int value) {
    switch (value) {
    case 0: return QStringLiteral("组合");
    case 1: return QStringLiteral("拆分");
    default: return QStringLiteral("未知");
    }
}

// Values 2 and 3 have no text and show as numbers, like any other unlisted value.
QString TBusinessToolKit::EntrustWayText(int value) {
    switch (value) {
    case 0: return QStringLiteral("普通委托");
    case 1: return QStringLiteral("预埋委托");
    case 4: return QStringLiteral("一键下单");
    default: return QString::number(value);
    }
}

QString TBusinessToolKit::BankTransferStatusText(QStringView code, const QString& unchanged) {
    // Multi-character codes and unlisted characters, such as '6', return `unchanged`.
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("未报");
    case u'1': return QStringLiteral("已报");
    case u'2': return QStringLiteral("成功");
    case u'3': return QStringLiteral("作废");
    case u'4': return QStringLiteral("待撤");
    case u'5': return QStringLiteral("撤销");
    case u'7': return QStringLiteral("待冲正");
    case u'8': return QStringLiteral("已冲正");
    case u'A': return QStringLiteral("待报");
    case u'P': return QStringLiteral("正报");
    case u'Q': return QStringLiteral("已确认");
    case u'X': return QStringLiteral("待确定");
    default: return unchanged;
    }
}

QString TBusinessToolKit::BankTransferKindText(QStringView code) {
    // Unlike BankTransferStatusText, there is no `unchanged` parameter: every unknown code gets
    // the fixed unknown text.
    switch (onlyOf(code)) {
    case u'1': return QStringLiteral("银行转存");
    case u'2': return QStringLiteral("银行转取");
    case u'3': return QStringLiteral("查证券余额");
    case u'4': return QStringLiteral("查银行余额");
    case u'5': return QStringLiteral("冲转账存");
    case u'6': return QStringLiteral("冲转账取");
    case u'7': return QStringLiteral("转账开户");
    case u'8': return QStringLiteral("转账销户");
    case u'F': return QStringLiteral("交易状态查询");
    case u'O': return QStringLiteral("680查询");
    case u'Z': return QStringLiteral("银行资金冻结");
    default: return QStringLiteral("未知");
    }
}

QString TBusinessToolKit::AppointStatusText(QStringView code) {
    // Only this dictionary trims before the length check, so " 1" counts as "1" here; the other
    // onlyOf dictionaries reject it.
    switch (onlyOf(code.trimmed())) {
    case u'0': return QStringLiteral("未确认");
    case u'1': return QStringLiteral("已确认");
    case u'2': return QStringLiteral("已取款");
    case u'3': return QStringLiteral("已作废");
    case u'4': return QStringLiteral("已处理");
    default: return QStringLiteral("未知状态");
    }
}

QString TBusinessToolKit::AppointFundWayText(QStringView code) {
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("现金支取");
    case u'1': return QStringLiteral("人工转出");
    case u'2': return QStringLiteral("支票支取");
    case u'3': return QStringLiteral("银行支取");
    case u'4': return QStringLiteral("电子入金");
    default: return QStringLiteral("未知状态");
    }
}

QString TBusinessToolKit::SettleExchangeText(QStringView code) {
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("结汇");
    case u'1': return QStringLiteral("售汇");
    default: return QStringLiteral("-");
    }
}

QString TBusinessToolKit::SwapReasonText(QStringView code) {
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("盈利换汇");
    case u'1': return QStringLiteral("亏损换汇");
    case u'2': return QStringLiteral("交割货款换汇");
    case u'3': return QStringLiteral("自主换汇");
    default: return QStringLiteral("-");
    }
}

QString TBusinessToolKit::SwapStatusText(QStringView code) {
    switch (onlyOf(code)) {
    case u'0': return QStringLiteral("未审核");
    case u'1': return QStringLiteral("已审核");
    case u'2': return QStringLiteral("已发送");
    case u'3': return QStringLiteral("已确认");
    case u'4': return QStringLiteral("已失败");
    case u'5': return QStringLiteral("已撤销");
    case u'6': return QStringLiteral("已提交");
    default: return QStringLiteral("-");
    }
}

// The two known texts are translated, but the fallback text is returned untranslated.
QString TBusinessToolKit::ReadFlagText(QStringView code) {
    switch (onlyOf(code)) {
    case u'0': return dict::translated(QStringLiteral("未读"));
    case u'1': return dict::translated(QStringLiteral("已读"));
    default: return QStringLiteral("未知");
    }
}

QString TBusinessToolKit::ExchangeText(const QString& value, bool flag) {
    // Built once; index i of kCodes pairs with index i of kNames, and both loops below rely on
    // that pairing.
    static const QString kCodes[] = {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"),
                                     QStringLiteral("F4"), QStringLiteral("F5"), QStringLiteral("F6")};
    static const QString kNames[] = {QStringLiteral("郑州"), QStringLiteral("大连"), QStringLiteral("上海"),
                                     QStringLiteral("中金"), QStringLiteral("能源"), QStringLiteral("广州")};
    if (flag) {
        // Exact comparison, so "f1" or " F1" is returned unchanged.
        for (int i = 0; i < 6; ++i)
            if (value == kCodes[i]) return dict::translated(kNames[i]);
        return value;
    }
    // F1 to F5 by their names in this order (so a Shanghai energy name gives
    // F3), then crude oil for F5 and Guangzhou for F6.
    for (int i = 0; i < 5; ++i)
        if (dict::containsTextOrTranslation(value, kNames[i])) return kCodes[i];
    // Checked only after all five names have failed, so a text that also contains one of them gets
    // that earlier code.
    if (dict::containsTextOrTranslation(value, QStringLiteral("原油"))) return kCodes[4];
    if (dict::containsTextOrTranslation(value, kNames[5])) return kCodes[5];
    return value;
}

// Stops at the first ASCII digit: "cu2405" gives "cu", a code with no digit is returned whole, and
// a code starting with a digit gives an empty string.
QString TBusinessToolKit::GetProductLetters(QStringView code) {
    qsizetype i = 0;
    while (i < code.size() && !(code[i] >= u'0' && code[i] <= u'9')) ++i;
    return code.left(i).toString();
}

// Example: "SP a2305&a2309" splits at the first '&' into "SP a2305" and "a2309". The first leg
// loses its prefix up to the first blank, both legs then give "a", and the result is "跨期".
QString TBusinessToolKit::GetArbitrageKind(const QString& combinationCode) {
    QStringView leg1 = QStringView(combinationCode);
    const qsizetype amp = leg1.indexOf(u'&');
    // Without '&' the second leg is empty, so its letters are empty and the result is "跨品种",
    // unless the first leg also has no letters before its first digit.
    QStringView leg2 = amp < 0 ? QStringView() : leg1.mid(amp + 1);
    if (amp >= 0) leg1 = leg1.left(amp);
    const qsizetype amp2 = leg2.indexOf(u'&');
    // Only the part up to a second '&' is kept for the second leg, so any legs after it are
    // ignored.
    if (amp2 >= 0) leg2 = leg2.left(amp2);
    const qsizetype blank = leg1.indexOf(u' ');
    // Only the first leg loses a prefix up to its first blank; a blank in the second leg stays and
    // becomes part of its letters.
    if (blank >= 0) leg1 = leg1.mid(blank + 1);
    return GetProductLetters(leg1) == GetProductLetters(leg2) ? QStringLiteral("跨期") : QStringLiteral("跨品种");
}

}  // namespace pravex
