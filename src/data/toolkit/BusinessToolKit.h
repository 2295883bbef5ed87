#pragma once
// TBusinessToolKit: the code-to-text dictionaries of the counter's codes and
// the business helpers around them (risk ratio, grid list, parked-order file).
//
// Dictionaries return the Chinese display text (callers translate it with the
// dictionary kind before showing it), except where a function says it returns
// the translated text. Reverse dictionaries (text -> code) accept the Chinese
// text or its translation, ignore surrounding blanks, and give back their input
// unchanged when nothing matches. Where a code is unknown and the dictionary
// has no fallback text, the caller's `unchanged` value is returned.
//
// Texts are returned from static storage: no heap allocation, any thread.
#include <QString>
#include <QStringList>
#include <QStringView>

#include "data/toolkit/PreEntrustFile.h"
#include "data/toolkit/TextBuf.h"

namespace pravex {

class TBusinessToolKit {
public:
    TBusinessToolKit() = delete;

    // Buy/sell: "1" "买入", "2" " 卖出" (leading blank), other "未知".
    static QString DirectionText(QStringView code);
    static QString DirectionText(char code);
    static QString DirectionCode(const QString& text);

    // Open/close: "1" "开仓", "2" " 平仓", "4" " 平今仓", "6" "平今+平仓", other "未知".
    static QString OffsetText(QStringView code);
    static QString OffsetText(char code);
    static QString OffsetCode(const QString& text);

    // Hedge: "0" (and any text that is not a number) "投机", "1" "套保", "2" "套利", other "-".
    static QString HedgeText(QStringView code);
    static QString HedgeText(char code);
    static QString HedgeCode(const QString& text);

    // Order status by the first character of the status.
    static QString EntrustStatusText(QStringView status, const QString& unchanged = QString());
    static QString EntrustStatusText(char status, const QString& unchanged = QString());
    // Reverse of the order-status table for shown texts (Chinese or
    // translated); "-" for anything else. "未报" gives "0".
    static QString EntrustStatusCode(const QString& text);
    // Status of combination and batch orders; kind "2006" uses the order-status
    // table, other kinds their own; unknown codes give an empty text.
    static QString CombEntrustStatusText(QStringView status, QStringView kind);

    // Order type; an unknown code is shown as itself.
    static QString OrderTypeText(QStringView code);
    static QString ForceCloseReasonText(QStringView code, const QString& unchanged = QString());
    static QString ProductKindText(QStringView code, const QString& unchanged = QString());
    // toText: code -> text ("1" "看涨", "2" "看跌", "0" "非期权"); otherwise text -> code.
    static QString OptionTypeText(const QString& value, bool toText);
    // "1" "欧式", "2" "美式", anything else "-"; and back.
    static QString ExerciseStyleText(QStringView code);
    static QString ExerciseStyleCode(const QString& text);
    // Translated: "0" "放弃执行", "1" "期权执行"; other codes as themselves.
    static QString ExecFlagText(const QString& code);
    // Translated: "0" "虚值期权", "1" "实值期权"; other codes as themselves.
    static QString InTheMoneyText(const QString& code);
    // The translated "虚值" -> 0, the translated "平值" -> 1, anything else 2.
    static int MoneynessIndex(QStringView text);
    static QString OptionHedgeText(int value, bool flag);
    static QString CombActionText(int value);
    static QString EntrustWayText(int value);
    static QString BankTransferStatusText(QStringView code, const QString& unchanged = QString());
    static QString BankTransferKindText(QStringView code);
    static QString AppointStatusText(QStringView code);
    static QString AppointFundWayText(QStringView code);
    static QString SettleExchangeText(QStringView code);
    static QString SwapReasonText(QStringView code);
    static QString SwapStatusText(QStringView code);
    // "0" translated "未读", "1" translated "已读", other "未知".
    static QString ReadFlagText(QStringView code);
    // flag set: "F1".."F6" -> translated exchange name (other values unchanged);
    // flag clear: a text containing an exchange name (Chinese or translated)
    // -> code, tested F1..F5 in that order (a Shanghai energy name gives F3),
    // then "原油" gives F5 and "广州" F6; no match returns the value.
    static QString ExchangeText(const QString& value, bool flag);

    // Characters of a contract code before its first digit.
    static QString GetProductLetters(QStringView code);
    // "跨期" when both legs of a combination code have the same product
    // letters, "跨品种" otherwise.
    static QString GetArbitrageKind(const QString& combinationCode);

    // Risk ratio as "0.00%" text; flag set: a / b, flag clear: b / a.
    static QString RiskRatioText(bool flag, double a, double b);
    static void RiskRatioTextTo(TextBuf& out, bool flag, double a, double b);

    // Position of a data grid of the main window; 255 for an unknown name
    // (names compared exactly).
    static int GetGridIndex(QStringView gridName);
    // The grid list in index order.
    static const QStringList& GridNames();
    // The grids whose layouts are saved at close (the list without "AdvGridEntrustBusin").
    static QStringList GridsSavedAtClose();

    // --- Parked-order file (see PreEntrustFile.h) ---
    // Fills `out` from the first line whose field 0 equals `id`; false when the
    // file is missing, the id is not found or a number field holds text that
    // is not a number (an empty number field reads as 0).
    static bool ReadPreEntrust(const QString& file, const QString& id, PreEntrustOrder& out);
    // Removes the first line whose field 0 equals `id` and saves the file
    // (atomically); false when the file or the id is missing or the file
    // cannot be read or written. The status value does not reach the file.
    static bool RemovePreEntrust(const QString& file, const QString& id, const QString& status = QString());
    // Appends one line (GBK, CR LF) to a text file, creating it when missing.
    static bool AppendLine(const QString& line, const QString& file);
};

}  // namespace pravex
