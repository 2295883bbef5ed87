// Lifecycle, single values and raw answer lists of the store.
#include "data/BasicInfoImpl.h"

#include <openssl/crypto.h>

#include <algorithm>

#include "data/StoreLog.h"
#include "data/StoreText.h"

namespace pravex::data {

namespace {
// Class name that every guarded call in this file logs alongside the operation's name when the
// operation fails.
constexpr const char* kClass = "TBasicInfo_Impl";

std::optional<QByteArray> findRaw(const RecordList<QByteArray>& list, const RawMatch& match) {
    // With no match function set, the search gives nothing rather than the first record.
    if (!match) return std::nullopt;
    std::optional<QByteArray> found = list.findFirst([&](const QByteArray& rec) { return match(rec); });
    // The found record is detached so the caller holds no data shared with the list.
    if (found) found = detached(*found);
    return found;
}
}  // namespace

std::size_t answerRecordSize(AnswerList list) {
    // Fixed sizes to which AppendAnswer pads or cuts incoming records; lists that are not named
    // here give 0 and keep each record's arrival size.
    switch (list) {
    case AnswerList::MarginDiscount: return 220;
    case AnswerList::BatchOrder: return 632;
    case AnswerList::BankTransfer: return 4632;
    case AnswerList::OptOffsetSet: return 240;
    case AnswerList::OptOffsetSerial: return 488;
    case AnswerList::MarginCombLeg: return 264;
    case AnswerList::CombHoldQuery: return 344;
    case AnswerList::CombOrder: return 688;
    case AnswerList::FundAppoint: return 2496;
    case AnswerList::Swap: return 152;
    case AnswerList::EmergencyHold: return 248;
    case AnswerList::ProxyClients: return 232;
    default: return 0;
    }
}

// fund_ starts all zero until UpdateFund accepts a record.
TBasicInfo_Impl::TBasicInfo_Impl() { zeroFill(fund_); }

TBasicInfo_Impl::~TBasicInfo_Impl() = default;

void TBasicInfo_Impl::AppendAnswer(AnswerList list, QByteArrayView record) {
    guarded(kClass, "AppendAnswer", 0, [&] {
        QByteArray copy(record.data(), record.size());
        // With a fixed size the copy is zero-padded or cut, e.g. a 200-byte MarginDiscount record
        // grows to 220 and a 700-byte CombOrder record is cut to 688.
        if (const std::size_t size = answerRecordSize(list)) copy.resize(qsizetype(size), '\0');  // zero-filled copy
        answerLists_[std::size_t(list)].append(copy);
        return 0;
    });
}

std::vector<QByteArray> TBasicInfo_Impl::Answers(AnswerList list) const {
    return guarded(kClass, "Answers", std::vector<QByteArray>{}, [&] {
        std::vector<QByteArray> out;
        answers(list).forEach([&](const QByteArray& rec) { out.push_back(detached(rec)); });
        return out;
    });
}

// Unlike the other list operations here, this one runs outside guarded.
void TBasicInfo_Impl::ClearAnswers(AnswerList list) { answerLists_[std::size_t(list)].clear(); }

std::optional<QByteArray> TBasicInfo_Impl::GetMarginDiscount(const RawMatch& match) const {
    return guarded(kClass, "GetMarginDiscount", std::optional<QByteArray>{},
                   [&] { return findRaw(answers(AnswerList::MarginDiscount), match); });
}

std::optional<QByteArray> TBasicInfo_Impl::GetSysConfig(const RawMatch& match) const {
    return guarded(kClass, "GetSysConfig", std::optional<QByteArray>{},
                   [&] { return findRaw(answers(AnswerList::SysConfig), match); });
}

std::optional<QByteArray> TBasicInfo_Impl::GetLockInfoByTrade(const RawMatch& match) const {
    // GetLockInfoByTrade, GetSHPreferenceInfo and GetZJPreferenceInfo all search the Preference
    // list; only the caller's match function tells them apart.
    return guarded(kClass, "GetLockInfoByTrade", std::optional<QByteArray>{},
                   [&] { return findRaw(answers(AnswerList::Preference), match); });
}

std::optional<QByteArray> TBasicInfo_Impl::GetSHPreferenceInfo(const RawMatch& match) const {
    return guarded(kClass, "GetSHPreferenceInfo", std::optional<QByteArray>{},
                   [&] { return findRaw(answers(AnswerList::Preference), match); });
}

std::optional<QByteArray> TBasicInfo_Impl::GetZJPreferenceInfo(const RawMatch& match) const {
    return guarded(kClass, "GetZJPreferenceInfo", std::optional<QByteArray>{},
                   [&] { return findRaw(answers(AnswerList::Preference), match); });
}

std::optional<QByteArray> TBasicInfo_Impl::FindCodeRecord(char kind, QByteArrayView code1, QByteArrayView code2) const {
    return guarded(kClass, "FindCodeRecord", std::optional<QByteArray>{}, [&] {
        // Codes are 4-character fields at 5 and 9; the record's kind byte is at 4.
        auto fits = [](const QByteArray& rec, qsizetype at, QByteArrayView code) {
            const QByteArray field = QByteArray(rec.constData() + at, 4);
            const QByteArray want = QByteArray(code.data(), std::min<qsizetype>(code.size(), 4));
            // The 4-byte field is read up to its first zero byte and the code is cut to 4
            // characters, e.g. field "AB\0\0" matches "AB", and code "ABCDE" is compared as
            // "ABCD".
            return QByteArray(field.constData(), qsizetype(qstrnlen(field.constData(), 4))) == want;
        };
        // A later match replaces an earlier one.
        std::optional<QByteArray> found = answers(AnswerList::CodeRecords).findLast([&](const QByteArray& rec) {
            // Records shorter than 13 bytes cannot hold the kind byte and both code fields, so
            // they are skipped before any indexing.
            return rec.size() >= 13 && rec[4] == kind && fits(rec, 5, code1) && fits(rec, 9, code2);
        });
        if (found) found = detached(*found);
        return found;
    });
}

bool TBasicInfo_Impl::UpdateFund(const TFundRecord& fund) {
    return guarded(kClass, "UpdateFund", false, [&] {
        // Only a record whose money type is "0" is kept; a record in any other money type leaves
        // fund_ as it was and gives false.
        if (fieldCode(fund.MoneyType) != "0") return false;
        std::lock_guard lock(valuesMutex_);
        fund_ = fund;
        return true;
    });
}

TFundRecord TBasicInfo_Impl::Fund() const {
    std::lock_guard lock(valuesMutex_);
    return fund_;
}

void TBasicInfo_Impl::AppendBillLine(const QByteArray& line) {
    std::lock_guard lock(valuesMutex_);
    billText_ += line;
    // Each line ends with CR LF, so BillText returns the lines joined in that form.
    billText_ += "\r\n";
}

QByteArray TBasicInfo_Impl::BillText() const {
    std::lock_guard lock(valuesMutex_);
    return detached(billText_);
}

void TBasicInfo_Impl::ClearBillText() {
    std::lock_guard lock(valuesMutex_);
    billText_.clear();
}

void TBasicInfo_Impl::SetFundAccount(const QString& account) {
    std::lock_guard lock(valuesMutex_);
    // Only the first 16 characters of the account are kept.
    fundAccount_ = account.left(16);
}

QString TBasicInfo_Impl::FundAccount() const {
    std::lock_guard lock(valuesMutex_);
    return QString(fundAccount_.constData(), fundAccount_.size());
}

void TBasicInfo_Impl::SetLoginParams(const LoginParams& params) {
    LoginParams kept;
    kept.EntrustWay = params.EntrustWay;
    kept.Account = detached(params.Account);
    // Later steps need only the encoded form; the clear password is not kept.
    kept.Encoded = params.Password.isEmpty() ? EncodedPassword{} : encodePassword(params.Password);
    std::lock_guard lock(valuesMutex_);
    // The previous encoded password is wiped in place before it is overwritten.
    OPENSSL_cleanse(loginParams_.Encoded.data(), loginParams_.Encoded.size());
    loginParams_ = kept;
}

LoginParams TBasicInfo_Impl::GetLoginParams() const {
    std::lock_guard lock(valuesMutex_);
    LoginParams copy = loginParams_;
    // GetLoginParams returns Password empty, since the clear password is never stored.
    copy.Account = detached(loginParams_.Account);
    return copy;
}

void TBasicInfo_Impl::SetTradeCalendar(std::vector<std::int32_t> dates) {
    std::sort(dates.begin(), dates.end());
    // Dates are sorted and duplicates dropped, e.g. {3, 1, 3} becomes {1, 3}.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    std::lock_guard lock(valuesMutex_);
    tradeCalendar_ = std::move(dates);
}

std::vector<std::int32_t> TBasicInfo_Impl::TradeCalendar() const {
    std::lock_guard lock(valuesMutex_);
    return tradeCalendar_;
}

void TBasicInfo_Impl::ResetScheduledTransfers() {
    ScheduledTransferList.modifyAll([](TScheduledTransferRecord& rec) {
        // Only entries in state "2" go back to "0"; entries in any other state are left unchanged.
        if (fieldCode(rec.State) == "2") putField(rec.State, "0");
    });
}

void TBasicInfo_Impl::ClearRunningData() {
    guarded(kClass, "ClearRunningData", 0, [&] {
        OrderTable.clear();
        TradeTable.clear();
        HoldList_.clear();
        MHoldList_.clear();
        answerLists_[std::size_t(AnswerList::ExpireSerial)].clear();
        // The trades-per-order map is emptied under its own lock; the other tables and lists lock
        // themselves.
        std::unique_lock lock(tradesByOrderMutex_);
        EntrustTradeList.clear();
        return 0;
    });
}

void TBasicInfo_Impl::ClearLocalData() {
    guarded(kClass, "ClearLocalData", 0, [&] {
        // Contracts, trades and orders are emptied, while positions, quotes and the answer lists
        // are kept.
        ContractTable.clear();
        TradeTable.clear();
        OrderTable.clear();
        return 0;
    });
}

}  // namespace pravex::data
