#pragma once
// The business data store: every counter record kept during a session.
//
// Threads: the GUI thread applies every change that comes through the refresh
// queue; any thread may read. Each table and list has its own reader/writer
// lock; readers receive copies, so clearing the day's data never frees a
// record another thread is still reading. No operation lets an exception out:
// failures are logged with "TBasicInfo_Impl" and the operation's name.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "data/BasicInfo.h"
#include "data/KeyedTable.h"
#include "data/QuoteTable.h"
#include "data/RecordList.h"
#include "data/TradeFiling.h"
#include "vendor/PasswordEncoding.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Trades.h"

namespace pravex::data {

// The five ways an order reaches the store.
enum class OrderSource {
    Order,        // order query answer: every field
    Entrust,      // order push: every field, frozen amounts added
    Real,         // trade push: status and traded volume; frozen reduced by the fill
    Orderinsert,  // order-insert answer: the fields it carries, status "0" when empty
    Orderaction,  // cancel answer: the fields it carries, frozen amounts cleared
};

// An order answer in the stored layout. Fields the answer does not carry are zero.
struct OrderUpdate {
    TOrderRecord fields;
    std::int32_t fillVolume = 0;  // Real: the volume of this fill
    OrderUpdate() { zeroFill(fields); }
};

enum class TradeSource { Trade, Real };  // trade query answer, trade push

// Counter answers kept as raw copies for the windows that show them.
enum class AnswerList {
    MarginDiscount,   // 220
    Preference,
    SysConfig,
    OptHold,
    FundJour,
    ExpireSerial,
    BatchOrder,       // 632
    BankTransfer,     // 4632
    History,
    OptOffsetSet,     // 240
    OptOffsetSerial,  // 488
    MarginCombLeg,    // 264
    CombHoldQuery,    // 344
    CombOrder,        // 688
    FundAppoint,      // 2496
    Swap,             // 152
    EmergencyHold,    // 248
    SystemMessage,
    CodeRecords,      // searched by FindCodeRecord
    PluginAnswers,
    ProxyClients,     // 232: the last complete proxy-client list
    Count_
};
// Record size of a list; 0 when records keep the size they arrive with.
std::size_t answerRecordSize(AnswerList list);

// Account and password of the login, kept for the security records and the
// logins after a reconnect. Never logged. The store keeps only the encoded
// password: SetLoginParams takes the clear one in `Password` and encodes it;
// GetLoginParams gives `Password` empty and the encoded form.
struct LoginParams {
    char EntrustWay = '7';
    QByteArray Account;
    QByteArray Password;                // clear (GBK), to SetLoginParams only
    pravex::EncodedPassword Encoded{};  // all zero when no password is known
};

class TBasicInfo_Impl final : public TBasicInfo {
public:
    TBasicInfo_Impl();
    ~TBasicInfo_Impl() override;
    TBasicInfo_Impl(const TBasicInfo_Impl&) = delete;
    TBasicInfo_Impl& operator=(const TBasicInfo_Impl&) = delete;

    // ---- TBasicInfo
    std::optional<TOrderRecord> GetOrderInfo(std::int32_t entrustNo) const override;
    std::optional<TTradeRecord> GetTradeInfo(QByteArrayView tradeId, std::int32_t entrustNo) const override;
    std::optional<THoldRecord> GetHoldInfo(QByteArrayView contract, char direction, QByteArrayView tradingCode,
                                           char hedge) const override;
    std::optional<TContractRecord> GetFutuContract(QByteArrayView code) const override;
    std::optional<QByteArray> GetFuturesAccount(QByteArrayView exchange) const override;
    std::optional<THoldRecord> GetBSAmountBYHoldInfo(QByteArrayView contract, char direction,
                                                     QByteArrayView tradingCode, char hedge) const override;
    std::optional<QByteArray> GetMarginDiscount(const RawMatch& match) const override;
    std::optional<QByteArray> GetSysConfig(const RawMatch& match) const override;
    std::optional<QByteArray> GetLockInfoByTrade(const RawMatch& match) const override;
    std::optional<QByteArray> GetSHPreferenceInfo(const RawMatch& match) const override;
    std::optional<QByteArray> GetZJPreferenceInfo(const RawMatch& match) const override;
    std::optional<MarginRates> GetMarginRateInfo(QByteArrayView code) const override;
    void AddCalHoldInfo(const THoldRecord& hold) override;
    std::optional<THoldRecord> GetMHoldInfo(QByteArrayView contract, char direction, QByteArrayView tradingCode,
                                            char hedge) const override;
    std::optional<TQuoteRecord> GetMarketDataInfo(QByteArrayView code, bool subscribe) override;
    double CalArgHq(TQuoteRecord& combinationQuote, bool keep) const override;
    std::optional<QByteArray> FindCodeRecord(char kind, QByteArrayView code1, QByteArrayView code2) const override;
    std::optional<TOrderRecord> GetOrderInfoByRequest(std::int32_t requestNo) const override;
    QByteArray GetFutuCodeInfo(QByteArrayView code, int part) const override;
    int GetFutuCodeInt(QByteArrayView code, int kind) const override;
    double GetFutuCodeDouble(QByteArrayView code, int kind) const override;
    std::vector<THoldRecord> GetHoldList() const override;

    // ---- orders
    // Creates or updates the order; returns its master-list index, -1 on failure.
    int UpdateOrderInfo(OrderSource source, const OrderUpdate& update);
    std::vector<TOrderRecord> Orders() const { return OrderTable.snapshot(); }
    std::size_t OrderCount() const { return OrderTable.size(); }

    // ---- trades
    // Creates or updates the trade; returns its master-list index, -1 on failure.
    int AddTradeInfo(TradeSource source, const TTradeRecord& trade);
    // File a trade under its order once; true when it was new for the order.
    bool UpdateOrderInfoByTrade(const TTradeRecord& trade);
    bool UpdateOrderInfobyPush(const TTradeRecord& trade);
    std::optional<EntrustTradeInfo> GetOrderInfoMy(std::int32_t entrustNo) const;
    // Average traded price of the order; nothing when it has no traded volume.
    std::optional<double> GetTradeInfoByEntrustNO(std::int32_t entrustNo) const;
    std::vector<TTradeRecord> Trades() const { return TradeTable.snapshot(); }
    std::size_t TradeCount() const { return TradeTable.size(); }

    // ---- positions
    // 1 when created, 255 when updated, -1 on failure.
    int AddHoldInfo(const THoldRecord& hold);
    int AddMHoldInfo(const THoldRecord& hold);
    int AddInitHoldInfo(const THoldRecord& hold);
    std::vector<THoldRecord> HoldList() const { return HoldList_.snapshot(); }
    std::vector<THoldRecord> MHoldList() const { return MHoldList_.snapshot(); }
    std::vector<THoldRecord> InitHoldList() const { return InitHoldList_.snapshot(); }
    // Changes a position in place (the profit bar keeps its points, option
    // value, multiplier and tick there); false when there is no such position.
    // separated picks MHoldList instead of HoldList.
    bool ModifyHold(bool separated, QByteArrayView contract, char direction, QByteArrayView tradingCode, char hedge,
                    const std::function<void(THoldRecord&)>& fn);
    // Positions shown separated by hedge type (trading preference).
    void SetHoldsByHedge(bool on) { holdsByHedge_.store(on); }

    void UpdateHolddetail(const THoldDetailRecord& detail);
    std::vector<THoldDetailRecord> GetHolddetail() const { return HoldDetailList.snapshot(); }
    void ClearHolddetail() { HoldDetailList.clear(); }
    // Rebuilds the combination positions from the details and returns them.
    std::vector<TCombHoldRecord> DealHoldFloat();
    std::vector<TCombHoldRecord> CombHolds() const { return CombHoldList.snapshot(); }

    // ---- contracts
    // False when the code exists already (the record is then ignored) or is empty.
    bool AddFutuContract(const TContractRecord& contract);
    bool AddMarginRateInfo(QByteArrayView code, const MarginRates& rates);
    bool AddCommissionRateInfo(QByteArrayView code, const TCommissionRates& rates);
    std::optional<TContractRecord> GetFutuContractForBail(QByteArrayView code) const { return GetFutuContract(code); }
    std::vector<TContractRecord> Contracts() const { return ContractTable.snapshot(); }
    std::size_t ContractCount() const { return ContractTable.size(); }

    // Adds the combination contract unless its code exists; with writeFile the
    // AC.dat files are rewritten. False when not added.
    bool AddFutucombinContract(const TCombContractRecord& comb, bool writeFile);
    std::optional<TCombContractRecord> GetFutuArbitCode(QByteArrayView code) const;
    std::vector<TCombContractRecord> CombContracts() const { return CombContractList.snapshot(); }
    // Combination codes that have the contract as a leg.
    std::vector<QByteArray> CombCodesOfLeg(QByteArrayView contract) const;
    // Writes the AC.dat files of the logged-in account; false on failure.
    bool SetCombCodeInfo() const;

    void AddFuturesAccount(const TFuturesAccountRecord& account);

    // ---- quotes
    // Stores the quote under its contract code, or under its combination code
    // when combination is set; false when that code is blank. GUI thread
    // (the one thread that writes quotes, see QuoteTable).
    bool UpdateMarketDataInfo(const TQuoteRecord& quote, bool combination);
    // Stores a contract's quote answered by a query. A query's answer can
    // arrive after a push that is newer than it (the two links race); a
    // snapshot that counts fewer traded lots than the stored quote is older
    // and is dropped (false). The day's volume only grows, and the terminal
    // restarts at a new trading day, so the comparison holds for the session.
    // GUI thread.
    bool UpdateMarketDataSnapshot(const TQuoteRecord& quote);
    std::size_t QuoteCount() const { return MarketDataTable.size(); }
    // Asked to subscribe a code: (code, combination). A combination goes to the
    // trading session only, a contract to the trading and market-data sessions.
    using Subscriber = std::function<void(const QByteArray& code, bool combination)>;
    void SetSubscriber(Subscriber subscriber);

    // ---- funds, statement, account, calendar
    // Keeps the record when it is of the home currency ("0"); true when kept.
    bool UpdateFund(const TFundRecord& fund);
    TFundRecord Fund() const;
    void AppendBillLine(const QByteArray& line);
    QByteArray BillText() const;
    void ClearBillText();
    void SetFundAccount(const QString& account);
    QString FundAccount() const;
    void SetLoginParams(const LoginParams& params);
    LoginParams GetLoginParams() const;
    void SetTradeCalendar(std::vector<std::int32_t> dates);
    std::vector<std::int32_t> TradeCalendar() const;

    // ---- scheduled bank transfers
    void AddScheduledTransfer(const TScheduledTransferRecord& rec) { ScheduledTransferList.append(rec); }
    std::vector<TScheduledTransferRecord> ScheduledTransfers() const { return ScheduledTransferList.snapshot(); }
    void ReplaceScheduledTransfers(std::vector<TScheduledTransferRecord> list) { ScheduledTransferList.replaceAll(std::move(list)); }
    // Every "sent" entry becomes "new" again.
    void ResetScheduledTransfers();

    // ---- raw answer lists
    void AppendAnswer(AnswerList list, QByteArrayView record);
    std::vector<QByteArray> Answers(AnswerList list) const;
    void ClearAnswers(AnswerList list);

    // ---- counter answers as they arrive (a null record gives -1 / false, unlogged)
    int UpdateOrderInfo(const COrderField* answer);             // order query
    int UpdateOrderInfo(const CQhEntrustPushField* push);       // order push
    int UpdateOrderInfo(const CQhRealPushField* push);          // trade push
    int UpdateOrderInfo(const COrderinsertRspField* answer);    // order-insert answer
    int UpdateOrderInfo(const COrderactionRspField* answer);    // cancel answer
    int AddTradeInfo(const CTradeField* answer);
    int AddTradeInfo(const CQhRealPushField* push);
    bool UpdateOrderInfoByTrade(const CTradeField* answer);
    bool UpdateOrderInfobyPush(const CQhRealPushField* push);
    int AddHoldInfo(const CInvestorpositionField* answer);
    int AddMHoldInfo(const CInvestorpositionField* answer);
    int AddInitHoldInfo(const CFutuInvestorpositioninitField* answer);
    bool AddFutuContract(const CFutuContractbailField* answer);
    bool AddMarginRateInfo(const CInstrumentmarginrateField* answer);
    bool AddCommissionRateInfo(const CInstrumentcommissionrateField* answer);

    // ---- lifecycle
    // New trading day or re-login: orders, trades, positions, expiring serials
    // and the trades per order are emptied.
    void ClearRunningData();
    // Login of another account or trading day: contracts, trades and orders are emptied.
    void ClearLocalData();

private:
    std::optional<THoldRecord> findHold(const RecordList<THoldRecord>& list, QByteArrayView contract, char direction,
                                        QByteArrayView tradingCode, char hedge, bool containsCode) const;
    int addHold(RecordList<THoldRecord>& list, const THoldRecord& hold);
    bool fileTrade(const TTradeRecord& trade);
    const RecordList<QByteArray>& answers(AnswerList list) const { return answerLists_[std::size_t(list)]; }

    KeyedTable<TOrderRecord> OrderTable;
    KeyedTable<TTradeRecord> TradeTable;
    KeyedTable<TContractRecord> ContractTable;
    QuoteTable MarketDataTable;
    RecordList<THoldRecord> HoldList_;
    RecordList<THoldRecord> MHoldList_;
    RecordList<THoldRecord> InitHoldList_;
    RecordList<THoldDetailRecord> HoldDetailList;
    RecordList<TCombHoldRecord> CombHoldList;
    RecordList<TCombContractRecord> CombContractList;
    RecordList<TFuturesAccountRecord> FuturesAccountList;
    RecordList<TScheduledTransferRecord> ScheduledTransferList;
    std::array<RecordList<QByteArray>, std::size_t(AnswerList::Count_)> answerLists_;

    // Trades per order, and the legs -> combination codes index.
    mutable std::shared_mutex tradesByOrderMutex_;
    QHash<std::int32_t, EntrustTradeInfo> EntrustTradeList;
    mutable std::shared_mutex legIndexMutex_;
    QHash<QByteArray, std::vector<QByteArray>> combCodesByLeg_;

    // Single values.
    mutable std::mutex valuesMutex_;
    TFundRecord fund_;
    QByteArray billText_;
    QString fundAccount_;
    LoginParams loginParams_;
    std::vector<std::int32_t> tradeCalendar_;
    Subscriber subscriber_;

    std::atomic<bool> holdsByHedge_{false};
};

}  // namespace pravex::data
