#pragma once
// When the bottom-right pop-up shows, and with which pages: the login-time
// notice (mode 0), after a message query answer (mode 1) and after a pushed
// message (mode 2). A pure decision over the pop-up's state, so that every
// combination is tested as a table. GUI thread.
namespace pravex::messages {

enum class PopupMode { Notice = 0, QueryAnswer = 1, Push = 2 };

struct PopupState {
    PopupMode mode = PopupMode::Notice;
    bool riskCode = false;       // a password-risk code is set
    int storeCount = 0;          // messages of the last full query
    int personalCount = 0;       // pushed messages not yet dismissed
    bool closed = false;         // the pop-up was closed in this run
    bool offThisRun = false;     // "不再提示" was ticked in this run
    bool storedShowHint = true;  // sShowHintMsg of the preferences
    int storedDate = 0;          // the trading date stored with it
    int tradeDate = 0;           // the current trading date
};

enum class PopupPage { None, Attention, Messages };

struct PopupDecision {
    bool run = false;                // the pop-up is touched at all
    bool show = false;               // shown (or kept shown) after the call
    bool attentionVisible = false;   // page "注意"
    bool messagesVisible = false;    // page "消息"
    PopupPage selected = PopupPage::None;
    bool includeStore = false;       // the list starts with the query's messages
    bool takeTotal = false;          // the counter's total follows the new list
    bool storeShowHintAgain = false; // sShowHintMsg is written back as true
};

// Message pop-ups are off for the rest of the trading date when the trader
// ticked "不再提示" on it.
bool MessagesSwitchedOff(const PopupState& s);

PopupDecision DecidePopup(const PopupState& s);

}  // namespace pravex::messages
