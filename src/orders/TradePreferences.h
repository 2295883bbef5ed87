#pragma once
// The trading preferences of MyTrade.ini: one plain value object that the
// order panel, the order actions, the sounds and the displays read. Loaded
// after login and after the preferences window closes with OK; between
// these only the object is read, never the file.
#include <QString>
#include <array>

namespace pravex {
class IniFile;
}

namespace pravex::orders {

inline constexpr int kQuickCodeCount = 36;
using QuickCodeTable = std::array<QString, kQuickCodeCount>;

struct SoundPreferences {
    bool UseSoundHint = false;
    QString EntrustOKSound, EntrustFalseSound, RealBackSound, WithDrawSound;
    int EntrustOKTime1 = 0, EntrustOKTime2 = 0, EntrustOKTime3 = 0, EntrustOKTime4 = 0;  // seconds
};

struct QuotationTimes {
    // Market open and close times (HH:MM) of Zhengzhou, Dalian, Shanghai, financial.
    std::array<QString, 4> Open{QStringLiteral("09:00"), QStringLiteral("09:00"), QStringLiteral("09:00"),
                                QStringLiteral("09:15")};
    std::array<QString, 4> Close{QStringLiteral("15:00"), QStringLiteral("15:00"), QStringLiteral("15:00"),
                                 QStringLiteral("15:15")};
    bool UseQuoSound = false;
    // Sound files played at open and at close; empty plays nothing.
    QString OpenSound, CloseSound;
};

struct TradePreferences {
    // Order panel and sending.
    bool UseQuickCode = false;
    bool UseQuickMode = false;
    bool UseFilterSearch = false;
    bool DonotClearLastEntrustData = false;
    bool ConfirmEntrust = false;
    int FlashEntrustPrice = 0;  // 0 fixed price, 1 follow price
    bool UPDOWNTAB = true;
    bool LEFTRIGHTTAB = false;
    bool OpenDropTodayAndHis = false;
    bool AutoJumpToQuery = false;
    bool SHFirstCloseToday = true;
    bool AutoFillClosing = false;
    bool MarketOrder = false;
    int NormalDefaultKp = 0;  // 0 keep, 1 open, 2 close, 3 opposite
    bool AutoToStable = false;
    bool FollowAsLastPrice = false;
    int UpdateTimeInterval = 0;  // seconds
    bool HideBuySalePrice = false;
    bool UseCancel = false;
    bool bChangeToStyleV3 = false;
    bool bUseBigAmountBreakFunc = false;
    bool bF4HedgeDefault = true;
    int CurBackPlace = 0;  // 0 code .. 4 volume
    QString sPromptInfo;
    bool sShowHintMsg = true;
    bool CheckHedge = false;
    QString EntrustOrder;   // "合约|买卖|开平|价格|数量|"
    int EntrustStyle = 1;   // 0 horizontal, 1 vertical
    bool SimpleEntrustPanel = false;
    QuickCodeTable QuickCode;  // whole contract codes
    QuickCodeTable QuickMode;  // product prefixes
    // [PriceLink] UsePriceLink: quote double clicks and contract choices take
    // volume and price offset from DefaultAmount.csv.
    bool UsePriceLink = true;

    // Cancel, modify and quick actions.
    bool DlClickWithDrawShowMessageBox = true;
    int WithDrawAllType = 0;  // 0..3
    bool WithdrawOnlyPrice = false;
    bool FillEntrust = false;
    bool QuickDropNeedConfirm = true;
    bool DopOpenNeedConfirm = true;
    bool QuickDropOpenNeedConfirm = true;
    int DropOpenType = 0;
    bool DbFastClose = false;
    bool FastLockHold = false;

    // Parked orders and plug-ins.
    bool UsePreEntrust = false;
    bool AutoCommToNormal = false;

    // Messages, sounds and locking.
    bool ShowErrorMsg = false;
    SoundPreferences Sounds;
    bool UseAutoLock = false;
    int AutoLockMinutes = 5;    // as stored
    int AutoLockSeconds = 300;  // as used: minutes x 60, below 57 -> 60
    bool MiniToTray = false;
    int ShowNameOnTaskNew = 0;

    // Displays.
    int FundHold = 0;
    int ProfitColor = 255;
    int LoseColor = 32768;
    bool ProfitPointDivPriceStep = true;
    bool bShowFundBar = true;
    bool bkeepCurQryPage = false;
    bool bShowOpenRealAvg = true;
    bool bShowBusinessPrice = true;
    bool bHideHoldTool = false;
    bool ShowTotalHolds = false;
    bool EntrustShowHold = false;
    int HoldFHeight = 145;
    bool MainShowCanWithDraw = false;
    bool HoldByHedge = true;  // "查持仓区分投机套保"
    bool ShowLevelPrice = false;
    bool ShowInfoHint = true;
    bool ShowStatus = true;
    bool ShowToolBar = true;
    bool LockToolBar = false;
    int MainMenuW = 320;
    bool FundVisible = false;
    bool BankVisible = false;
    int FlashShowTime = 500;      // as stored
    int QuoteRefreshMs = 500;     // as used: at least 100
    bool UseHQFlash = false;
    bool UseQuotationNet = true;
    int AlphaBlend = 0;
    int AlphaBlendValue = 0;
    QString CurrentTradeDate;
    QuotationTimes Quotation;

    // The five confirmation switches audited in CheckChange.ini.
    bool sameConfirmations(const TradePreferences& other) const;
};

// Where the loader finds its files.
struct PreferencePaths {
    QString userDir;     // the per-account folder (empty before login: nothing is read)
    QString programDir;  // holds Default.ini and res/sound
};

// Reads MyTrade.ini. On first use (no MyTrade.ini, Default.ini present) the
// template is copied and its sound keys made absolute. Corrections the
// loader makes (both quick tables on) are written back.
TradePreferences LoadTradeConfig(const PreferencePaths& paths, bool english = false);
// Reads the keys from an open file (no first-use copy). Writes back the quick-table fix.
TradePreferences ReadTradePreferences(IniFile& ini, const QString& programDir, bool english = false);

// Writes every key the preferences window edits.
void WriteWindowPreferences(IniFile& ini, const TradePreferences& prefs, bool english = false);

// Index of a quick-code key ("0".."9", "A".."Z", case-insensitive), or -1.
int QuickKeyIndex(QChar key);
// The ini key of entry i: "0".."9", then the letter with code i + 55.
QString QuickKeyName(int index);

// The entry-field order: five names separated by "|".
QString DefaultEntrustOrder();
// The five field positions 1..5 ("合约"=1 … "数量"=5) in the stored order;
// an unknown or missing name gives the default 1,2,3,4,5.
std::array<int, 5> EntrustFieldOrder(const QString& stored);

}  // namespace pravex::orders
