/*
 * Runs the order-entry ticket. Handlers named after the panel's widgets update one panel_ state
 * struct, read contract, quote, trading-code and position facts from the market and session ports,
 * and emit changed() so the view redraws from panel_. A code is committed in cbbEntrustCodeExit,
 * which loads the contract through RefreshCodeInfo (tick tag, exchange, offset list, trading
 * codes, holdings); quotes then reach the info fields and, in follow mode, the price through
 * QuoteArrived. btnEntrustClick validates through CheckEntrustInput, may show a delivery prompt,
 * hands the request to sender_, and then resets the panel as the preferences say. The touched_
 * bits and the editing_, priceFocused_ and suppressPriceLink_ flags are shared guards that keep
 * automatic fills from overwriting what the trader is entering.
 */
#include "orders/EntrustTicket.h"

#include <cmath>

#include "base/Gbk.h"
#include "i18n/Translation.h"
#include "orders/DeliveryPrompt.h"
#include "orders/EntrustChoices.h"
#include "orders/PriceMath.h"

namespace pravex::orders {

// sender_ is built from the same ports as the ticket. The panel starts as a buy and an open, with
// the offset list for an empty exchange.
TEntrustTicket::TEntrustTicket(Ports ports, QObject* parent)
    : QObject(parent),
      ports_(ports),
      sender_(ports.session, ports.market, ports.log, ports.prompts, ports.lines, ports.clock) {
    panel_.direction = kBuyItem;
    panel_.offsetItems = OffsetItems(QString(), false);
    panel_.offset = kOpenItem;
}

// Looks the text up in the current translator on every call, so a language switch applies to the
// next text that is built.
QString TEntrustTicket::tr(const QString& text) const { return i18n::Translator::current().GetTransInfo(text); }

// Persists one preference through the optional callback; with no callback set, the change lives
// only in memory.
void TEntrustTicket::writeParam(const QString& key, const QString& value) {
    if (writeParam_) writeParam_(key, value);
}

void TEntrustTicket::setPreferences(const TradePreferences& prefs) {
    prefs_ = prefs;
    sender_.setPreferences(prefs);
    // Only modes 0 and 1 are taken; any other FlashEntrustPrice value keeps the current price
    // mode.
    if (prefs.FlashEntrustPrice == 0 || prefs.FlashEntrustPrice == 1) panel_.priceMode = prefs.FlashEntrustPrice;
    panel_.hedgeChecked = prefs.CheckHedge;
    // The offset list follows the close-today-then-close switch.
    if (!panel_.exchange.isEmpty()) setOffsetItems(OffsetItems(panel_.exchange, prefs.OpenDropTodayAndHis));
    emit changed();
}

void TEntrustTicket::setSession(const TicketSession& s) {
    session_ = s;
    // The fund account goes to sender_ so that the orders it builds carry it.
    sender_.setFundAccount(s.fundAccount);
}

// Each EntrustField is one bit of touched_: a field whose value is 3 sets 0x8. Values must stay
// below 32 for the shift to be defined.
void TEntrustTicket::markTouched(EntrustField field) { touched_ |= 1u << unsigned(field); }

bool TEntrustTicket::touched(EntrustField field) const { return touched_ & (1u << unsigned(field)); }

QString TEntrustTicket::priceModeText() const {
    return tr(panel_.priceMode == 1 ? QStringLiteral("跟随价") : QStringLiteral("固定价"));
}

// For F4 the hedge comes from the word after '|' in the selected trading-code item, as
// FillFutuAccount builds it ("code|word"). A missing or unknown word gives '0'. Every other
// exchange uses the checkbox.
char TEntrustTicket::currentHedge() const {
    if (panel_.exchange == QLatin1String("F4")) {
        const QString h = HedgeCodeOfWord(panel_.tradingCode.section(QLatin1Char('|'), 1, 1));
        return h.isEmpty() ? '0' : h[0].toLatin1();
    }
    return panel_.hedgeChecked ? '1' : '0';
}

// The enable amounts depend on code, direction, offset and price. They are blanked whenever one of
// these changes and stay blank until SetMaxEntrustAmount answers.
void TEntrustTicket::clearAvailable() {
    panel_.enableAmount.clear();
    panel_.maxEnableAmount.clear();
}

// Clears every quote, limit, fund and holding field, plus the amounts.
void TEntrustTicket::clearInfo() {
    panel_.bid.clear();
    panel_.ask.clear();
    panel_.upLimit.clear();
    panel_.downLimit.clear();
    panel_.enableMoney.clear();
    panel_.holdInfo.clear();
    clearAvailable();
}

void TEntrustTicket::setOffsetItems(const QStringList& items) {
    panel_.offsetItems = items;
    // An item removed while selected first resets the selection to "1 开仓".
    if (!items.contains(panel_.offset)) panel_.offset = kOpenItem;
}

// Items not in the current list are ignored, so a caller must set the list before selecting
// (FillFromPosition does this).
void TEntrustTicket::selectOffset(const QString& item) {
    if (panel_.offsetItems.contains(item)) panel_.offset = item;
}

// Each of the day's contracts becomes a history item with a count of 0.
std::vector<THistoryEntrustItem> TEntrustTicket::dayContracts() const {
    std::vector<THistoryEntrustItem> day;
    for (const ContractFacts& c : ports_.market.contracts()) day.push_back({c.Code, c.Name, 0});
    return day;
}

void TEntrustTicket::loadHistory() {
    // Loads at most once, and only with a path set; later calls return at once.
    if (history_.loaded() || historyPath_.isEmpty()) return;
    // The entries are matched against the day's contracts: without any yet,
    // the file is read when they arrive (contractsArrived).
    std::vector<THistoryEntrustItem> day = dayContracts();
    if (day.empty()) return;
    history_.setContracts(std::move(day));
    const HistoryLoadResult r = history_.load(historyPath_);
    // Each line the loader could not use is shown on the message line, one message per line.
    for (const QString& bad : r.badLines) ports_.lines.ShowReturnMsg(0, bad);
    ports_.log.write(5, tr(QStringLiteral("读取历史下单合约信息")) + QString::number(r.read) + tr(QStringLiteral("条")));
    ports_.log.write(5, tr(QStringLiteral("历史下单合约信息有效")) + QString::number(r.valid) + tr(QStringLiteral("条")));
}

// Before the history is loaded, this is the deferred load that loadHistory waits for. After it,
// only the contract list is replaced, so filtering follows the newly arrived contracts.
void TEntrustTicket::contractsArrived() {
    if (!history_.loaded())
        loadHistory();
    else
        history_.setContracts(dayContracts());
}

bool TEntrustTicket::saveHistory() {
    // A history that was never loaded is not written, so the file is not replaced by an empty set.
    if (!history_.loaded() || historyPath_.isEmpty()) {
        ports_.log.write(5, tr(QStringLiteral("未写入历史下单合约信息！")));
        return false;
    }
    const bool ok = history_.save(historyPath_);
    // Logged at level 5 on success and 6 on failure, with the number of entries held.
    ports_.log.write(ok ? 5 : 6, tr(QStringLiteral("写入历史下单合约信息")) + QString::number(history_.entryCount()) +
                                     tr(QStringLiteral("条")));
    return ok;
}

// ---- code box

void TEntrustTicket::cbbEntrustCodeChange(const QString& text) {
    panel_.code = text;
    // A quick-code hit replaces the typed text with the table's text for it.
    if (auto hit = ApplyQuickCode(text.trimmed(), prefs_)) panel_.code = hit->text;
    // Price and volume belonged to the previous code and are dropped at every keystroke.
    panel_.price.clear();
    panel_.volume.clear();
    ports_.lines.ShowReturnMsg(1, QString());
    if (prefs_.UseFilterSearch) {
        loadHistory();
        // With filter search on, the drop-down lists the history entries that match the current
        // text.
        panel_.codeItems = history_.filterItems(panel_.code);
    }
    clearInfo();
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::cbbEntrustCodeSelect(const QString& item) {
    // The selected item is reduced with CodeOnly. The contract itself is loaded only when the box
    // is left.
    panel_.code = CodeOnly(item);
    emit changed();
}

void TEntrustTicket::cbbEntrustCodeDropDown() {
    if (prefs_.UseQuickCode || prefs_.UseQuickMode) {
        QStringList items;
        // UseQuickCode takes precedence over UseQuickMode. Empty and duplicate entries are dropped
        // and first order is kept: {"a", "", "a", "b"} gives {"a", "b"}.
        const QuickCodeTable& table = prefs_.UseQuickCode ? prefs_.QuickCode : prefs_.QuickMode;
        for (const QString& e : table)
            if (!e.isEmpty() && !items.contains(e)) items << e;
        panel_.codeItems = items;
    } else if (prefs_.UseFilterSearch && panel_.code.trimmed().isEmpty()) {
        panel_.price.clear();
        panel_.volume.clear();
        panel_.codeItems = history_.filterItems(QString());
    }
    emit changed();
}

// Returns false only for an unknown code, so the caller can keep focus in the box. An empty code
// passes and still runs the price link.
bool TEntrustTicket::cbbEntrustCodeExit() {
    const QString typed = CodeOnly(panel_.code);
    panel_.code = typed;
    if (!typed.isEmpty()) {
        const std::optional<ContractFacts> c = ports_.market.contract(typed);
        if (!c) {
            ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("合约代码不存在！[")) + typed + QLatin1Char(']'));
            emit changed();
            return false;
        }
        // The typed text is replaced by the contract's own code. FillFutuAccount then runs with
        // keep false, which re-selects the current code if the box already lists this exchange's
        // codes.
        panel_.code = c->Code;
        RefreshCodeInfo(c->Code, false, currentHedge());
        emit codeChosen(c->Code);
        FillFutuAccount(c->Exchange, false, QString());
        UpdateProductPriceState();
    }
    FillByPriceLink(false);
    emit changed();
    return true;
}

void TEntrustTicket::cbbFutuAccountChange(const QString& text) {
    panel_.tradingCode = text;
    // On F4 the hedge follows the trading code, so a new selection changes which position is
    // counted.
    if (panel_.exchange == QLatin1String("F4")) refreshHoldings();
    emit changed();
}

// ---- contract load

void TEntrustTicket::RefreshEntrustInfo(const std::optional<QuoteFacts>& q) {
    // Without a quote, every info field and both amounts are cleared.
    if (!q) {
        clearInfo();
        return;
    }
    panel_.upLimit = FormatPrice(q->UpLimit);
    panel_.downLimit = FormatPrice(q->DownLimit);
    // A missing side shows "-", which the bid and ask double-click handlers refuse to copy.
    panel_.bid = q->HasBid ? FormatOnTick(q->Bid, panel_.priceTag) : QStringLiteral("-");
    panel_.ask = q->HasAsk ? FormatOnTick(q->Ask, panel_.priceTag) : QStringLiteral("-");
    // Funds are replaced only when the port returns a value; otherwise the old text stays.
    if (auto funds = ports_.market.availableFunds()) panel_.enableMoney = QString::number(*funds, 'f', 2);
}

// Shows closable lots as "longs/shorts"; a missing position counts 0. On F1 both hedge flags are
// summed: 3 speculative and 2 hedged longs give "5/...". Other exchanges count only
// currentHedge().
void TEntrustTicket::refreshHoldings() {
    const QString code = CodeOnly(panel_.code);
    auto volume = [&](char direction, char hedge) {
        return ports_.market.position(code, direction, hedge).value_or(HoldFacts{}).Closable;
    };
    int longs = 0, shorts = 0;
    if (panel_.exchange == QLatin1String("F1")) {
        longs = volume('1', '0') + volume('1', '1');
        shorts = volume('2', '0') + volume('2', '1');
    } else {
        const char hedge = currentHedge();
        longs = volume('1', hedge);
        shorts = volume('2', hedge);
    }
    panel_.holdInfo = QStringLiteral("%1/%2").arg(longs).arg(shorts);
}

void TEntrustTicket::RefreshCodeInfo(const QString& rawCode, bool keepTradingCode, char hedge) {
    // Does nothing at all while the session is disconnected.
    if (!ports_.session.IsConnected()) return;
    const QString code = CodeOnly(rawCode);
    const std::optional<ContractFacts> c = ports_.market.contract(code);
    const std::optional<QuoteFacts> q = ports_.market.quote(code);
    // An unknown contract gives tick 0 and product kind '1'. The exchange keeps its previous
    // value.
    panel_.priceTag = TickTag(c ? c->PriceTick : 0);
    panel_.productKind = c ? c->ProductKind : '1';
    if (c) panel_.exchange = c->Exchange;
    if (q) {
        RefreshEntrustInfo(q);
    } else {
        // A contract without a quote shows "0" in all four info fields until QuoteArrived fills
        // them.
        panel_.bid = panel_.ask = panel_.upLimit = panel_.downLimit = QStringLiteral("0");
    }
    if (panel_.exchange == QLatin1String("F1") || panel_.exchange == QLatin1String("F4"))
        panel_.code = panel_.code.toUpper();
    // Fill an empty fixed price with the last price; a missing last price
    // leaves the box empty rather than "0", which would mean a market order.
    const QString price = panel_.price.trimmed();
    if ((price.isEmpty() || price == QLatin1String("0")) && panel_.priceMode == 0 && q) {
        // Product kind '8' takes the last price even when it is zero; other kinds need a non-zero
        // last price.
        if (q->Last != 0 || panel_.productKind == '8') panel_.price = FormatOnTick(q->Last, panel_.priceTag);
    }
    setOffsetItems(OffsetItems(panel_.exchange, prefs_.OpenDropTodayAndHis));
    if (panel_.exchange == QLatin1String("F4")) {
        panel_.hedgeChecked = false;
        panel_.hedgeEnabled = false;
    } else {
        panel_.hedgeEnabled = true;
    }
    // Trading codes are refilled unless the box already holds this exchange's codes and a
    // selection.
    if (!(panel_.tradingCodeExchange == panel_.exchange && !panel_.tradingCode.isEmpty()))
        FillFutuAccount(panel_.exchange, keepTradingCode, QString());
    Q_UNUSED(hedge);
    refreshHoldings();
    // A position double click closes at the best price on the other side:
    // the ask for a buy, the bid for a sell. An empty side keeps the last
    // price ("0" would mean a market order).
    if (pendingBidAskFill_ && q) {
        const double best = pendingBidAskFill_ == '1' ? q->Ask : q->Bid;
        if (best > 0) panel_.price = FormatOnTick(best, panel_.priceTag);
    }
    // Cleared on every path, so only the load that FillFromPosition starts uses the book side.
    pendingBidAskFill_ = 0;
    emit changed();
}

// Picks the trading code in this order: preferredIn, then the current selection (when the box
// already lists this exchange with more than one item and keep is false), then the defaults below.
void TEntrustTicket::FillFutuAccount(const QString& exchange, bool keep, const QString& preferredIn) {
    const std::vector<TradingCodeFacts> codes = ports_.market.tradingCodes(exchange);
    const bool sameBox = panel_.tradingCodeExchange == exchange && panel_.tradingCodeItems.size() > 1;
    QString preferred = preferredIn;
    if (sameBox && !keep && !panel_.tradingCode.isEmpty())
        preferred = panel_.tradingCode.section(QLatin1Char('|'), 0, 0);
    panel_.tradingCodeExchange = exchange;
    panel_.tradingCodeItems.clear();
    // Cleared before refilling, so an empty result leaves no stale selection behind.
    panel_.tradingCode.clear();
    const bool f4 = exchange == QLatin1String("F4");
    // Non-F4 items are bare codes. F4 items are "code|word", the word chosen by Type "2" or "3",
    // with any other Type given the first word.
    for (const TradingCodeFacts& t : codes) {
        if (!f4) {
            panel_.tradingCodeItems << t.Code;
            continue;
        }
        QString word = QStringLiteral("投机");
        if (t.Type == QLatin1String("2")) word = QStringLiteral("套保");
        else if (t.Type == QLatin1String("3")) word = QStringLiteral("套利");
        panel_.tradingCodeItems << t.Code + QLatin1Char('|') + tr(word);
    }
    if (panel_.tradingCodeItems.isEmpty()) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("获取交易编码失败,请检查输入的合约代码是否正确!")));
        return;
    }
    if (!preferred.isEmpty()) {
        for (const QString& item : panel_.tradingCodeItems)
            if (item.section(QLatin1Char('|'), 0, 0) == preferred) panel_.tradingCode = item;
        if (!panel_.tradingCode.isEmpty()) return;
    }
    if (f4) {
        // F4 takes the last item when bF4HedgeDefault is set, otherwise the first. Editability and
        // focus are left as they were.
        panel_.tradingCode = prefs_.bF4HedgeDefault ? panel_.tradingCodeItems.last() : panel_.tradingCodeItems.first();
    } else if (panel_.tradingCodeItems.size() == 1) {
        panel_.tradingCode = panel_.tradingCodeItems.first();
        panel_.tradingCodeEditable = false;
        emit focusRequested(EntrustField::Direction);
    } else {
        panel_.tradingCodeEditable = true;
        emit focusRequested(EntrustField::TradingCode);
    }
}

// ---- direction, offset, hedge

void TEntrustTicket::cbbEntrustBSChange(const QString& text) {
    const bool changedDirection = DirectionCode(text) != DirectionCode(panel_.direction);
    panel_.direction = text;
    // The price link runs only when the direction code really changes and no programmatic fill is
    // running.
    if (changedDirection && !suppressPriceLink_) FillByPriceLink(false);
    clearAvailable();
    // The max amount is asked for only when both a code and a price are present.
    if (!CodeOnly(panel_.code).isEmpty() && !panel_.price.trimmed().isEmpty()) QueryMaxEntrustAmount();
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::cbbEntrustKPChange(const QString& text) {
    panel_.offset = text;
    clearAvailable();
    if (!CodeOnly(panel_.code).isEmpty() && !panel_.price.trimmed().isEmpty()) QueryMaxEntrustAmount();
    // Any offset other than code '1' is a close, so the closable holdings are shown fresh.
    if (OffsetCode(text) != QLatin1Char('1')) refreshHoldings();
    emit changed();
}

void TEntrustTicket::chkHedgeClick(bool checked) {
    panel_.hedgeChecked = checked;
    // Persisted as "1" or "0", the same values setPreferences reads back.
    writeParam(QStringLiteral("CheckHedge"), checked ? QStringLiteral("1") : QStringLiteral("0"));
    refreshHoldings();
    emit changed();
}

// ---- price and volume

void TEntrustTicket::edtEntrustPriceChange(const QString& text, bool typedByUser) {
    panel_.price = text;
    // A price the trader types while following, with AutoToStable and an UpdateTimeInterval of 0,
    // switches the panel to a fixed price. The switch is persisted.
    if (typedByUser && prefs_.AutoToStable && panel_.priceMode == 1 && prefs_.UpdateTimeInterval == 0) {
        panel_.priceMode = 0;
        writeParam(QStringLiteral("FlashEntrustPrice"), QStringLiteral("0"));
    }
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::edtProductPriceChange(const QString& text) {
    panel_.protectPrice = text;
    emit changed();
}

void TEntrustTicket::edtEntrustAmountChange(const QString& text) {
    panel_.volume = text;
    emit changed();
}

void TEntrustTicket::udEntrustPriceClick(bool up) {
    const PriceStep step = StepPrice(panel_.price, panel_.priceTag, up, panel_.productKind == '8');
    // Unlike the volume step, an unusable price clears the box.
    if (step.result == StepResult::NotANumber) {
        ports_.prompts.warn(tr(QStringLiteral("错误信息")), tr(QStringLiteral("委托价格输入非法！")));
        // Cleared rather than "0": a zero price would be sent as a market order.
        panel_.price.clear();
        emit changed();
        return;
    }
    panel_.price = step.text;
    // A step changes the price in the same way as typing, so it makes the same switch to fixed
    // mode.
    if (prefs_.AutoToStable && panel_.priceMode == 1 && prefs_.UpdateTimeInterval == 0) {
        panel_.priceMode = 0;
        writeParam(QStringLiteral("FlashEntrustPrice"), QStringLiteral("0"));
    }
    emit focusRequested(EntrustField::Price);
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::udEntrustAmountClick(bool up) {
    const std::optional<QString> v = StepVolume(panel_.volume, panel_.volumeStep, up);
    // An unusable volume leaves the box as it was.
    if (!v) {
        ports_.prompts.warn(tr(QStringLiteral("错误信息")), tr(QStringLiteral("委托手数输入非法！")));
        return;
    }
    panel_.volume = *v;
    emit changed();
}

void TEntrustTicket::edtEntrustPriceExit() {
    clearAvailable();
    // Nothing is checked or queried until code, direction, offset and price are all set.
    if (CodeOnly(panel_.code).isEmpty() || panel_.direction.isEmpty() || panel_.offset.isEmpty() ||
        panel_.price.trimmed().isEmpty()) {
        emit changed();
        return;
    }
    std::optional<double> p = ParsePrice(panel_.price);
    // The price is snapped only with a known tick (priceTag > 0). An unparsable price stays as
    // typed, and QueryMaxEntrustAmount then returns without querying.
    if (p && panel_.priceTag > 0) {
        *p = SnapToTick(*p, panel_.priceTag);
        panel_.price = FormatOnTick(*p, panel_.priceTag);
    }
    if (p && *p > kMaxPrice) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("委托价格超出系统限制！")));
    } else {
        QueryMaxEntrustAmount();
        UpdateProductPriceState();
    }
    emit changed();
}

// Returns false to keep focus in the protect box, and true when there is nothing to check.
bool TEntrustTicket::edtProductPriceExit() {
    if (CodeOnly(panel_.code).isEmpty() || panel_.direction.isEmpty() || panel_.offset.isEmpty() ||
        panel_.price.trimmed().isEmpty())
        return true;
    const std::optional<double> price = ParsePrice(panel_.price);
    // A price of 0 is a market order, and it needs a protect price.
    if (price && *price == 0 && panel_.protectPrice.trimmed().isEmpty()) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("市价单请填写保护价！")));
        return false;
    }
    if (panel_.protectPrice.trimmed().isEmpty()) return true;
    const std::optional<double> protect = ParsePrice(panel_.protectPrice);
    if (!protect) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("保护价格输入非法！")));
        return false;
    }
    if (*protect > kMaxPrice) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("保护价格超出系统限制！")));
        return false;
    }
    const std::optional<double> up = ParsePrice(panel_.upLimit), down = ParsePrice(panel_.downLimit);
    // Protect prices below 0.00001 skip the limit check. Both limits must parse; "-" or empty
    // limits skip it too.
    if (up && down && *protect > 0.00001 && (*protect < *down || *protect > *up)) {
        ports_.lines.ShowReturnMsg(0, tr(QStringLiteral("保护价格超出涨跌停价！")) + CodeOnly(panel_.code) +
                                          QLatin1Char(':') + panel_.protectPrice + QStringLiteral(" not in[") +
                                          panel_.downLimit + QLatin1Char(' ') + panel_.upLimit + QLatin1Char(']'));
        return false;
    }
    QueryMaxEntrustAmount();
    return true;
}

// A visible protect box with a non-zero price mirrors the price and is locked: "3500" gives a
// protect price of "3500" that cannot be edited. A price of 0 or one that cannot be parsed unlocks
// the box, clearing it once when it leaves the mirrored state.
void TEntrustTicket::UpdateProductPriceState() {
    panel_.protectVisible = ProtectPriceVisible(CodeOnly(panel_.code), panel_.exchange);
    const std::optional<double> p = ParsePrice(panel_.price);
    if (panel_.protectVisible && p && *p != 0) {
        panel_.protectEnabled = false;
        panel_.protectPrice = panel_.price.trimmed();
    } else {
        // Leaving the mirrored state: the box must be filled in for the market order.
        if (!panel_.protectEnabled) panel_.protectPrice.clear();
        panel_.protectEnabled = true;
    }
}

void TEntrustTicket::lblEntrustPriceDblClick() {
    // Toggles between 0 (fixed) and 1 (follow) and persists the new mode.
    panel_.priceMode = panel_.priceMode == 1 ? 0 : 1;
    writeParam(QStringLiteral("FlashEntrustPrice"), QString::number(panel_.priceMode));
    if (panel_.priceMode == 1) {
        const QString code = CodeOnly(panel_.code);
        if (auto q = ports_.market.quote(code)) {
            // Entering follow mode resets the throttle and refreshes from the current quote at
            // once. The guards in RefreshFollowPrice can still skip that refresh.
            follow_ = FollowThrottle{};
            RefreshFollowPrice(code, *q);
        }
    }
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::lbledtBuyPriceDblClick() {
    // Copies the bid and turns the order into a sell. Going through cbbEntrustBSChange reruns the
    // price link and the max-amount query.
    if (panel_.bid.isEmpty() || panel_.bid == QLatin1String("-")) return;
    panel_.price = panel_.bid;
    cbbEntrustBSChange(kSellItem);
}

void TEntrustTicket::lbledtSellPriceDblClick() {
    if (panel_.ask.isEmpty() || panel_.ask == QLatin1String("-")) return;
    panel_.price = panel_.ask;
    cbbEntrustBSChange(kBuyItem);
}

void TEntrustTicket::RefreshFollowPrice(const QString& code, const QuoteFacts& quote) {
    // A fixed price that is already filled is never replaced.
    if (panel_.priceMode == 0 && !panel_.price.trimmed().isEmpty()) return;
    // A price the trader typed, or is typing, is his.
    if (touched(EntrustField::Price) || editing_ || priceFocused_) return;
    // The quote must be for the panel's code, compared without case.
    if (QString::compare(CodeOnly(panel_.code), code, Qt::CaseInsensitive) != 0 || code.isEmpty()) return;
    const std::int64_t now = ports_.clock.monotonicMs();
    if (!follow_.due(now, prefs_.UpdateTimeInterval)) return;
    // Any direction code but '2' is treated as a buy ('1').
    const char direction = DirectionCode(panel_.direction) == QLatin1Char('2') ? '2' : '1';
    const std::optional<double> price =
        FollowPrice(direction, quote, prefs_.FollowAsLastPrice, usePriceLink_ ? priceLinks_.findExact(code) : std::nullopt);
    if (!price) return;
    panel_.price = FormatOnTick(*price, panel_.priceTag);
    follow_.mark(now);
    UpdateProductPriceState();
    emit changed();
}

void TEntrustTicket::QuoteArrived(const QString& code, const QuoteFacts& quote) {
    const QString mine = CodeOnly(panel_.code);
    // Quotes for other codes, or any quote while the code box is empty, are ignored.
    if (mine.isEmpty() || QString::compare(mine, code, Qt::CaseInsensitive) != 0) return;
    // A contract loaded before its first quote showed zeros: the
    // information fields follow every quote; the entry fields are not touched.
    RefreshEntrustInfo(quote);
    emit changed();
    // Runs after changed(), so the info fields redraw even when the follow price is skipped.
    RefreshFollowPrice(code, quote);
}

void TEntrustTicket::RefreshAccountInfo() {
    // Runs only once a contract load has shown holdings (holdInfo non-empty).
    if (CodeOnly(panel_.code).isEmpty() || panel_.holdInfo.isEmpty()) return;
    if (auto funds = ports_.market.availableFunds()) panel_.enableMoney = QString::number(*funds, 'f', 2);
    refreshHoldings();
    emit changed();
}

void TEntrustTicket::FillByPriceLink(bool reload) {
    const QString code = CodeOnly(panel_.code);
    // Returns early when linking is off, the code is empty, or a fill has suppressed the link.
    if (!usePriceLink_ || code.isEmpty() || suppressPriceLink_) return;
    // The contract's row on the board in front becomes the current one.
    const std::optional<ContractFacts> contract = ports_.market.contract(code);
    emit codeChosen(contract ? contract->Code : code);
    const char direction = DirectionCode(panel_.direction) == QLatin1Char('2') ? '2' : '1';
    const PriceLinkFill fill = orders::FillByPriceLink(code, direction, ports_.market.quote(code), priceLinks_, panel_.priceTag);
    // The price is taken together with the volume, even when it is empty; without a link volume
    // both fields are left alone.
    if (!fill.volume.isEmpty()) {
        panel_.volume = fill.volume;
        // No price to start from empties the box: the previous contract's
        // price must not stay for this one.
        panel_.price = fill.price;
    }
    // reload refreshes the contract but keeps the trading code selected.
    if (reload) RefreshCodeInfo(code, true, currentHedge());
    UpdateProductPriceState();
}

void TEntrustTicket::QueryMaxEntrustAmount() {
    if (!ports_.session.IsConnected()) return;
    const QString code = CodeOnly(panel_.code);
    const std::optional<double> price = ParsePrice(panel_.price);
    const QChar d = DirectionCode(panel_.direction), o = OffsetCode(panel_.offset);
    // The query needs a code, a parsable price and both direction and offset codes. The answer
    // arrives later through SetMaxEntrustAmount.
    if (code.isEmpty() || !price || d.isNull() || o.isNull()) return;
    ports_.session.Maxordervolume(code, d.toLatin1(), o.toLatin1(), *price, currentHedge());
}

void TEntrustTicket::SetMaxEntrustAmount(int enable, int maximum) {
    panel_.enableAmount = QString::number(enable);
    panel_.maxEnableAmount = QString::number(maximum);
    emit changed();
}

// ---- validation and sending

bool TEntrustTicket::CheckEntrustInput(TEntrustOrderReq& req) {
    // ValidateEntrust works only on this copy of the panel and session, and returns the request,
    // the message and the field to focus.
    EntrustInput in;
    in.code = panel_.code;
    in.exchange = panel_.exchange;
    in.tradingCode = panel_.tradingCode;
    in.direction = panel_.direction;
    in.offset = panel_.offset;
    in.price = panel_.price;
    in.protectPrice = panel_.protectPrice;
    in.protectVisible = panel_.protectVisible;
    in.volume = panel_.volume;
    in.hedgeChecked = panel_.hedgeChecked;
    in.upLimit = panel_.upLimit;
    in.downLimit = panel_.downLimit;
    // Product kind '8' is validated with negative prices allowed.
    in.allowNegativePrice = panel_.productKind == '8';
    in.needConfirmBill = session_.needConfirmBill;
    in.billConfirmed = session_.billConfirmed;
    EntrustCheckResult r = ValidateEntrust(in);
    if (!r.ok) {
        ports_.lines.ShowReturnMsg(0, tr(r.message));
        // The mini window shows the message but writes no log line.
        if (!miniWindow_) ports_.log.write(1, r.logMessage + PanelDescription(in));
        emit focusRequested(r.focus);
        return false;
    }
    ports_.lines.ShowReturnMsg(1, QString());
    if (prefs_.UseFilterSearch) {
        loadHistory();
        // A valid order adds one use of its code to the history when filter search is on, loading
        // the history first if needed.
        history_.count(r.code);
    }
    // req is written only when validation passes.
    req = r.req;
    return true;
}

bool TEntrustTicket::CheckDeliveryPrompt(const QString& code) {
    const std::optional<ContractFacts> c = ports_.market.contract(code);
    // An unknown contract, or one with no prompt due, passes without asking.
    if (!c) return true;
    DeliveryContext ctx{session_.tradeDate, ports_.market.tradingDays(), session_.clientType, prefs_.sPromptInfo};
    const std::optional<DeliveryKind> kind = DeliveryPromptKind(*c, ctx);
    if (!kind) return true;
    bool dontAsk = false;
    const bool go = ports_.prompts.deliveryPrompt(tr(DeliveryPromptText(*kind, c->Code)), dontAsk);
    // Ticking "don't ask" records the exchange and trade date in sPromptInfo and persists it,
    // whatever the answer was.
    if (dontAsk) {
        prefs_.sPromptInfo = WithPromptSuppressed(prefs_.sPromptInfo, c->Exchange, session_.tradeDate);
        writeParam(QStringLiteral("sPromptInfo"), prefs_.sPromptInfo);
    }
    return go;
}

// NormalDefaultKp 1 selects open, 2 selects a close, and 3 selects a close after an open was sent
// and open otherwise. Any other value keeps the current offset.
void TEntrustTicket::applyNormalDefaultKp(QChar sent) {
    auto selectClose = [&] {
        // With two items the close item is chosen. Otherwise only an open selection moves, to
        // close-today when SHFirstCloseToday is set; a close already selected stays.
        if (panel_.offsetItems.size() == 2) selectOffset(kCloseItem);
        else if (OffsetCode(panel_.offset) == QLatin1Char('1'))
            selectOffset(prefs_.SHFirstCloseToday ? kCloseTodayItem : kCloseItem);
    };
    switch (prefs_.NormalDefaultKp) {
    case 1: selectOffset(kOpenItem); break;
    case 2: selectClose(); break;
    case 3:
        if (sent == QLatin1Char('1')) selectClose();
        else selectOffset(kOpenItem);
        break;
    default: break;
    }
}

void TEntrustTicket::focusAfterSend() {
    static const EntrustField kPlaces[] = {EntrustField::Code, EntrustField::Direction, EntrustField::Offset,
                                           EntrustField::Price, EntrustField::Volume};
    // CurBackPlace is clamped to 0..4, so 7 focuses the volume and -1 focuses the code.
    emit focusRequested(kPlaces[std::clamp(prefs_.CurBackPlace, 0, 4)]);
}

SendResult TEntrustTicket::btnEntrustClick() {
    SendResult result;
    // The outcome stays Failed unless the send sets another one. Declined is used only when the
    // delivery prompt is refused.
    result.outcome = SendOutcome::Failed;
    TEntrustOrderReq req{};
    if (!CheckEntrustInput(req)) return result;
    const QString code = getField(req.ContractCode);
    // The mini window sends without a delivery prompt.
    if (!miniWindow_ && !CheckDeliveryPrompt(code)) {
        result.outcome = SendOutcome::Declined;
        return result;
    }
    if (!ports_.session.IsConnected()) {
        ports_.prompts.warn(tr(QStringLiteral("操作提示")), tr(QStringLiteral("交易服务器断开连接，请稍候重试！")));
        return result;
    }
    const QChar offset = OffsetCode(panel_.offset);
    // Offset code '6' on an exchange with close-today goes through SendDropTodayAndHis. An
    // Insufficient result returns before the panel is reset.
    if (HasCloseToday(panel_.exchange) && offset == QLatin1Char('6')) {
        result = sender_.SendDropTodayAndHis(req);
        if (result.outcome == SendOutcome::Insufficient) return result;
    } else {
        result = sender_.SendEntrust(req, false, EntrustSender::Normal);
        // The jump to the query page follows only a normal send that succeeded, and never from the
        // mini window.
        if (result.ok() && prefs_.AutoJumpToQuery && !miniWindow_) emit jumpToQuery();
    }
    // A failed send keeps the panel so the order can be checked and sent again.
    if (result.outcome == SendOutcome::Failed) {
        emit changed();
        return result;
    }
    // With DonotClearLastEntrustData set, price, volume and protect price stay for the next order.
    if (!prefs_.DonotClearLastEntrustData) {
        panel_.price.clear();
        panel_.volume.clear();
        panel_.protectPrice.clear();
    }
    // The mini window keeps whatever offset was sent.
    if (!miniWindow_) applyNormalDefaultKp(offset);
    // Everything the send does to the panel is done now; what the trader
    // changes from here on is his next order.
    resetTouched();
    if (miniWindow_) focusFirstField();
    else focusAfterSend();
    emit changed();
    return result;
}

SendResult TEntrustTicket::btnMarketOrderClick() {
    // UpdateProductPriceState runs before the send, so a protect box that mirrored the old price
    // is cleared and unlocked for the market order.
    panel_.price = QStringLiteral("0");
    UpdateProductPriceState();
    return btnEntrustClick();
}

void TEntrustTicket::btnCancelClick() {
    // Drops the touched marks, so automatic fills may write to the emptied fields again.
    resetTouched();
    panel_.code.clear();
    panel_.volume.clear();
    panel_.price.clear();
    panel_.protectPrice.clear();
    clearInfo();
    UpdateProductPriceState();
    focusFirstField();
    emit changed();
}

void TEntrustTicket::focusFirstField() {
    // EntrustFieldOrder numbers fields from 1, and its first entry chooses the focus; a value
    // outside 1..5 would index past kFields.
    const std::array<int, 5> order = EntrustFieldOrder(prefs_.EntrustOrder);
    static const EntrustField kFields[] = {EntrustField::Code, EntrustField::Direction, EntrustField::Offset,
                                           EntrustField::Price, EntrustField::Volume};
    emit focusRequested(kFields[order[0] - 1]);
}

void TEntrustTicket::setMiniWindow(bool on) {
    miniWindow_ = on;
    // Typing ends with the window that had the keyboard.
    editing_ = false;
    priceFocused_ = false;
    if (on) {
        UpdateProductPriceState();
        focusFirstField();
    }
    emit changed();
}

// ---- fills from other parts

void TEntrustTicket::FillFromPosition(const QString& code, const QString& exchange, const QString& tradingCode,
                                      char holdDirection, char hedge, HoldColumn clicked, int totalEnable,
                                      int todayOpen, int hisOpen) {
    resetTouched();  // the trader asked for this order
    // Builds the order that closes a held position: the opposite direction, the row's trading code
    // preferred, and the price from the opposite best quote.
    panel_.code = code;
    panel_.exchange = exchange;
    panel_.price.clear();
    panel_.volume.clear();
    FillFutuAccount(exchange, true, tradingCode);
    panel_.direction = holdDirection == '1' ? kSellItem : kBuyItem;
    if (exchange != QLatin1String("F4"))
        panel_.hedgeChecked = hedge == '1' && exchange != QLatin1String("F1");
    // Only this load takes the price from the book: the request never
    // outlives it (a load that does not run leaves nothing behind).
    pendingBidAskFill_ = holdDirection == '1' ? '2' : '1';
    // The link is suppressed so it cannot replace the book price or the lots during the load.
    suppressPriceLink_ = true;
    RefreshCodeInfo(code, true, hedge);
    suppressPriceLink_ = false;
    pendingBidAskFill_ = 0;
    UpdateProductPriceState();

    int lots = totalEnable;
    HoldColumn column = clicked;
    // A clicked column with zero lots falls back to Other, which starts from totalEnable.
    if ((clicked == HoldColumn::TodayOpen && todayOpen == 0) || (clicked == HoldColumn::HisOpen && hisOpen == 0))
        column = HoldColumn::Other;
    if (column == HoldColumn::TodayOpen) lots = todayOpen;
    else if (column == HoldColumn::HisOpen) lots = hisOpen;
    // Zero lots leaves the offset and volume as the load set them.
    if (lots != 0) {
        QString offset;
        // Example: column Other, todayOpen 2, hisOpen 3, SHFirstCloseToday off selects close with
        // 3 lots. With OpenDropTodayAndHis on it becomes close-today-then-close with totalEnable
        // lots.
        if (HasCloseToday(exchange)) {
            QStringList items{kOpenItem, kCloseItem, kCloseTodayItem};
            if (column == HoldColumn::TodayOpen) {
                offset = kCloseTodayItem;
                lots = todayOpen;
            } else if (column == HoldColumn::HisOpen) {
                offset = kCloseItem;
                lots = hisOpen;
            } else if (prefs_.SHFirstCloseToday && todayOpen != 0 && hisOpen != 0) {
                offset = kCloseTodayItem;
                lots = todayOpen;
            } else if (hisOpen != 0) {
                offset = kCloseItem;
                lots = hisOpen;
            } else {
                offset = kCloseTodayItem;
                lots = todayOpen;
            }
            if (prefs_.OpenDropTodayAndHis) {
                items << kCloseTodayThenCloseItem;
                if (!prefs_.SHFirstCloseToday && column == HoldColumn::Other && todayOpen != 0 && hisOpen != 0) {
                    offset = kCloseTodayThenCloseItem;
                    lots = totalEnable;
                }
            }
            setOffsetItems(items);
        } else {
            setOffsetItems({kOpenItem, kCloseItem});
            offset = kCloseItem;
        }
        panel_.volume = QString::number(lots);
        selectOffset(offset);
        // Runs the offset handler, so the max amount and the holdings follow the new offset.
        cbbEntrustKPChange(panel_.offset);
    }
    emit focusRequested(EntrustField::Price);
    emit changed();
}

void TEntrustTicket::FillClosingOrder(const QString& code, const QString& hedgeText, double volume,
                                      const QString& exchange, const QString& tradingCode,
                                      const QString& directionText) {
    // Does nothing unless AutoFillClosing is on.
    if (!prefs_.AutoFillClosing) return;
    // Never under the trader's fingers: typed text and the focus stay his.
    if (editing_) {
        ports_.log.write(5, tr(QStringLiteral("正在输入委托，未自动填写平仓单：")) + code);
        return;
    }
    // A direction text containing 买 is closed with a sell; any other text is closed with a buy.
    const QString closing = directionText.contains(QStringLiteral("买")) ? kSellItem : kBuyItem;
    const bool hedge = hedgeText.contains(QStringLiteral("套保")) && exchange != QLatin1String("F1");
    double lots = volume;
    const bool sameOrder = QString::compare(CodeOnly(panel_.code), code, Qt::CaseInsensitive) == 0 &&
                           OffsetCode(panel_.offset) != QLatin1Char('1') && !panel_.volume.trimmed().isEmpty() &&
                           DirectionCode(panel_.direction) == DirectionCode(closing) &&
                           (panel_.hedgeChecked == hedge || exchange == QLatin1String("F1"));
    // Adds to a closing order already on the panel: same code, a non-open offset, a volume
    // present, the same direction, and the same hedge (or F1). For example, 2 lots on the panel
    // plus 3 closed give 5, unless DonotClearLastEntrustData is set.
    if (sameOrder && !prefs_.DonotClearLastEntrustData) lots += ParseVolume(panel_.volume).value_or(0);
    panel_.price.clear();
    panel_.code = code;
    panel_.exchange = exchange;
    FillFutuAccount(exchange, true, tradingCode);
    suppressPriceLink_ = true;
    panel_.direction = closing;
    suppressPriceLink_ = false;
    if (exchange == QLatin1String("F4")) {
        panel_.hedgeChecked = false;
        panel_.hedgeEnabled = false;
    } else {
        panel_.hedgeChecked = hedge;
    }
    // No book side is pending here, so in fixed mode the cleared price is refilled with the last
    // price.
    RefreshCodeInfo(code, true, hedge ? '1' : '0');
    selectOffset(HasCloseToday(exchange) ? kCloseTodayItem : kCloseItem);
    // The lot count is written with no decimals.
    panel_.volume = QString::number(lots, 'f', 0);
    emit codeChosen(code);
    emit focusRequested(EntrustField::Price);
    emit changed();
}

void TEntrustTicket::ShowOnBoards(const QString& code) {
    // CodeOnly is applied before the boards are told; an empty result is not sent.
    if (!CodeOnly(code).isEmpty()) emit codeChosen(CodeOnly(code));
}

void TEntrustTicket::RefillOrder(const QString& code, char direction, char offset, int volume) {
    // The cancel report comes later: an order the trader has started since
    // stays as he made it.
    if (editing_ || touched_ != 0) return;
    // The price link would overwrite the refilled volume and price.
    const bool suppressed = suppressPriceLink_;
    // The previous value is restored at the end, so an outer suppression survives this call.
    suppressPriceLink_ = true;
    cbbEntrustCodeChange(code);
    panel_.volume = QString::number(volume);
    cbbEntrustBSChange(direction == '1' ? kBuyItem : kSellItem);
    // Offset '1' maps to open, '4' to close-today, and anything else to close. The item is added
    // to the list when the exchange's list lacks it.
    const QString item = offset == '1' ? kOpenItem : offset == '4' ? kCloseTodayItem : kCloseItem;
    if (!panel_.offsetItems.contains(item)) panel_.offsetItems << item;
    panel_.offset = item;
    // The price is cleared so that the exit's contract load can refill it in fixed mode.
    panel_.price.clear();
    cbbEntrustCodeExit();
    suppressPriceLink_ = suppressed;
    emit changed();
}

}  // namespace pravex::orders
