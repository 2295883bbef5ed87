#pragma once
// TProcEntrustList: the pending follow-up actions of the order actions, as a
// state machine. It lives on the GUI thread and is advanced only there — by
// insert answers (which bind an action to the order it waits for), order
// pushes, trade pushes, complete order-query answers and the 200 ms timer —
// so it needs no lock. Follow-up orders go out without confirmation.
//
// An action only ever reacts to reports of its own order: an unrelated
// cancel or refusal never removes another action.
#include <functional>
#include <optional>
#include <vector>

#include "base/Clock.h"
#include "orders/actions/ActionPorts.h"
#include "orders/actions/OrderEvents.h"
#include "orders/actions/ProcEntrustItem.h"

namespace pravex::actions {

class TProcEntrustList {
public:
    static constexpr int kTickMs = 200;
    static constexpr int kTicksPerPoll = 3;          // the order table is polled every 600 ms
    static constexpr std::int64_t kTimeoutMs = 10001;  // an action this old is abandoned

    TProcEntrustList(IEntrustPort& entrust, IActionSession& session, orders::IOrderLog& log,
                     orders::IOrderLines& lines, const IClock& clock);

    void setRefillPanel(IRefillPanel* panel) { panel_ = panel; }
    // The new order of a cancel-and-reprice carries the untraded remainder at the cancel.
    void setWithdrawOnlyPrice(bool on) { withdrawOnlyPrice_ = on; }

    // ---- creation and queries
    // Stamps the creation time and returns the action's id.
    int Add(TProcEntrustItem item);
    void Remove(int id);
    const std::vector<TProcEntrustItem>& Items() const { return items_; }
    bool Empty() const { return items_.empty(); }
    // A reverse of this kind whose close order (direction) on this contract still waits.
    bool HasPending(ProcKind kind, const QString& contract, char closeDirection) const;

    // ---- events
    // A request number for a close order of a reverse action, unique among
    // the orders this list waits for (manual orders go out with 0).
    int NextRequestNo() { return nextRequestNo_++; }
    // An accepted insert answer: the unbound reverse action whose close order
    // went out with the answer's request number takes its order number.
    void OnInsertAnswer(const InsertAnswer& answer);
    // An order push.
    void UpdateProceEntrustByRB(const OrderReport& report);
    // A trade push or trade answer.
    void UpdateProceEntrustByRB2(const TradeReport& report);
    // A complete order-query answer: the order table in its order. At most one
    // follow-up order is sent per call; dead actions are dropped.
    void UpdateProcEntrust(const std::vector<OrderReport>& table);
    // The 200 ms timer.
    void tmrProcessEntrustTimer();

private:
    enum class Source { Push, Trade, Table };
    // What an order state means for one action.
    enum class Step { Wait, Carry, Drop };
    Step stepFor(const TProcEntrustItem& item, char status) const;
    bool carryOut(const TProcEntrustItem& item, const OrderReport& report, Source source);
    void sendReprice(const TProcEntrustItem& item, const OrderReport& report);
    void sendReverseOpen(const TProcEntrustItem& item, Source source);
    void refill(const TProcEntrustItem& item, const OrderReport& report);
    void timeout(const TProcEntrustItem& item);
    void eraseId(int id);
    QString stamp() const;

    IEntrustPort& entrust_;
    IActionSession& session_;
    orders::IOrderLog& log_;
    orders::IOrderLines& lines_;
    const IClock& clock_;
    IRefillPanel* panel_ = nullptr;
    bool withdrawOnlyPrice_ = false;
    std::vector<TProcEntrustItem> items_;
    int nextId_ = 1;
    int nextRequestNo_ = 1;
    int tick_ = 0;
    bool inTimer_ = false;
};

// The order a follow-up sends: the action's fields with the given offset and volume.
TEntrustOrderReq FollowUpRequest(const TProcEntrustItem& item, char offset, int volume);

}  // namespace pravex::actions
