#pragma once
// TToolKit: stateless text and number helpers used across the program —
// field splitting, money/price/date formats, the Chinese upper-case amount,
// the text scramblers, system facts and small checks.
//
// Every operation touches only its arguments (plus the read-only process-wide
// scrambler settings), so any thread may call it. Hot-path formatters have a
// "...To" form that writes into a caller's TextBuf without heap allocation.
#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QTime>
#include <cstddef>
#include <cstdint>

#include "data/toolkit/MenuHotKeys.h"
#include "data/toolkit/TextBuf.h"

namespace pravex {

class TToolKit {
public:
    TToolKit() = delete;

    // --- Delimited fields (field numbers count from 0) ---
    // The n-th field of `text` split at `sep`; empty beyond the last field;
    // a negative n gives the text before the first separator.
    static QString GetField(const QString& text, int n, QStringView sep);
    static QStringView GetFieldView(QStringView text, int n, QStringView sep);
    // Splits off the part before the first separator and leaves the rest in
    // `text`; without a separator the whole text is returned and `text` emptied.
    static QString PopField(QString& text, QStringView sep);
    // Number of (possibly overlapping) occurrences of `sub` in `text`.
    static int CountOf(QStringView sub, QStringView text);
    // Every occurrence replaced left to right; inserted text is not rescanned.
    static QString ReplaceAll(const QString& text, QStringView oldText, QStringView newText);
    // Cut to `width` characters, then prefixed with `pad` (a blank when empty)
    // until the length reaches `width`.
    static QString PadLeft(const QString& text, const QString& pad, int width);
    // Items split at `sep` (blanks also separate, double quotes group):
    // which 0 = the last item, 1 = all but the last joined with `sep`, trimmed.
    static QString SplitLast(const QString& text, QChar sep, int which);

    // --- Numbers, money, dates ---
    // "yyyy-mm-dd" of a yyyymmdd integer (zero-padded; negative gets a "-").
    static QString FormatDateInt(int yyyymmdd);
    static void FormatDateIntTo(TextBuf& out, int yyyymmdd);
    // Six digits of an hhmmss integer ("093005").
    static QString FormatTimeInt(int hhmmss);
    static void FormatTimeIntTo(TextBuf& out, int hhmmss);
    // "0.00" with "," grouping; "-" only when x < 0 and |x| > 0.00001.
    static QString FormatMoney(double x);
    static void FormatMoneyTo(TextBuf& out, double x);
    // "," every three digits from the right of a digit string (a leading "-" kept).
    static QString InsertThousands(QStringView digits);
    // Reverse of FormatMoney. The text must contain a decimal point; throws
    // std::invalid_argument when it does not or cannot be converted.
    static double ParseMoney(QStringView text);
    // Chinese upper-case amount ("壹佰元零伍角整").
    static QString MoneyToChinese(double x);
    // Price: "0.###" when decimals < 0, else exactly `decimals` decimals.
    static QString FormatPrice(double x, int decimals = -1);
    static void FormatPriceTo(TextBuf& out, double x, int decimals = -1);
    // Volume as a decimal integer.
    static QString FormatVolume(std::int64_t v);
    static void FormatVolumeTo(TextBuf& out, std::int64_t v);
    // hours * 10000 + minutes * 100 + seconds + milliseconds * 0.001.
    static double TimeToNumber(const QTime& time);
    // Days of the date's month (leap years respected); 0 for an invalid date.
    static int DaysOfMonth(const QDate& date);

    // --- System facts ---
    // Version of this program as built ("major.minor.patch.tweak").
    static QString GetFileVersion();
    // The key's value (default "1.0.0.0"); empty when the file does not exist.
    static QString ReadIniVersion(const QString& file, const QString& section, const QString& key);
    static QString GetOSName();
    static QString GetComputerName();
    static QString GetUserName();

    // --- Scramblers (GBK bytes of the text; settings in ScramblerSettings.h) ---
    static QString ScrambleText(const QString& text);
    static QString UnscrambleText(const QString& text);
    static QString SeedScramble(const QString& text);
    static QString SeedUnscramble(const QString& text);

    // --- Checks and small conversions ---
    // 1 (weak), 2 or 3 (strong) by length and character classes.
    static int GetPassWordLevel(QStringView password);
    static bool IsIPv6Address(QStringView text);
    // Product part of a contract code ("a2101" -> "0a", "SR101" -> "SR", "IF2101" -> "IF").
    static QString GetProductCode(const QString& code);
    static bool IsCombinationCode(QStringView code) { return code.contains(u'&'); }
    // direction 0: "人民币" -> "0", "美元" -> "1"; direction 1: the reverse;
    // anything else gives `unchanged`.
    static QString CurrencyCode(const QString& value, int direction, const QString& unchanged = QString());
    static bool SameAsEither(QStringView value, QStringView a, QStringView b);
    static QChar FirstChar(QStringView text) { return text.isEmpty() ? QChar() : text.front(); }
    static QString CharToText(QChar c) { return c.isNull() ? QString() : QString(c); }
    static bool IsDigitChar(QChar c) { return c >= u'0' && c <= u'9'; }
    static void ZeroFill(void* memory, std::size_t size);

    // --- Widget helpers as pure logic (the widget layer measures and applies) ---
    // Width of a combo box's drop-down list for its widest item text: a list
    // that does not scroll must be wider than text + 5 or becomes text + 17; a
    // scrolling list must be wider than text + 25 or becomes text + 28; never
    // narrower than the box.
    static int FitDropDownWidth(int widestText, int listWidth, int boxWidth, bool scrolls);
    // Menu hot keys of the tool bar's drop-down items (see MenuHotKeys.h).
    static bool SaveMenuHotKeys(const QList<MenuHotKeyItem>& items, const QString& path);
    // False (nothing changed) when the file is missing or not a hot-key file.
    static bool LoadMenuHotKeys(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions, const QString& path);
    static void ClearShortCuts(QList<MenuHotKeyItem>& items, QList<MenuHotKeyItem>& actions);
};

}  // namespace pravex
