#pragma once
// Settlement statements of the simulated counter: the account's day as the
// engine closed it, rendered as the text the terminal shows, prints and
// keeps, and cut into the answer pieces of the statement query.
#include "counter/Records.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstddef>

namespace pravex::counter {

struct StatementPosition {
    QString code, exchange;
    char direction = dir::Buy;
    char hedge = '0';
    int volume = 0;
    double holdPrice = 0;    // holding price before the mark
    double settle = 0;       // settlement price of the day
    double profit = 0;       // marked to settlement
    double margin = 0;       // at the settlement price
};

struct DayStatement {
    QString account, clientName;
    int tradeDate = 0;
    double preBalance = 0, deposit = 0, withdraw = 0, closeProfit = 0, commission = 0;
    double positionProfit = 0, margin = 0;
    QVector<Trade> trades;
    QVector<StatementPosition> positions;

    double closingBalance() const { return preBalance + deposit - withdraw + closeProfit + positionProfit - commission; }
};

// Text of one day, lines separated by "\r\n".
QString renderDailyStatement(const DayStatement& day);
// The month's days in date order under a monthly title; `days` hold the
// rendered daily texts.
QString renderMonthlyStatement(const QString& account, int month, const QVector<QString>& days);

// One piece per line, in GBK, each at most `pieceBytes` bytes; a longer line
// is cut at a character boundary. An empty line keeps its own (empty) piece.
QVector<QByteArray> statementPieces(const QString& text, std::size_t pieceBytes);

// The weekday before `date` (yyyymmdd).
int previousTradeDate(int date);

}  // namespace pravex::counter
