/*
 * Splits a position using one shared budget of history and today's lots: each matching combination
 * draws its volume from it, history first, and the free lots are whatever remains.
 */
#include "counter/PositionPieces.h"

#include <algorithm>

namespace pravex::counter {

QVector<PositionPiece> PositionPieces(const Position& p, const Instrument& inst, const QVector<CombinationHold>& combinations) {
    QVector<PositionPiece> out;
    if (p.total() <= 0)
        return out;
    int left[2] = {p.history, p.today};
    auto take = [&](int lots, const QString& arbitCode) {
        for (int part : {0, 1}) {
            const int n = std::min(lots, left[part]);
            if (n <= 0)
                continue;
            const bool today = part == 1;
            PositionPiece piece;
            piece.today = today;
            piece.lots = n;
            // Only reached when this part has lots left, so the divisor is not zero; the part's
            // holding amount is spread evenly per lot.
            piece.holdAmount = (today ? p.holdAmountToday / p.today : p.holdAmountHistory / p.history) * n;
            piece.arbitCode = arbitCode;
            piece.margin = piece.holdAmount * inst.multiplier * inst.marginRate;
            out.push_back(piece);
            left[part] -= n;
            lots -= n;
        }
    };
    const char other = p.direction == dir::Buy ? dir::Sell : dir::Buy;
    for (const CombinationHold& h : combinations) {
        const CombinationRec& c = h.rec;
        // The position is the first leg when its direction equals firstBS and the second leg when
        // it is the opposite direction.
        const bool first = c.leg1 == p.code && c.firstBS == p.direction && c.hedge1 == p.hedge;
        const bool second = c.leg2 == p.code && c.firstBS == other && c.hedge2 == p.hedge;
        if (c.account == p.account && (first || second))
            take(c.volume, c.code());
    }
    // Example: history 3, today 2 and a combination of 4 give 3 bound history lots, 1 bound
    // today's lot, then 1 free today's lot.
    take(left[0] + left[1], QString());
    return out;
}

}  // namespace pravex::counter
