#pragma once
// A position as the position detail answer shows it: its history and today's
// lots, the lots registered in each combination apart from the free ones.
// Pure: the engine's books are passed in.
#include <QString>
#include <QVector>

#include "counter/Instruments.h"
#include "counter/OptionRecords.h"
#include "counter/Records.h"

namespace pravex::counter {

struct PositionPiece {
    bool today = false;
    int lots = 0;
    double holdAmount = 0;  // the piece's share of its part's holding amount
    QString arbitCode;      // the combination (leg1 "&" leg2) the lots are bound in; empty for free lots
    double margin = 0;      // at the holding price, before any combination preference
};

// The pieces of `p` (of contract `inst`): first the lots bound in each of the
// account's `combinations` naming it (history lots before today's), then the
// free history and today's lots, each at its part's holding price. Pieces
// without lots are left out.
QVector<PositionPiece> PositionPieces(const Position& p, const Instrument& inst, const QVector<CombinationHold>& combinations);

}  // namespace pravex::counter
