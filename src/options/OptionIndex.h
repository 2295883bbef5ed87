#pragma once
// The option contracts of the contract table, indexed by underlying, with the
// lists the chain's filters offer: the series (underlyings that have
// options, in table order) and the option products with their exchange.
//
// Series are kept in an exact-key set, so "c2601" is a series of its own
// even when "sc2601" came first. Built on the GUI thread when the contract
// query ends; read-only afterwards.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/StoreRecords.h"
#include "options/OptionCodes.h"

namespace pravex::options {

struct OptionContract {
    QString code;
    QString underlying;
    QString product;   // product letters of the underlying ("sc", "SR")
    QString exchange;  // "F1".."F6"
    char type = '1';   // '1' call, '2' put
    double strike = 0;
};

// The option of a contract record; nothing for other classes.
std::optional<OptionContract> OptionOf(const data::TContractRecord& record);

struct OptionProduct {
    QString product;
    QString exchange;
};

class OptionIndex {
public:
    // `options` in contract-table order.
    void Build(std::vector<OptionContract> options);
    void BuildFromTable(const std::vector<data::TContractRecord>& table);

    // Underlyings with options, each once, in order of their first option.
    const QStringList& Series() const { return series_; }
    const std::vector<OptionProduct>& Products() const { return products_; }
    QString ProductOfSeries(const QString& series) const { return seriesProduct_.value(series); }

    // Products of an exchange ("F1".."F6"); every product for an empty exchange.
    QStringList ProductsOf(const QString& exchange) const;
    // Series of a product (every product when empty) that have an option of the kind.
    QStringList SeriesOf(const QString& product, OptionKind kind) const;
    // The options of one underlying, exactly, in table order.
    std::vector<const OptionContract*> OptionsOf(const QString& underlying) const;
    const OptionContract* Find(const QString& code) const;
    int size() const { return int(options_.size()); }

private:
    std::vector<OptionContract> options_;
    QHash<QString, std::vector<int>> byUnderlying_;
    QHash<QString, int> byCode_;
    QStringList series_;
    QHash<QString, QString> seriesProduct_;
    std::vector<OptionProduct> products_;
};

}  // namespace pravex::options
