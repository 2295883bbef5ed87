/*
 * Translates between the order panel's item texts and their one-character codes, and builds the
 * offset list that depends on the exchange. Codes map back to untranslated dictionary texts, hedge
 * words map to codes, and a single typed key may be replaced by a quick-code table entry. The
 * functions keep no state of their own.
 */
#include "orders/EntrustChoices.h"

#include "i18n/Translation.h"

namespace pravex::orders {

bool HasCloseToday(const QString& exchange) {
    return exchange == QLatin1String("F3") || exchange == QLatin1String("F5");
}

// The flag is ignored outside F3/F5: "F1" gives only the open and close items, while "F3" with the
// flag gives all four.
QStringList OffsetItems(const QString& exchange, bool openDropTodayAndHis) {
    QStringList items{kOpenItem, kCloseItem};
    if (HasCloseToday(exchange)) {
        items << kCloseTodayItem;
        if (openDropTodayAndHis) items << kCloseTodayThenCloseItem;
    }
    return items;
}

// Only the first character of the trimmed text counts: " 4 平今仓" gives '4', and an empty text or
// one starting with 3 gives a null QChar.
QChar OffsetCode(const QString& item) {
    const QString t = item.trimmed();
    if (t.isEmpty()) return {};
    const QChar c = t[0];
    if (c == QLatin1Char('1') || c == QLatin1Char('2') || c == QLatin1Char('4') || c == QLatin1Char('5') ||
        c == QLatin1Char('6'))
        return c;
    return {};
}

// The whole text is searched and '1' is tested first, so a text holding both digits gives '1'.
QChar DirectionCode(const QString& item) {
    if (item.contains(QLatin1Char('1'))) return QLatin1Char('1');
    if (item.contains(QLatin1Char('2'))) return QLatin1Char('2');
    return {};
}

// TAS is matched anywhere in the code, in any case, and a blank code hides the box on every
// exchange.
bool ProtectPriceVisible(const QString& code, const QString& exchange) {
    return !code.trimmed().isEmpty() && HasCloseToday(exchange) && !code.toUpper().contains(QLatin1String("TAS"));
}

QString DirectionText(QChar code) {
    if (code == QLatin1Char('1')) return QStringLiteral("买入");
    if (code == QLatin1Char('2')) return QStringLiteral("卖出");
    return QString(code);
}

QString OffsetText(QChar code) {
    switch (code.unicode()) {
    case '1': return QStringLiteral("开仓");
    case '2': return QStringLiteral("平仓");
    case '4': return QStringLiteral("平今仓");
    case '5': return QStringLiteral("强平");
    case '6': return QStringLiteral("平今+平仓");
    default: return QString(code);
    }
}

QString HedgeText(QChar code) {
    switch (code.unicode()) {
    case '0': return QStringLiteral("投机");
    case '1': return QStringLiteral("套保");
    case '2': return QStringLiteral("套利");
    default: return QString(code);
    }
}

// The position in the word list is the code, and a word matching neither form comes back trimmed,
// so a code such as "0" passes through unchanged.
QString HedgeCodeOfWord(const QString& raw) {
    const QString word = raw.trimmed();
    const i18n::Translator& tr = i18n::Translator::current();
    const QString words[3] = {QStringLiteral("投机"), QStringLiteral("套保"), QStringLiteral("套利")};
    for (int i = 0; i < 3; ++i)
        if (word == words[i] || word == tr.GetTransInfo(words[i])) return QString::number(i);
    return word;
}

// When UseQuickCode is on, QuickMode is not consulted even if the QuickCode entry is empty, and
// only QuickMode hits ask for the caret at the end.
std::optional<QuickCodeHit> ApplyQuickCode(const QString& typed, const TradePreferences& prefs) {
    if (typed.size() != 1) return std::nullopt;
    const int index = QuickKeyIndex(typed[0]);
    if (index < 0) return std::nullopt;
    if (prefs.UseQuickCode) {
        const QString& entry = prefs.QuickCode[std::size_t(index)];
        if (!entry.isEmpty()) return QuickCodeHit{entry, false};
    } else if (prefs.UseQuickMode) {
        const QString& entry = prefs.QuickMode[std::size_t(index)];
        if (!entry.isEmpty()) return QuickCodeHit{entry, true};
    }
    return std::nullopt;
}

}  // namespace pravex::orders
