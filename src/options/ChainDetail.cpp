/*
 * Fills the side panel's two grids from one optional quote. The cell tables place each value one
 * column right of its label, and the text functions return the values in the same order. The
 * colour functions rebuild those texts and colour one value by its index. Without a quote every
 * text is "-", so every in-range value is yellow.
 */
#include "options/ChainDetail.h"

#include <cmath>

#include "quotes/QuoteText.h"

namespace pravex::options {

// Each entry gives a value cell's row and column. The entry order must match the order of
// UnderlyingDetailTexts.
const std::array<DetailCell, 7> kUnderlyingCells = {{
    {0, 1, "最新价"}, {1, 1, "涨跌"}, {2, 1, "涨跌幅"}, {3, 1, "结算价"},
    {0, 3, "持仓量"}, {1, 3, "成交量"}, {2, 3, "昨结算"},
}};

const std::array<DetailCell, 16> kOptionCells = {{
    {0, 1, "最新价"}, {1, 1, "涨跌"}, {2, 1, "涨跌幅"}, {3, 1, "成交量"},
    {4, 1, "成交额"}, {5, 1, "昨持仓"}, {6, 1, "昨收盘"}, {7, 1, "昨结算"},
    {0, 3, "今开盘"}, {1, 3, "最高价"}, {2, 3, "最低价"}, {3, 3, "涨停价"},
    {4, 3, "跌停价"}, {5, 3, "今持仓"}, {6, 3, "今收盘"}, {7, 3, "今结算"},
}};

namespace {
QString price(double v) { return quotes::QuotePriceText('2', false, v); }
QString change(const data::TQuoteRecord& q) {
    // The change is shown only when the previous settlement is at least 0.00001 in size, so a
    // quote without a previous settlement shows "-" rather than a change against 0.
    return std::fabs(q.PreSettlementPrice) >= 0.00001 ? quotes::FormatPrice3(q.PriceChange) : quotes::kDash;
}
QString percent(const data::TQuoteRecord& q) { return quotes::ChangePercentText(q.PreSettlementPrice, q.PriceChange); }

// Red above the previous settlement, lime below it, white within 0.00001 of it. For example, a
// value of 105.2 against a previous settlement of 105 gives d = 0.2, which is red.
quotes::FontColor againstPre(double v, const data::TQuoteRecord& q) {
    const double d = v - q.PreSettlementPrice;
    return std::fabs(d) < 0.00001 ? quotes::FontColor::White : d > 0 ? quotes::FontColor::Red : quotes::FontColor::Lime;
}

// Goes by the sign of PriceChange itself, not by its text, so change and change % always take the
// same colour.
quotes::FontColor bySign(const data::TQuoteRecord& q) {
    return q.PriceChange > 0 ? quotes::FontColor::Red : q.PriceChange < 0 ? quotes::FontColor::Lime : quotes::FontColor::White;
}

// A value shown as "-" is yellow; any other takes the cell's rule.
template <std::size_t N, class Rule>
quotes::FontColor detailColor(const std::array<QString, N>& texts, int index,
                              const std::optional<data::TQuoteRecord>& quote, Rule rule) {
    // An index outside the grid is styled before any text is looked at.
    if (index < 0 || index >= int(N)) return quotes::FontColor::Styled;
    // The "-" test comes before the rule. Without a quote every text is "-", so the rule never
    // dereferences an empty quote.
    if (texts[std::size_t(index)] == quotes::kDash) return quotes::FontColor::Yellow;
    return rule(*quote);
}
}  // namespace

std::array<QString, 7> UnderlyingDetailTexts(const std::optional<data::TQuoteRecord>& quote) {
    std::array<QString, 7> t;
    t.fill(quotes::kDash);
    if (!quote) return t;
    const data::TQuoteRecord& q = *quote;
    // The order must match kUnderlyingCells: index 0 last price, 3 settlement, 6 previous
    // settlement.
    t = {price(q.LastPrice), change(q), percent(q), price(q.SettlementPrice),
         quotes::VolumeText(q.OpenInterest), quotes::VolumeText(q.Volume), price(q.PreSettlementPrice)};
    return t;
}

std::array<QString, 16> OptionDetailTexts(const std::optional<data::TQuoteRecord>& quote) {
    std::array<QString, 16> t;
    t.fill(quotes::kDash);
    if (!quote) return t;
    const data::TQuoteRecord& q = *quote;
    // The order must match kOptionCells. For example, index 8 is the open price, which
    // OptionDetailColor colours against the previous settlement.
    t = {price(q.LastPrice),      change(q),          percent(q),
         quotes::VolumeText(q.Volume), price(q.Turnover), quotes::VolumeText(qint64(q.PreOpenInterest)),
         price(q.PreClosePrice),  price(q.PreSettlementPrice), price(q.OpenPrice),
         price(q.HighPrice),      price(q.LowPrice),  price(q.UpLimitPrice),
         price(q.DownLimitPrice), quotes::VolumeText(q.OpenInterest), price(q.ClosePrice),
         price(q.SettlementPrice)};
    return t;
}

quotes::FontColor OptionDetailColor(int index, const std::optional<data::TQuoteRecord>& quote) {
    // Indices not listed (volume, turnover, open interest, previous close and settlement, limits)
    // stay styled.
    return detailColor(OptionDetailTexts(quote), index, quote, [index](const data::TQuoteRecord& q) {
        switch (index) {
        case 0: return againstPre(q.LastPrice, q);
        case 1: case 2: return bySign(q);
        case 8: return againstPre(q.OpenPrice, q);
        case 9: return againstPre(q.HighPrice, q);
        case 10: return againstPre(q.LowPrice, q);
        case 14: return againstPre(q.ClosePrice, q);
        case 15: return againstPre(q.SettlementPrice, q);
        default: return quotes::FontColor::Styled;
        }
    });
}

quotes::FontColor UnderlyingDetailColor(int index, const std::optional<data::TQuoteRecord>& quote) {
    return detailColor(UnderlyingDetailTexts(quote), index, quote, [index](const data::TQuoteRecord& q) {
        switch (index) {
        case 0: return againstPre(q.LastPrice, q);
        case 1: case 2: return bySign(q);
        case 3: return againstPre(q.SettlementPrice, q);
        default: return quotes::FontColor::Styled;
        }
    });
}

}  // namespace pravex::options
