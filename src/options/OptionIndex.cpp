/*
 * Turns contract records into OptionContract values and indexes them. Build keeps the options in
 * table order and fills lookups by code and by underlying, the series list in first-seen order,
 * each series' product, and one product entry per product. The query methods only read these
 * structures, so Build must run first; each Build clears and replaces all of them.
 */
#include "options/OptionIndex.h"

#include <QSet>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"

namespace pravex::options {

std::optional<OptionContract> OptionOf(const data::TContractRecord& r) {
    // Only records with ProductKind '2' become options.
    if (r.ProductKind != '2') return std::nullopt;
    OptionContract o;
    o.code = getField(r.ContractCode).trimmed();
    o.underlying = getField(r.UnderlyingCode).trimmed();
    // The product letters are taken from the trimmed underlying.
    o.product = TBusinessToolKit::GetProductLetters(o.underlying);
    o.exchange = getField(r.ExchType).trimmed();
    o.type = r.OptionType;
    o.strike = r.StrikePrice;
    // The emptiness test runs after trimming, so a blank code or underlying rejects the record.
    if (o.code.isEmpty() || o.underlying.isEmpty()) return std::nullopt;
    return o;
}

void OptionIndex::BuildFromTable(const std::vector<data::TContractRecord>& table) {
    std::vector<OptionContract> options;
    for (const data::TContractRecord& r : table)
        if (std::optional<OptionContract> o = OptionOf(r)) options.push_back(std::move(*o));
    Build(std::move(options));
}

void OptionIndex::Build(std::vector<OptionContract> options) {
    options_ = std::move(options);
    byUnderlying_.clear();
    byCode_.clear();
    series_.clear();
    seriesProduct_.clear();
    products_.clear();
    QSet<QString> products;
    for (int i = 0; i < int(options_.size()); ++i) {
        const OptionContract& o = options_[std::size_t(i)];
        // QHash::insert replaces the value, so with a duplicate code Find returns the later
        // option.
        byCode_.insert(o.code, i);
        auto it = byUnderlying_.find(o.underlying);
        if (it == byUnderlying_.end()) {
            it = byUnderlying_.insert(o.underlying, {});
            series_ << o.underlying;
            // A series' product is that of its first option.
            seriesProduct_.insert(o.underlying, o.product);
        }
        it->push_back(i);
        // A product's exchange comes from its first option; later options of that product add no
        // further entry.
        if (!products.contains(o.product)) {
            products.insert(o.product);
            products_.push_back({o.product, o.exchange});
        }
    }
}

QStringList OptionIndex::ProductsOf(const QString& exchange) const {
    QStringList out;
    for (const OptionProduct& p : products_)
        if (exchange.isEmpty() || p.exchange == exchange) out << p.product;
    return out;
}

QStringList OptionIndex::SeriesOf(const QString& product, OptionKind kind) const {
    QStringList out;
    for (const QString& s : series_) {
        if (!product.isEmpty() && seriesProduct_.value(s) != product) continue;
        // A series is listed once, as soon as any of its options fits the kind.
        for (int i : byUnderlying_.value(s)) {
            if (FitsKind(options_[std::size_t(i)].code, kind)) {
                out << s;
                break;
            }
        }
    }
    return out;
}

std::vector<const OptionContract*> OptionIndex::OptionsOf(const QString& underlying) const {
    std::vector<const OptionContract*> out;
    const auto it = byUnderlying_.constFind(underlying);
    if (it == byUnderlying_.cend()) return out;
    out.reserve(it->size());
    for (int i : *it) out.push_back(&options_[std::size_t(i)]);
    return out;
}

const OptionContract* OptionIndex::Find(const QString& code) const {
    const auto it = byCode_.constFind(code);
    // Unknown codes give null. The pointer refers into options_ and is only good until the next
    // Build.
    return it == byCode_.cend() ? nullptr : &options_[std::size_t(*it)];
}

}  // namespace pravex::options
