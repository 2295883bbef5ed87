#pragma once
// The rules of "持仓组合" and "拆分": which positions may be combined with
// the first leg, how many lots at most, the checks of the confirm button and
// the 224-byte request. Any thread.
#include <QSet>
#include <QString>
#include <QVector>
#include <optional>

#include "vendor/records/Combination.h"
#include "vendor/records/Contracts.h"

namespace pravex::orders {

// Exchanges whose positions may be combined: F2, F4 and F6.
bool CombinableExchange(const QString& exchange);
// '1' for the shown "买入"/"Buy", '2' for anything else.
char LegDirectionCode(const QString& directionText);
// '0' "投机", '1' "套保", '2' "套利" (shown texts); nullopt for anything else.
std::optional<char> HedgeCodeOf(const QString& hedgeText);

// A position as the candidate search sees it.
struct CombPosition {
    QString Code, Exchange, TradingCode;
    QString DirectionText;  // as shown
    QString HedgeText;      // as shown
    int Total = 0;
    int Available = 0;
    char direction() const { return LegDirectionCode(DirectionText); }
};

// One combinable pair the counter knows.
struct CombLeg {
    QString ArbitCode;  // first code "&" second code
    char FirstBS = '1', SecondBS = '2';
    char Type = '0';    // combination type
    QString Exchange;
    static CombLeg From(const CFutuMarginCombinationLegField& r);
};

struct CombCandidate {
    CombPosition Position;  // the second leg as found among the positions
    QString Text;           // code "|" direction "|" available "|" hedge
    QString TypeText;       // the combination type's text
};

// "code|direction|available|hedge": the form of both leg boxes.
QString LegText(const CombPosition& p);
// The code part of a leg box (before the first "|").
QString LegCode(const QString& legText);

// The positions of the first leg's trading code on F2, F4 or F6 that form a
// known combination with it, each once, in position order. The first leg
// itself is left out.
QVector<CombCandidate> FindCandidates(const CombPosition& first, const QVector<CombPosition>& positions,
                                      const QVector<CombLeg>& legs);

// A position typed into the second-leg box, looked up by its code among the
// positions of the first leg's trading code (not the first leg itself).
std::optional<CombPosition> FindTypedLeg(const CombPosition& first, const QString& code,
                                         const QVector<CombPosition>& positions);

// The volume limit of a candidate: a is the first leg's available volume, c
// the candidate's; the ratio r = second ÷ third "|" field of the type text
// (each 1 when missing). nullopt when the candidate has nothing available.
std::optional<int> CombLimit(int a, int c, const QString& typeText);

// The checks of "确定" in both windows: the first failing message
// (translated), empty when accepted. The volume is a whole number of at
// least 1 and, when a limit is known, at most the limit.
struct CombCheck {
    enum Focus { None, SecondLeg, Volume } focus = None;
    QString error;
    int volume = 0;
    bool ok() const { return error.isEmpty(); }
};
CombCheck CheckCombine(const QString& secondLeg, const QString& volumeText, std::optional<int> limit);
CombCheck CheckSplit(const QString& volumeText, std::optional<int> limit);

// A row of the combination positions: its code "name leg1&leg2" taken apart.
struct CombCodeParts {
    QString Code;        // the part after the first blank, "leg1&leg2"
    QString Leg1, Leg2;  // before and after the "&"
};
CombCodeParts CombinationCodeOf(const QString& contractCode);

// What closes a combination position through order entry (command 3005):
// combination code ";" closing direction ("2" for a bought, "1" for a sold
// combination) ";" hedge code ";" volume ";" the first leg's last price less
// the second's (0 when either is missing). nullopt when there is nothing to
// close or the direction or hedge text is none the grid shows.
std::optional<QString> CloseCombinationText(const QString& contractCode, const QString& directionText,
                                            const QString& hedgeText, int totalHold, std::optional<double> last1,
                                            std::optional<double> last2);

struct CombRequestInput {
    QString TradingCode, Exchange;
    char FirstBS = '1';
    char FirstHedge = '0', SecondHedge = '0';
    bool Split = false;
    int Volume = 0;
    QString Leg1, Leg2;
};
CFutuCombmarginactionReqField BuildCombRequest(const CombRequestInput& in);

// The combinable legs are kept per exchange: a window on an exchange whose
// legs were never asked for asks for them, even when another exchange's
// legs are already in the list.
class CombLegRequests {
public:
    // true (and the exchange counts as asked) when its legs must be requested now.
    bool NeedsRequest(const QString& exchange, const QVector<CombLeg>& known);
    void Forget() { asked_.clear(); }

private:
    QSet<QString> asked_;
};

}  // namespace pravex::orders
