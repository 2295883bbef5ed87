/*
 * Reads the trading preferences from an ini file into a TradePreferences value and writes the
 * window-edited subset back. LoadTradeConfig finds MyTrade.ini in the user folder, seeding it from
 * the program's Default.ini on first use, then hands the opened file to ReadTradePreferences.
 * ReadTradePreferences reads each key with a default and pulls out-of-range numbers back to a
 * valid value. WriteWindowPreferences turns autosave off, writes its keys, then saves once. Small
 * tables of sound keys and market-time keys are shared by reading and writing so both use the same
 * key names and order.
 */
#include "orders/TradePreferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "base/IniFile.h"

namespace pravex::orders {
namespace {

// Most keys live in this section; the other sections are named where they are used.
const QString kParam = QStringLiteral("Param");

// One row per sound key: the ini key, the default file used when the key is empty, and a pointer
// to the SoundPreferences member it fills. This lets one loop fill all four sound paths.
struct SoundKey {
    const char* key;
    const char* relative;  // below the program folder
    QString SoundPreferences::*field;
};

// The same table drives both the normal read and the first-use rewrite in LoadTradeConfig, so a
// sound added here is handled by both.
const SoundKey kSoundKeys[] = {
    {"EntrustOKSound", "res/sound/委托成功.WAV", &SoundPreferences::EntrustOKSound},
    {"EntrustFalseSound", "res/sound/委托失败.WAV", &SoundPreferences::EntrustFalseSound},
    {"RealBackSound", "res/sound/成交回报.WAV", &SoundPreferences::RealBackSound},
    {"WithDrawSound", "res/sound/撤单成功.WAV", &SoundPreferences::WithDrawSound},
};

// Index k in these two key tables matches index k of QuotationTimes::Open and
// QuotationTimes::Close, so reading and writing loop over them in step.
const char* const kOpenKeys[4] = {"ZZOT", "DLOT", "SHOT", "ZJOT"};
const char* const kCloseKeys[4] = {"ZZCT", "DLCT", "SHCT", "ZJCT"};

// Turns backslashes into slashes before testing for an absolute path. For example,
// "res\\sound\\a.WAV" with programDir "/opt/app" becomes "/opt/app/res/sound/a.WAV". An absolute
// value is returned unchanged. An empty programDir leaves the relative path as it is.
QString joinProgram(const QString& programDir, QString relative) {
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(relative)) return relative;
    if (programDir.isEmpty()) return relative;
    return QDir(programDir).filePath(relative);
}

// Text that must be a whole number: anything else yields `def`.
int textInt(const QString& text, int def) {
    // Whitespace is trimmed first, so " 2 " gives 2. "abc" or an empty string gives def.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : def;
}

// The five entry-field names, in the order that defines positions 1 to 5. EntrustFieldOrder,
// DefaultEntrustOrder and WriteWindowPreferences all index into this list.
QStringList entrustFieldNames() {
    return {QStringLiteral("合约"), QStringLiteral("买卖"), QStringLiteral("开平"), QStringLiteral("价格"),
            QStringLiteral("数量")};
}

// Index for index, this parallels entrustFieldNames. WriteWindowPreferences uses it to map names
// shown in English back to the stored names.
QStringList englishFieldNames() {
    return {QStringLiteral("Contract"), QStringLiteral("B/S"), QStringLiteral("O/C"), QStringLiteral("Price"),
            QStringLiteral("Quantity")};
}

}  // namespace

// Only these five flags are compared; every other field may differ and the result is still true.
bool TradePreferences::sameConfirmations(const TradePreferences& o) const {
    return DlClickWithDrawShowMessageBox == o.DlClickWithDrawShowMessageBox && ConfirmEntrust == o.ConfirmEntrust &&
           QuickDropNeedConfirm == o.QuickDropNeedConfirm && DopOpenNeedConfirm == o.DopOpenNeedConfirm &&
           QuickDropOpenNeedConfirm == o.QuickDropOpenNeedConfirm;
}

// Lower case is upper-cased first. So '7' gives 7, 'b' gives 11 and 'Z' gives 35. Any other
// character gives -1.
int QuickKeyIndex(QChar key) {
    const QChar c = key.toUpper();
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return c.unicode() - 'A' + 10;
    return -1;
}

// Inverse of QuickKeyIndex. 10 + 55 = 65 gives "A" and 35 gives "Z". An index outside 0..35 gives
// an empty string, which is never a valid key.
QString QuickKeyName(int index) {
    if (index < 0 || index >= kQuickCodeCount) return {};
    if (index <= 9) return QString::number(index);
    return QString(QChar(char16_t(index + 55)));
}

// The stored form ends with a trailing "|". Readers split with SkipEmptyParts, so that trailing
// separator adds no sixth part.
QString DefaultEntrustOrder() { return entrustFieldNames().join(QLatin1Char('|')) + QLatin1Char('|'); }

// order[i] is the 1-based position of the i-th stored name in entrustFieldNames. For example, a
// stored string starting with the fifth name, followed by the first four in order, gives
// {5,1,2,3,4}. Anything other than exactly five distinct known names falls back to {1,2,3,4,5}.
std::array<int, 5> EntrustFieldOrder(const QString& stored) {
    const std::array<int, 5> def{1, 2, 3, 4, 5};
    const QStringList names = entrustFieldNames();
    QStringList parts = stored.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (parts.size() != 5) return def;
    std::array<int, 5> order{};
    bool seen[5] = {};
    for (int i = 0; i < 5; ++i) {
        const int pos = names.indexOf(parts[i].trimmed());
        if (pos < 0 || seen[pos]) return def;  // a misspelt or repeated name restores the default
        seen[pos] = true;
        order[std::size_t(i)] = pos + 1;
    }
    return order;
}

// Returns a fully defaulted object for any key that is missing. Apart from the quick-table
// correction, it only reads the file.
TradePreferences ReadTradePreferences(IniFile& ini, const QString& programDir, bool english) {
    TradePreferences p;
    auto b = [&](const char* key, bool def) { return ini.readBool(kParam, QLatin1String(key), def); };
    auto i = [&](const char* key, int def) { return ini.readInteger(kParam, QLatin1String(key), def); };

    // Quick tables: only one of the two may be on.
    p.UseQuickCode = b("UseQuickCode", false);
    p.UseQuickMode = b("UseQuickMode", false);
    // When both flags are set, quick codes win. The file is corrected at once, so the conflict is
    // not found again on the next load.
    if (p.UseQuickCode && p.UseQuickMode) {
        p.UseQuickMode = false;
        ini.writeBool(kParam, QStringLiteral("UseQuickMode"), false);
    }
    // Each of the 36 entries is read from its own section, keyed "0".."9","A".."Z" by
    // QuickKeyName.
    for (int k = 0; k < kQuickCodeCount; ++k) {
        p.QuickCode[std::size_t(k)] = ini.readString(QStringLiteral("QuickCode"), QuickKeyName(k)).trimmed();
        p.QuickMode[std::size_t(k)] = ini.readString(QStringLiteral("QuickMode"), QuickKeyName(k)).trimmed();
    }

    p.UseFilterSearch = b("UseFilterSearch", false);
    p.DonotClearLastEntrustData = b("DonotClearLastEntrustData", false);
    p.ConfirmEntrust = b("ConfirmEntrust", false);
    p.FlashEntrustPrice = i("FlashEntrustPrice", 0);
    p.UPDOWNTAB = b("UPDOWNTAB", true);
    p.LEFTRIGHTTAB = b("LEFTRIGHTTAB", false);
    p.OpenDropTodayAndHis = b("OpenDropTodayAndHis", false);
    p.AutoJumpToQuery = b("AutoJumpToQuery", false);
    p.SHFirstCloseToday = b("SHFirstCloseToday", true);
    p.AutoFillClosing = b("AutoFillClosing", false);
    p.MarketOrder = b("MarketOrder", false);
    p.NormalDefaultKp = i("NormalDefaultKp", 0);
    // Values outside 0..3 (for example a hand-edited 7) fall back to 0.
    if (p.NormalDefaultKp < 0 || p.NormalDefaultKp > 3) p.NormalDefaultKp = 0;
    p.AutoToStable = b("AutoToStable", false);
    p.FollowAsLastPrice = b("FollowAsLastPrice", false);
    p.UpdateTimeInterval = std::max(0, i("UpdateTimeInterval", 0));
    p.HideBuySalePrice = b("HideBuySalePrice", false);
    p.UseCancel = b("UseCancel", false);
    p.bChangeToStyleV3 = b("bChangeToStyleV3", false);
    p.bUseBigAmountBreakFunc = b("bUseBigAmountBreakFunc", false);
    p.bF4HedgeDefault = b("bF4HedgeDefault", true);
    p.CurBackPlace = i("CurBackPlace", 0);
    // The valid range is 0..4. Anything else falls back to 0.
    if (p.CurBackPlace < 0 || p.CurBackPlace > 4) p.CurBackPlace = 0;
    p.sPromptInfo = ini.readString(kParam, QStringLiteral("sPromptInfo"));
    p.sShowHintMsg = b("sShowHintMsg", true);
    p.CheckHedge = b("CheckHedge", false);
    p.EntrustOrder = ini.readString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"));
    // An empty or blank stored order is replaced by the default text. A non-empty but malformed
    // order is kept here; EntrustFieldOrder and the writer handle it later.
    if (p.EntrustOrder.trimmed().isEmpty()) p.EntrustOrder = DefaultEntrustOrder();
    // Only an explicit 0 selects style 0; any other stored number selects 1.
    p.EntrustStyle = ini.readInteger(QStringLiteral("EntrustOrder"), QStringLiteral("Style"), 1) == 0 ? 0 : 1;
    p.SimpleEntrustPanel = b("SimpleEntrustPanel", false);

    p.DlClickWithDrawShowMessageBox = b("DlClickWithDrawShowMessageBox", true);
    // Read as text; anything that is not one of the four choices means "all cancellable orders".
    p.WithDrawAllType = textInt(ini.readString(kParam, QStringLiteral("WithDrawAllType")), 0);
    // For example, "2" gives 2, while "5" or "x" gives 0.
    if (p.WithDrawAllType < 0 || p.WithDrawAllType > 3) p.WithDrawAllType = 0;
    p.WithdrawOnlyPrice = b("WithdrawOnlyPrice", false);
    p.FillEntrust = b("FillEntrust", false);
    p.QuickDropNeedConfirm = b("QuickDropNeedConfirm", true);
    p.DopOpenNeedConfirm = b("DopOpenNeedConfirm", true);
    p.QuickDropOpenNeedConfirm = b("QuickDropOpenNeedConfirm", true);
    // Only a stored 1 is kept; any other value, including 2, reads as 0.
    p.DropOpenType = i("DropOpenType", 0) == 1 ? 1 : 0;
    p.DbFastClose = b("DbFastClose", false);
    p.FastLockHold = b("FastLockHold", false);

    p.UsePreEntrust = b("UsePreEntrust", false);
    p.AutoCommToNormal = b("AutoCommToNormal", false);

    p.ShowErrorMsg = b("ShowErrorMsg", false);
    p.Sounds.UseSoundHint = b("UseSoundHint", false);
    // An empty key falls back to the default relative file. Both cases then go through
    // joinProgram, so the result is absolute whenever programDir is set.
    for (const SoundKey& s : kSoundKeys) {
        QString value = ini.readString(kParam, QLatin1String(s.key)).trimmed();
        if (value.isEmpty()) value = QString::fromUtf8(s.relative);
        p.Sounds.*(s.field) = joinProgram(programDir, value);
    }
    p.Sounds.EntrustOKTime1 = std::max(0, i("EntrustOKTime1", 0));
    p.Sounds.EntrustOKTime2 = std::max(0, i("EntrustOKTime2", 0));
    p.Sounds.EntrustOKTime3 = std::max(0, i("EntrustOKTime3", 0));
    p.Sounds.EntrustOKTime4 = std::max(0, i("EntrustOKTime4", 0));
    p.UseAutoLock = b("UseAutoLock", false);
    p.AutoLockMinutes = i("AutoLockTime", 5);
    // The product is taken in 64 bits so a huge minute count cannot overflow. Because the product
    // is a multiple of 60, "below 57" really means minutes of 0 or less; those give 60. Large
    // values are capped at one day: 5 gives 300, 0 or -3 give 60, and 2000 gives 86400 rather than
    // 120000.
    const long long seconds = qint64(p.AutoLockMinutes) * 60;
    p.AutoLockSeconds = seconds < 57 ? 60 : int(std::min<long long>(seconds, 24LL * 3600));
    p.MiniToTray = b("MiniToTray", false);
    p.ShowNameOnTaskNew = i("ShowNameOnTaskNew", 0);
    // Valid range 0..2; anything else falls back to 0.
    if (p.ShowNameOnTaskNew < 0 || p.ShowNameOnTaskNew > 2) p.ShowNameOnTaskNew = 0;

    p.FundHold = i("FundHold", 0);
    // Valid range 0..2; anything else falls back to 0.
    if (p.FundHold < 0 || p.FundHold > 2) p.FundHold = 0;
    p.ProfitColor = ini.readInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Profit"), 255);
    p.LoseColor = ini.readInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Lose"), 32768);
    p.ProfitPointDivPriceStep = b("ProfitPointDivPriceStep", true);
    p.bShowFundBar = b("bShowFundBar", true);
    p.bkeepCurQryPage = b("bkeepCurQryPage", false);
    p.bShowOpenRealAvg = b("bShowOpenRealAvg", true);
    p.bShowBusinessPrice = b("bShowBusinessPrice", true);
    p.bHideHoldTool = b("bHideHoldTool", false);
    // In English mode the key is not read at all and the flag is always false.
    p.ShowTotalHolds = english ? false : b("ShowTotalHolds", false);
    p.EntrustShowHold = b("EntrustShowHold", false);
    p.HoldFHeight = i("HoldFHeight", 145);
    p.MainShowCanWithDraw = b("MainShowCanWithDraw", false);
    // This key name is in Chinese, unlike its neighbours. Writing it under an English name would
    // leave it at its default of true.
    p.HoldByHedge = ini.readBool(kParam, QStringLiteral("查持仓区分投机套保"), true);
    p.ShowLevelPrice = b("ShowLevelPrice", false);
    p.ShowInfoHint = b("ShowInfoHint", true);
    p.ShowStatus = b("ShowStatus", true);
    p.ShowToolBar = b("ShowToolBar", true);
    p.LockToolBar = b("LockToolBar", false);
    p.MainMenuW = i("MainMenuW", 320);
    p.FundVisible = b("FundVisible", false);
    p.BankVisible = b("BankVisible", false);
    p.FlashShowTime = ini.readInteger(QStringLiteral("PriceLink"), QStringLiteral("FlashShowTime"), 500);
    // The refresh period never drops below 100 ms. A stored 50 gives 100, while FlashShowTime
    // keeps the stored 50.
    p.QuoteRefreshMs = std::max(100, p.FlashShowTime);
    p.UseHQFlash = ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseHQFlash"), false);
    p.UsePriceLink = ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UsePriceLink"), true);
    p.UseQuotationNet = ini.readBool(QStringLiteral("PriceLink"), QStringLiteral("UseQuotationNet"), true);
    p.AlphaBlend = ini.readInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlend"), 0);
    p.AlphaBlendValue = ini.readInteger(QStringLiteral("AlphaBlend"), QStringLiteral("AlphaBlendValue"), 0);
    p.CurrentTradeDate = ini.readString(kParam, QStringLiteral("CurrentTradeDate"));

    const QString q = QStringLiteral("Quotation");
    p.Quotation.UseQuoSound = ini.readBool(q, QStringLiteral("UseQuoSound"), false);
    // When a key is missing, the default passed in is the struct's own initial time, so a missing
    // key keeps "09:00" and "15:00", or "09:15" and "15:15".
    for (int k = 0; k < 4; ++k) {
        p.Quotation.Open[std::size_t(k)] =
            ini.readString(q, QLatin1String(kOpenKeys[k]), p.Quotation.Open[std::size_t(k)]).trimmed();
        p.Quotation.Close[std::size_t(k)] =
            ini.readString(q, QLatin1String(kCloseKeys[k]), p.Quotation.Close[std::size_t(k)]).trimmed();
    }
    // No default file: an empty key stays silent.
    const QString openSound = ini.readString(q, QStringLiteral("OpenSound")).trimmed();
    const QString closeSound = ini.readString(q, QStringLiteral("CloseSound")).trimmed();
    if (!openSound.isEmpty()) p.Quotation.OpenSound = joinProgram(programDir, openSound);
    if (!closeSound.isEmpty()) p.Quotation.CloseSound = joinProgram(programDir, closeSound);
    return p;
}

// Before login there is no user folder, so a default-constructed object is returned and no file is
// created.
TradePreferences LoadTradeConfig(const PreferencePaths& paths, bool english) {
    if (paths.userDir.isEmpty()) return TradePreferences{};  // before login nothing is read
    const QString myTrade = QDir(paths.userDir).filePath(QStringLiteral("MyTrade.ini"));
    const QString templ = QDir(paths.programDir).filePath(QStringLiteral("Default.ini"));
    // The template is copied only on first use: MyTrade.ini is absent, a program folder is known
    // and Default.ini exists. An existing MyTrade.ini is never overwritten.
    if (!QFileInfo::exists(myTrade) && !paths.programDir.isEmpty() && QFileInfo::exists(templ)) {
        QDir().mkpath(paths.userDir);
        if (QFile::copy(templ, myTrade)) {
            // The copy is limited to owner read and write permissions.
            QFile::setPermissions(myTrade, QFile::ReadOwner | QFile::WriteOwner);
            IniFile copy(myTrade, false);
            copy.reload();
            // The sound keys in the fresh copy are rewritten through joinProgram. After the copy,
            // the file holds absolute paths (when programDir is set) instead of the template's
            // relative ones.
            for (const SoundKey& s : kSoundKeys) {
                QString value = copy.readString(kParam, QLatin1String(s.key)).trimmed();
                if (value.isEmpty()) value = QString::fromUtf8(s.relative);
                copy.writeString(kParam, QLatin1String(s.key), joinProgram(paths.programDir, value));
            }
            copy.save();
        }
    }
    // This step is reached whether or not the copy happened. If MyTrade.ini still does not exist,
    // every key reads its default.
    IniFile ini(myTrade);
    ini.reload();
    return ReadTradePreferences(ini, paths.programDir, english);
}

void WriteWindowPreferences(IniFile& ini, const TradePreferences& p, bool english) {
    const bool autoSave = true;
    // Autosave is off while the many keys are written, so they reach the disk in the single save
    // at the end.
    ini.setAutoSave(false);
    auto b = [&](const char* key, bool v) { ini.writeBool(kParam, QLatin1String(key), v); };
    auto i = [&](const char* key, int v) { ini.writeInteger(kParam, QLatin1String(key), v); };
    b("UseQuickCode", p.UseQuickCode);
    b("UseQuickMode", p.UseQuickMode);
    b("UseFilterSearch", p.UseFilterSearch);
    b("DonotClearLastEntrustData", p.DonotClearLastEntrustData);
    b("ConfirmEntrust", p.ConfirmEntrust);
    b("UPDOWNTAB", p.UPDOWNTAB);
    b("LEFTRIGHTTAB", p.LEFTRIGHTTAB);
    b("OpenDropTodayAndHis", p.OpenDropTodayAndHis);
    b("AutoJumpToQuery", p.AutoJumpToQuery);
    b("SHFirstCloseToday", p.SHFirstCloseToday);
    b("AutoFillClosing", p.AutoFillClosing);
    b("MarketOrder", p.MarketOrder);
    i("NormalDefaultKp", p.NormalDefaultKp);
    b("AutoToStable", p.AutoToStable);
    b("FollowAsLastPrice", p.FollowAsLastPrice);
    i("UpdateTimeInterval", p.UpdateTimeInterval);
    b("HideBuySalePrice", p.HideBuySalePrice);
    b("UseCancel", p.UseCancel);
    b("bChangeToStyleV3", p.bChangeToStyleV3);
    b("bUseBigAmountBreakFunc", p.bUseBigAmountBreakFunc);
    b("bF4HedgeDefault", p.bF4HedgeDefault);
    i("CurBackPlace", p.CurBackPlace);
    b("SimpleEntrustPanel", p.SimpleEntrustPanel);
    b("DlClickWithDrawShowMessageBox", p.DlClickWithDrawShowMessageBox);
    i("WithDrawAllType", p.WithDrawAllType);
    b("WithdrawOnlyPrice", p.WithdrawOnlyPrice);
    b("FillEntrust", p.FillEntrust);
    b("QuickDropNeedConfirm", p.QuickDropNeedConfirm);
    b("DopOpenNeedConfirm", p.DopOpenNeedConfirm);
    b("QuickDropOpenNeedConfirm", p.QuickDropOpenNeedConfirm);
    i("DropOpenType", p.DropOpenType);
    b("DbFastClose", p.DbFastClose);
    b("FastLockHold", p.FastLockHold);
    b("UsePreEntrust", p.UsePreEntrust);
    b("AutoCommToNormal", p.AutoCommToNormal);
    b("ShowErrorMsg", p.ShowErrorMsg);
    b("UseSoundHint", p.Sounds.UseSoundHint);
    ini.writeString(kParam, QStringLiteral("EntrustOKSound"), p.Sounds.EntrustOKSound);
    ini.writeString(kParam, QStringLiteral("EntrustFalseSound"), p.Sounds.EntrustFalseSound);
    ini.writeString(kParam, QStringLiteral("RealBackSound"), p.Sounds.RealBackSound);
    ini.writeString(kParam, QStringLiteral("WithDrawSound"), p.Sounds.WithDrawSound);
    i("EntrustOKTime1", p.Sounds.EntrustOKTime1);
    i("EntrustOKTime2", p.Sounds.EntrustOKTime2);
    i("EntrustOKTime3", p.Sounds.EntrustOKTime3);
    i("EntrustOKTime4", p.Sounds.EntrustOKTime4);
    b("UseAutoLock", p.UseAutoLock);
    // A stored value of 0 or less is written as 1, so reading it back never lands in the "below 57
    // seconds" case.
    i("AutoLockTime", p.AutoLockMinutes <= 0 ? 1 : p.AutoLockMinutes);
    b("MiniToTray", p.MiniToTray);
    i("ShowNameOnTaskNew", p.ShowNameOnTaskNew);
    i("FundHold", p.FundHold);
    ini.writeInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Profit"), p.ProfitColor);
    ini.writeInteger(QStringLiteral("HoldProfitLose"), QStringLiteral("Lose"), p.LoseColor);
    b("ProfitPointDivPriceStep", p.ProfitPointDivPriceStep);
    b("bShowFundBar", p.bShowFundBar);
    b("bkeepCurQryPage", p.bkeepCurQryPage);
    b("bShowOpenRealAvg", p.bShowOpenRealAvg);
    b("bShowBusinessPrice", p.bShowBusinessPrice);
    b("bHideHoldTool", p.bHideHoldTool);
    b("FundVisible", p.FundVisible);
    b("BankVisible", p.BankVisible);
    b("ShowLevelPrice", p.ShowLevelPrice);

    // Field names are stored in Chinese whatever the interface language.
    QStringList names = p.EntrustOrder.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const QStringList zh = entrustFieldNames();
    const QStringList en = englishFieldNames();
    QString order;
    // Names in the English list are mapped back to the stored names only in English mode. Names
    // already stored, or not recognised, are written as they are, each followed by "|".
    for (QString n : names) {
        n = n.trimmed();
        const int e = en.indexOf(n);
        if (english && e >= 0) n = zh[e];
        order += n + QLatin1Char('|');
    }
    // If there are not exactly five parts, the default order is written instead; a shorter or
    // longer order is never stored. Five parts with a misspelt name are still written, and
    // EntrustFieldOrder later reads them as the default.
    if (names.size() != 5) order = DefaultEntrustOrder();
    ini.writeString(QStringLiteral("EntrustOrder"), QStringLiteral("Order"), order);
    ini.writeInteger(QStringLiteral("EntrustOrder"), QStringLiteral("Style"), p.EntrustStyle == 0 ? 0 : 1);

    const QString q = QStringLiteral("Quotation");
    ini.writeBool(q, QStringLiteral("UseQuoSound"), p.Quotation.UseQuoSound);
    // These are written as the strings held in the object, without trimming or checking the time
    // format.
    for (int k = 0; k < 4; ++k) {
        ini.writeString(q, QLatin1String(kOpenKeys[k]), p.Quotation.Open[std::size_t(k)]);
        ini.writeString(q, QLatin1String(kCloseKeys[k]), p.Quotation.Close[std::size_t(k)]);
    }
    ini.writeString(q, QStringLiteral("OpenSound"), p.Quotation.OpenSound);
    ini.writeString(q, QStringLiteral("CloseSound"), p.Quotation.CloseSound);
    // This single save flushes every key written above.
    ini.save();
    ini.setAutoSave(autoSave);
}

}  // namespace pravex::orders
