#include "messages/NoticePopupRules.h"

namespace pravex::messages {

bool MessagesSwitchedOff(const PopupState& s) { return !s.storedShowHint && s.storedDate == s.tradeDate; }

PopupDecision DecidePopup(const PopupState& s) {
    PopupDecision d;
    // Nothing to say, or the trader silenced the pop-up for this run.
    if ((!s.riskCode && s.personalCount == 0 && s.storeCount == 0) || s.offThisRun) return d;
    d.run = true;
    d.attentionVisible = s.riskCode;
    if (s.mode == PopupMode::Notice) {
        d.selected = s.riskCode ? PopupPage::Attention : PopupPage::None;
        d.show = true;
        return d;
    }
    const bool allowed = !MessagesSwitchedOff(s);
    d.storeShowHintAgain = allowed;
    const int listed = (s.closed ? 0 : s.storeCount) + s.personalCount;
    if (!allowed || listed == 0) {
        // Only the risk warning is left to show, if there is one and nobody closed it.
        d.selected = s.riskCode ? PopupPage::Attention : PopupPage::None;
        d.show = s.riskCode && !s.closed;
        return d;
    }
    d.messagesVisible = true;
    d.selected = PopupPage::Messages;
    d.includeStore = !s.closed;
    d.takeTotal = !(s.mode == PopupMode::QueryAnswer && s.closed);
    d.show = true;
    return d;
}

}  // namespace pravex::messages
