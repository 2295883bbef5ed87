// libFuzzer target: arbitrary bytes as each CSV and line file the programs
// read from outside: HistoryEntrust.csv, DefaultAmount.csv, PreEntrust.ini
// and the counter's replay CSV. The first byte picks the reader. Nothing may
// crash; what a reader accepts must be usable (finite prices, known counts).
#include <cmath>
#include <cstdlib>

#include "FuzzFile.h"
#include "counter/QuoteReplay.h"
#include "data/toolkit/BusinessToolKit.h"
#include "orders/EntrustHistory.h"
#include "orders/PriceLink.h"

using namespace pravex;

namespace {

void history(const QString& path) {
    orders::EntrustHistory h;
    h.setContracts({{QStringLiteral("rb2605"), QStringLiteral("螺纹钢2605"), 0},
                    {QStringLiteral("m2609"), QStringLiteral("豆粕2609"), 0}});
    const orders::HistoryLoadResult r = h.load(path);
    if (r.valid > r.read) std::abort();
    for (const auto& item : h.history())
        if (item.count < 0) std::abort();
    h.filterItems(QStringLiteral("rb"));
    h.count(QStringLiteral("m2609"));
    h.save(path + QStringLiteral(".out"));
}

void priceLinks(const QString& path) {
    orders::PriceLinkTable t;
    t.load(path);
    for (const auto& e : t.entries())
        if (!std::isfinite(e.offset)) std::abort();
    t.find(QStringLiteral("rb2605"));
}

void parkedOrders(const QString& path, const std::uint8_t* data, std::size_t size) {
    // The order number looked up is the input's first field, so matches happen.
    QByteArray id(reinterpret_cast<const char*>(data), qsizetype(size));
    id = id.left(id.indexOf(';') < 0 ? 8 : id.indexOf(';'));
    PreEntrustOrder o;
    TBusinessToolKit::ReadPreEntrust(path, QString::fromLatin1(id), o);
    TBusinessToolKit::RemovePreEntrust(path, QString::fromLatin1(id), QStringLiteral("1"));
}

void replay(const QString& path) {
    counter::QuoteReplay r;
    if (!r.load(path, nullptr)) return;
    for (int i = 0; i < 3; ++i)
        for (const auto& row : r.nextBatch())
            if (!std::isfinite(row.last) || !std::isfinite(row.bid) || !std::isfinite(row.ask) || row.last < 0)
                std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const int reader = data[0] % 4;
    ++data;
    --size;
    switch (reader) {
    case 0: history(fuzz::inputFile(data, size, "HistoryEntrust.csv")); break;
    case 1: priceLinks(fuzz::inputFile(data, size, "DefaultAmount.csv")); break;
    case 2: parkedOrders(fuzz::inputFile(data, size, "PreEntrust.ini"), data, size); break;
    default: replay(fuzz::inputFile(data, size, "replay.csv")); break;
    }
    return 0;
}
