/*
 * Keeps the main window's message state. This covers a personal queue of pushed messages (newest
 * first), the pop-up's list and position, and the set of keys confirmed in this run. The store's
 * list is fetched through ports on every use and reversed to newest first. Pushes start without a
 * key; Answered copies keys from the store. UnreadCount and the pop-up then use keys to avoid
 * counting or listing a push twice. Confirm is the only caller of confirmRead.
 */
#include "messages/MessageCenter.h"

#include <QSet>
#include <algorithm>

#include "base/Gbk.h"
#include "data/toolkit/BusinessToolKit.h"
#include "messages/MessageTexts.h"

namespace pravex::messages {

namespace {

// Trimmed, so a key of only blanks counts as empty.
QString keyOf(const CMessageNotificationField& m) { return getField(m.MsgKey).trimmed(); }

// The key, number and read flag of the answered message a pushed one matches.
void adoptKey(CMessageNotificationField& pushed, const std::vector<CMessageNotificationField>& answered) {
    // A push that already has a key is kept; otherwise the first matching answered message with a
    // key, which is the newest, wins.
    if (!keyOf(pushed).isEmpty()) return;
    for (const CMessageNotificationField& a : answered) {
        if (keyOf(a).isEmpty() || !SameMessage(pushed, a)) continue;
        std::copy(std::begin(a.MsgKey), std::end(a.MsgKey), std::begin(pushed.MsgKey));
        std::copy(std::begin(a.MsgNo), std::end(a.MsgNo), std::begin(pushed.MsgNo));
        pushed.ReadFlag = a.ReadFlag;
        return;
    }
}

}  // namespace

QString MessageTitle(const CMessageNotificationField& m) {
    // A message without content shows no title either: the title alone says nothing new.
    return getField(m.Content).isEmpty() ? QString() : getField(m.Title);
}

std::vector<QStringList> FullListRows(const std::vector<CMessageNotificationField>& answerOrder, int boxIndex) {
    std::vector<QStringList> rows;
    // Walking answer order backwards gives rows newest first.
    for (auto it = answerOrder.rbegin(); it != answerOrder.rend(); ++it) {
        const CMessageNotificationField& m = *it;
        if (!CategoryKeeps(boxIndex, CategoryOf(m))) continue;
        // A one-character, NUL-terminated string for ReadFlagText; a zero flag gives an empty
        // string.
        const char flag[2] = {m.ReadFlag, 0};
        rows.push_back({getField(m.MsgNo), QString::number(m.MsgDate), SixDigitTime(m.MsgTime), getField(m.Title),
                        TBusinessToolKit::ReadFlagText(QString::fromLatin1(flag)), getField(m.Content), keyOf(m)});
    }
    return rows;
}

std::vector<CMessageNotificationField> TMessageCenter::storeNewestFirst() const {
    // Without a storeMessages port the store counts as empty.
    std::vector<CMessageNotificationField> out = ports_.storeMessages ? ports_.storeMessages()
                                                                      : std::vector<CMessageNotificationField>{};
    std::reverse(out.begin(), out.end());
    return out;
}

// push_front keeps the queue newest first; the record has no key until Answered.
void TMessageCenter::Pushed(const CQhMessageNotificationPushField& push) { personal_.push_front(FromPush(push)); }

void TMessageCenter::Answered() {
    const std::vector<CMessageNotificationField> answered = storeNewestFirst();
    for (CMessageNotificationField& m : personal_) adoptKey(m, answered);
    // The pop-up's list holds copies, so its entries need the key too, or display could not
    // confirm them.
    for (CMessageNotificationField& m : list_) adoptKey(m, answered);
}

// Example: the store has A (flag '1') and B, and the queue holds B and a keyless push. B counts
// once from the store, the queued B is skipped as listed, and the keyless push counts: 2. Keyless
// pushes always count because they match nothing.
int TMessageCenter::UnreadCount() const {
    const std::vector<CMessageNotificationField> store = storeNewestFirst();
    QSet<QString> listed;
    int unread = 0;
    for (const CMessageNotificationField& m : store) {
        listed.insert(keyOf(m));
        if (m.ReadFlag != '1' && !confirmed_.contains(keyOf(m))) ++unread;
    }
    for (const CMessageNotificationField& m : personal_)
        if (keyOf(m).isEmpty() || (!listed.contains(keyOf(m)) && m.ReadFlag != '1' && !confirmed_.contains(keyOf(m))))
            ++unread;
    return unread;
}

// ---- the pop-up

bool TMessageCenter::ShowNoticePopup(PopupMode mode) {
    // Missing ports fall back to "show hints" and date 0.
    const std::vector<CMessageNotificationField> store = storeNewestFirst();
    const int tradeDate = ports_.tradeDate ? ports_.tradeDate() : 0;
    PopupState s;
    s.mode = mode;
    s.riskCode = !login_.passwordRisk.isEmpty();
    s.storeCount = int(store.size());
    s.personalCount = int(personal_.size());
    s.closed = closed_;
    s.offThisRun = offThisRun_;
    s.storedShowHint = ports_.storedShowHint ? ports_.storedShowHint() : true;
    s.storedDate = ports_.storedHintDate ? ports_.storedHintDate() : 0;
    s.tradeDate = tradeDate;
    const PopupDecision d = DecidePopup(s);
    if (!d.run) return false;
    // Writes the switch back as true only when it was stored false for another trading date.
    if (d.storeShowHintAgain && !s.storedShowHint && ports_.storeShowHint) ports_.storeShowHint(true, tradeDate);

    popup_.attentionVisible = d.attentionVisible;
    popup_.riskSentence = RiskSentence(login_.passwordRisk);
    // The login's notice leaves the page of messages as the answers made it.
    if (mode != PopupMode::Notice) popup_.messagesVisible = d.messagesVisible;
    // None keeps the page selected before.
    if (d.selected != PopupPage::None) popup_.selected = d.selected;
    if (d.messagesVisible) {
        // Rebuilt on every call; current_ is not reset, and display clamps it.
        list_.clear();
        QSet<QString> listed;
        if (d.includeStore)
            for (const CMessageNotificationField& m : store) {
                list_.push_back(m);
                listed.insert(keyOf(m));
            }
        // A push the answer already lists (it learnt its key) is shown once.
        for (const CMessageNotificationField& m : personal_)
            if (keyOf(m).isEmpty() || !listed.contains(keyOf(m))) list_.push_back(m);
        // Every entry may be filtered out, so the pop-up falls back to page "注意"; visibility below
        // then rests on attentionVisible.
        if (list_.empty()) {
            popup_.messagesVisible = false;
            popup_.selected = PopupPage::Attention;
        }
        // Without takeTotal, total_ keeps its older, possibly larger value.
        if (d.takeTotal) total_ = int(list_.size());
    }
    // A pop-up with neither page would be an empty box.
    popup_.visible = d.show && (popup_.attentionVisible || popup_.messagesVisible);
    // Only here and in MovePopup does display run, and display confirms the shown message.
    if (popup_.visible && popup_.messagesVisible && mode != PopupMode::Notice) display();
    return true;
}

void TMessageCenter::display() {
    if (list_.empty()) return;
    // Example: 3 entries and current_ 5 give index 2, shown as "3/3", or "3/7" when total_ is 7.
    current_ = std::clamp(current_, 0, int(list_.size()) - 1);
    const CMessageNotificationField& m = list_[std::size_t(current_)];
    popup_.title = MessageTitle(m);
    popup_.time = QString::number(m.MsgDate) + u'/' + SixDigitTime(m.MsgTime);
    popup_.content = getField(m.Content);
    // The total never reads less than the list it counts.
    popup_.position = QString::number(current_ + 1) + u'/' + QString::number(std::max(total_, int(list_.size())));
    Confirm(m);
}

void TMessageCenter::MovePopup(int delta) {
    // No wrap-around: display clamps at either end. With an empty list display returns early and
    // current_ keeps the sum.
    current_ += delta;
    display();
}

void TMessageCenter::ClosePopup(bool noMore) {
    if (noMore) {
        offThisRun_ = true;
        // Storing false with today's trading date makes MessagesSwitchedOff true until the date
        // changes.
        if (ports_.storeShowHint) ports_.storeShowHint(false, ports_.tradeDate ? ports_.tradeDate() : 0);
    }
    // closed_ keeps later decisions from listing the store again, and clearing the queue dismisses
    // every push.
    closed_ = true;
    personal_.clear();
    popup_.visible = false;
}

// ---- the message window

void TMessageCenter::SetSysMsgMode(SysMsgMode mode, const QString& key) {
    mode_ = mode;
    key_ = key;
}

SysMsgView TMessageCenter::RenderSysMsg() const {
    SysMsgView v;
    v.page = page_;
    // "下一条" shows only while a second push waits behind the head.
    v.nextVisible = personal_.size() > 1;
    v.notice = NoticeText(login_.notice);
    v.identity = login_.identity;
    v.lastLogin = LastLoginText(login_.lastLoginDate, login_.lastLoginTime);
    v.lastAddress = login_.lastLoginAddress;
    v.riskLabel = RiskLabel(login_.riskType, login_.riskNotice1, login_.riskNotice2);
    // Page "个人消息": the newest message of the list with the chosen key;
    // without a key the head of the personal queue.
    const std::vector<CMessageNotificationField> store = storeNewestFirst();
    const CMessageNotificationField* shown = nullptr;
    // A key the store no longer lists shows no message; with an empty key the queue head is shown
    // even in OneMessage mode.
    if (mode_ == SysMsgMode::OneMessage && !key_.isEmpty()) {
        for (const CMessageNotificationField& m : store)
            if (keyOf(m) == key_) {
                shown = &m;
                break;
            }
    } else if (!personal_.empty()) {
        shown = &personal_.front();
    }
    if (shown) {
        v.title = MessageTitle(*shown);
        v.time = u'(' + QString::number(shown->MsgDate) + u' ' + SixDigitTime(shown->MsgTime) + u')';
        v.content = getField(shown->Content);
    }
    return v;
}

void TMessageCenter::NextSysMsg() {
    // Ignored on the login notice or when nothing is queued.
    if (mode_ == SysMsgMode::LoginNotice || personal_.empty()) return;
    personal_.pop_front();
    key_.clear();  // the next queued message
    // The new head is confirmed, which sends nothing while it has no key.
    if (!personal_.empty()) Confirm(personal_.front());
}

void TMessageCenter::OpenFromList(const QString& key) {
    // Page 1 is "个人消息".
    page_ = 1;
    SetSysMsgMode(SysMsgMode::OneMessage, key);
    // Only the newest store entry with this key is confirmed; an unknown key still switches the
    // mode.
    for (const CMessageNotificationField& m : storeNewestFirst())
        if (keyOf(m) == key) {
            Confirm(m);
            return;
        }
}

bool TMessageCenter::OpenAtLogin() const {
    const QString kind = login_.loginKind.trimmed();
    // A blank kind or "0" counts as unset.
    return (!kind.isEmpty() && kind != QLatin1String("0")) || UnreadCount() > 0;
}

void TMessageCenter::Confirm(const CMessageNotificationField& m) {
    const QString key = keyOf(m);
    // An empty identifier names no message: nothing is sent.
    if (key.isEmpty() || m.ReadFlag == '1' || confirmed_.contains(key)) return;
    // Each key is sent at most once per run, even when shown again.
    confirmed_.insert(key);
    if (ports_.confirmRead) ports_.confirmRead(key);
}

}  // namespace pravex::messages
