#pragma once
// Alarm items, their type and condition codes with the texts both ways, the
// tolerance of the conditions and the figure an alarm watches, taken from the
// fund record or from the fund summary text. Any thread (pure functions).
#include <QString>
#include <QStringList>
#include <optional>

#include "data/StoreRecords.h"

namespace pravex::alarms {

inline constexpr double kTolerance = 1e-5;
inline constexpr int kNoCode = 255;  // a text that names no type or condition
inline constexpr int kNameLength = 127;

enum AlarmType : int { CurrentEquity = 0, Balance = 1, FloatingPL = 2, MarkToMarketPL = 3 };
enum Condition : int { Less = 0, LessOrEqual = 1, Equal = 2, GreaterOrEqual = 3, Greater = 4 };

struct TAlarmItem {
    QString name;
    int type = -1;
    int condition = -1;
    double threshold = 0;
    int fired = 0;  // 1: has fired and waits for its condition to be false again
};

// The texts of the four types in the language (Chinese for 2052, English otherwise).
QString TypeText(int type, int language);
QString ConditionText(int condition);
// Either language's text; kNoCode for any other text.
int TypeFromText(const QString& text);
int ConditionFromText(const QString& text);
QStringList TypeTexts(int language);
QStringList ConditionTexts();

// value − threshold against ±1e-5; an unknown condition is never true.
bool ConditionHolds(int condition, double value, double threshold);

// A shown figure as a number: thousands separators dropped, a leading "-"
// kept, 0 when it does not parse.
double FigureFromText(QStringView text);

// The figure of a type from the fund record, as its text would show it.
std::optional<double> FigureOf(int type, const data::TFundRecord& fund);
// The figure of a type from the fund summary text (fields separated by "|").
std::optional<double> FigureOf(int type, QStringView summary);

// The shortest decimal text of a float (alarm.ini, the record lines).
QString ShortestText(double v);

}  // namespace pravex::alarms
