#pragma once
// The requests plug-ins make of the main window, as one narrow interface:
// ServeWindowRequest turns a request (its message number and the copies the
// host took of its data) into one call of IPluginWindow. The host runs it on
// the GUI thread, so IPluginWindow is implemented by window code only.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "plugin/PluginAbi.h"

namespace pravex::plugin {

// One row of a quote board as request 3023 reads it: the cells' texts.
struct BoardQuote {
    QString code, last, bid, ask, down, up;
};

enum class PluginTradePage { Orders, Parked, Condition };  // "F3委托挂单", "预埋挂单", "条件/止损(盈)单"

class IPluginWindow {
public:
    virtual ~IPluginWindow() = default;
    // Answer line: green when `ok`.
    virtual void ShowReturnMsg(const QString& text, bool ok) = 0;
    // Order hint line: kind 0 green, -1 and -2 red.
    virtual void ShowEntrustHint(int kind, const QString& text) = 0;
    virtual void OrderLog(const QString& text, int level) = 0;
    virtual void AppLog(const QString& text, int level) = 0;
    virtual void OpenHelp(const QString& topic) = 0;
    // Quote subscriptions: contract codes separated by ",".
    virtual void Subscribe(const QString& codes) = 0;
    virtual void SubscribeTradeCard(const QString& codes) = 0;
    virtual void ShowTradePage(PluginTradePage page) = 0;
    virtual void ShowCombinationQuotes() = 0;
    // Selects the contract on the quote boards; `depthToo`: also in the
    // depth frame while generic order entry is on.
    virtual void SelectContract(const QString& code, bool depthToo) = 0;
    virtual void ReloadParkedOrders() = 0;
    // "总在最前": set to `on`, or toggled.
    virtual void SetStayOnTop(bool on) = 0;
    virtual void ToggleStayOnTop() = 0;
    virtual void RestoreLevelPrice() = 0;
    virtual void RestoreHedge() = 0;
    // Hides the order panel and shows the condition page.
    virtual void HideOrderPanel() = 0;
    virtual void EnterProgramDirectory() = 0;
    virtual void StatementConfirmed() = 0;
    virtual void PlayStatusSound(char status) = 0;
    virtual void RefreshTradePages() = 0;
    virtual void ArrangeTradePage() = 0;
    // Request 4013: the value to keep and hand to the condition plug-in.
    virtual void KeepConditionValue(std::int32_t value) = 0;
    virtual void PositionProfits(const QString& code) = 0;
    // Request 3023: the row of `code` (ignoring case) on the quote board in
    // front; none for a code that board does not show, or with the
    // combination or trade-card board in front.
    virtual std::optional<BoardQuote> BoardQuoteOf(const QString& code) = 0;
    // Fund figures separated by "|".
    virtual void FundFigures(const QString& figures) = 0;
    // Order by text (1002); `value` is the character code of "0", "1" or "2".
    virtual void OrderByText(std::int64_t value, const QString& text) = 0;
    virtual void EndApplication() = 0;
};

// Writes a board row into a plug-in's snapshot record: a bid or ask shown as
// "-" gives the last price; every text is cut to its field, the code to 16
// characters.
void FillQuoteSnapshot(PravexQuoteSnapshot& record, const BoardQuote& quote);

// Request 3003: where each of the "|"-separated fund figures goes in the
// fund grid (column, row). A cell marked `captioned` is written only when
// its row's caption (column 0) is not empty.
struct FundCell {
    int column;
    int row;
    QString text;
    bool captioned = false;
};
std::vector<FundCell> FundFigureCells(const QString& figures);

// Requests 6 and 3036: the file of a help topic such as "html\page.htm" in
// the help folder `helpDir`; none for a topic that is empty, absolute,
// leaves the folder (also through a link) or names no file.
std::optional<QString> HelpPagePath(const QString& helpDir, const QString& topic);

// One request; false for a message this interface does not serve.
bool ServeWindowRequest(IPluginWindow& window, int message, const QByteArray& text, int subKind, std::int64_t value);

}  // namespace pravex::plugin
