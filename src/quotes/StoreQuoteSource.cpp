/*
 * Answers the quote boards' questions from the business data store. Codes are trimmed and
 * converted before lookup: Latin-1 for contracts and GBK for quotes. Combination quotes are
 * computed by the store from the two legs, and combination type texts come from the toolkit, then
 * are passed through the current translation.
 */
#include "quotes/StoreQuoteSource.h"

#include <cstring>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "i18n/Translation.h"

namespace pravex::quotes {

std::optional<data::TContractRecord> StoreQuoteSource::Contract(const QString& code) const {
    // Converts the code as Latin-1, matching the ASCII contract codes of the table.
    return store_.GetFutuContract(code.trimmed().toLatin1());
}

std::optional<data::TQuoteRecord> StoreQuoteSource::Quote(const QString& code) const {
    // Reading never subscribes: the quote page subscribes its visible rows itself.
    return store_.GetMarketDataInfo(toGbk(code.trimmed()), false);
}

std::optional<data::TQuoteRecord> StoreQuoteSource::CombQuoteFromLegs(const QString& combCode, double& last) const {
    data::TQuoteRecord q;
    // Starts from a zeroed record that carries only the combination code, which is then given to
    // CalArgHq.
    std::memset(&q, 0, sizeof q);
    setField(q.ArbitCode, combCode.trimmed());
    // The first leg is the last blank-separated word before "&", and the second leg is everything
    // after it; e.g. "SP c2409&c2501" checks "c2409" and "c2501".
    if (!store_.GetMarketDataInfo(toGbk(combCode.section(QLatin1Char('&'), 0, 0).section(QLatin1Char(' '), -1)), false) ||
        !store_.GetMarketDataInfo(toGbk(combCode.section(QLatin1Char('&'), 1)), false))
        return std::nullopt;
    // CalArgHq's return value is passed back to the caller as the last price.
    last = store_.CalArgHq(q, false);
    return q;
}

QString StoreQuoteSource::CombTypeText(const QString& combCode, const QString& exchange) const {
    QString text;
    // Non-F4 combinations take their kind from the code text alone; F4 needs the stored
    // combination record's ArbitType.
    if (exchange.trimmed() != QLatin1String("F4")) {
        text = TBusinessToolKit::GetArbitrageKind(combCode.trimmed());
    } else {
        const std::optional<data::TCombContractRecord> rec = store_.GetFutuArbitCode(toGbk(combCode.trimmed()));
        // An unknown F4 combination gives an empty text, with no translation attempted.
        if (!rec) return QString();
        text = TBusinessToolKit::OrderTypeText(QString(QLatin1Char(rec->ArbitType)));
    }
    return i18n::Translator::current().GetTransInfo(text);
}

}  // namespace pravex::quotes
