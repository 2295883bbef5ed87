#pragma once
// The counter's books of option exercise applications, option hedge
// settings and registered combinations. Wire records are built from these.
#include <QString>

namespace pravex::counter {

// An application to exercise ('1') or give up ('0') long options.
struct ExecApplication {
    int serialNo = 0;
    QString account, tradingCode, code, exchange;
    char flag = '1';
    char hedge = '0';
    char position = '2';      // '2' old positions, '4' today's (F3, F5)
    bool futuresHedge = false;
    int volume = 0;           // 0 on a give-up means every lot
    int multiplier = 1;       // of the option contract
    char status = '2';        // order status characters: '2' reported, '6' cancelled, '8' done
    int tradeDate = 0, time = 0;
    double frozenMargin = 0;  // held for the futures the exercise will open
    double frozenFee = 0;
    QString text;

    bool working() const { return status == '0' || status == '1' || status == '2' || status == '7' || status == 'D'; }
};

// One hedge setting of an account: a contract, or "!" for a product or series.
struct HedgeSettingRec {
    QString account, tradingCode, exchange, code, product, series;
    char type = '0';
    char flag = '1';
    int amount = 0;
};

// One line of the hedge flow: every setting and cancel as it was accepted.
struct HedgeFlowRec {
    int serialNo = 0;
    QString account, tradingCode, exchange, code;
    char type = '0', flag = '1';
    char action = '0';  // '0' set, '1' cancelled
    int amount = 0;
    int date = 0, time = 0;
    QString remark;
};

// Lots of two opposite positions registered as one combination.
struct CombinationRec {
    QString account, tradingCode, exchange, leg1, leg2;
    char firstBS = '1';
    char hedge1 = '0', hedge2 = '0';
    char type = '7';
    int volume = 0;
    QString code() const { return leg1 + QStringLiteral("&") + leg2; }
};

// A combination with its margin: both legs' lots, and after the preference
// the larger leg's only.
struct CombinationHold {
    CombinationRec rec;
    double marginBefore = 0, marginAfter = 0;
    double firstPrice = 0, secondPrice = 0;  // last prices of the legs
};

// A combine or split request the counter took.
struct CombOrderRec {
    int orderNo = 0;
    QString account, tradingCode, exchange, leg1, leg2;
    char action = '0';  // '0' combine, '1' split
    char firstBS = '1', hedge = '0', type = '7';
    char status = '8';
    int volume = 0, time = 0;
};

}  // namespace pravex::counter

namespace pravex::counter {

// An exercise or give-up application as the client sends it.
struct ExecAsk {
    QString code, exchange;
    char flag = '1';
    char hedge = '0';
    char position = '2';
    bool futuresHedge = false;
    int volume = 0;
};

struct ExecOutcome {
    int error = 0;
    QString text;
    ExecApplication application;
};

// A long option position that may be exercised.
struct ExpiringPosition {
    QString code, exchange, tradingCode, underlying;
    char hedge = '0';
    char optionType = '1';
    int total = 0;
    int applied = 0;     // lots in working applications
    int exercising = 0;  // of them, lots applied for exercise (not give-up)
    char exerciseStyle = '2';
    int available = 0;   // total less applied
    int todayAvailable = 0;  // of it, today's lots (F3, F5 tell them apart)
    int expireDate = 0;
    double strike = 0, underlyingPrice = 0;
    // What the lots applied for exercise gain at the underlying's price, and their fees.
    double execProfit = 0, execExchFee = 0, execClientFee = 0;
};

// A combine ('0') or split ('1') request as the client sends it.
struct CombAsk {
    QString exchange, leg1, leg2;
    char firstBS = '1';
    char hedge1 = '0', hedge2 = '0';
    char action = '0';
    int volume = 0;
};

struct CombOutcome {
    int error = 0;
    QString text;
    CombOrderRec order;
};

}  // namespace pravex::counter
