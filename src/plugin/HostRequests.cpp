#include "plugin/HostRequests.h"

namespace pravex::plugin {

namespace {

// Plug-in texts are in the platform's encoding, as the host's other requests take them.
QString decoded(const QByteArray& text) { return QString::fromLocal8Bit(text); }

// Requests 3016 and 4019: where the text goes by sub-kind.
void logBySubKind(IPluginWindow& w, int subKind, const QString& text) {
    switch (subKind) {
    case 0: w.AppLog(text, 2); break;
    case 1: w.OrderLog(text, 5); break;
    case 2: w.OrderLog(text, 2); break;
    case 3: w.ShowEntrustHint(0, text); break;
    case 4: w.ShowEntrustHint(-1, text); break;
    case 5: w.OrderLog(text, 1); break;
    default: break;
    }
}

}  // namespace

bool ServeWindowRequest(IPluginWindow& w, int message, const QByteArray& raw, int subKind, std::int64_t value) {
    const QString text = decoded(raw);
    switch (message) {
    case 6:
    case 3036: w.OpenHelp(text); return true;
    case 1002: w.OrderByText(value, text); return true;
    case 3001: w.Subscribe(text); return true;
    case 3002: w.PositionProfits(text); return true;
    case 3003: w.FundFigures(text); return true;
    case 3006: w.ShowTradePage(PluginTradePage::Orders); return true;
    case 3007:
        if (subKind == -2 || subKind == -1) w.ShowEntrustHint(subKind, text);
        else if (subKind == 0) w.OrderLog(text, 5);
        else if (subKind == 1) w.ShowEntrustHint(0, text);
        return true;
    case 3008: w.ShowCombinationQuotes(); return true;
    case 3009: w.RestoreLevelPrice(); return true;
    case 3010:
    case 3028: w.SelectContract(text, true); return true;
    case 3011: w.ReloadParkedOrders(); return true;
    case 3012: w.ShowTradePage(PluginTradePage::Parked); return true;
    case 3014: w.ShowReturnMsg(text, subKind == 0); return true;
    case 3015: w.SelectContract(text, false); return true;
    case 3016:
    case 4019: logBySubKind(w, subKind, text); return true;
    case 3017:
        if (subKind == 0) w.Subscribe(text);
        return true;
    case 3018: w.SetStayOnTop(value == 0); return true;  // the menu command toggles the given state
    case 3019: w.HideOrderPanel(); return true;
    case 3021: w.EnterProgramDirectory(); return true;
    case 3024: w.StatementConfirmed(); return true;
    case 3025: w.PlayStatusSound(char(value)); return true;
    case 3037: w.SubscribeTradeCard(text); return true;
    case 4001: w.ToggleStayOnTop(); return true;
    case 4003: w.RefreshTradePages(); return true;
    case 4010: w.ArrangeTradePage(); return true;
    case 4013: w.KeepConditionValue(std::int32_t(value)); return true;
    case 4021: w.RestoreHedge(); return true;
    case 5000: w.EndApplication(); return true;
    default: return false;
    }
}

}  // namespace pravex::plugin
