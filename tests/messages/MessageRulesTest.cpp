// The pop-up's decision over its state, the last-login text, the category
// filter and the read confirmation's identifier.
#include <gtest/gtest.h>

#include <cstring>

#include "base/Gbk.h"
#include "messages/MessageTexts.h"
#include "messages/NoticePopupRules.h"

namespace pravex::messages {
namespace {

// Today's date in every state below, so the stored-date rows can compare against it.
constexpr int kToday = 20260107;

// Each row gives DecidePopup one state and checks every field of its decision; the rows cover
// silence, the login notice, pushes, query answers before and after a close, and a switch turned
// off today or on an earlier date.
TEST(NoticePopupRulesTest, ModeRiskQueuesClosedAndSwitch) {
    using P = PopupPage;
    // One-letter mode names keep each row of the table on one line.
    const PopupMode N = PopupMode::Notice, Q = PopupMode::QueryAnswer, U = PopupMode::Push;
    struct Case {
        const char* what;
        PopupMode mode;
        bool risk;
        int store, personal;
        bool closed, offThisRun, storedShow;
        int storedDate;
        // run, show, attention, messages, selected, includeStore, takeTotal, storeShowAgain
        bool run, show, att, msg;
        P selected;
        bool includeStore, takeTotal, again;
    } cases[] = {
        {"nothing to say", U, false, 0, 0, false, false, true, 0, false, false, false, false, P::None, false, false, false},
        {"silenced this run", U, true, 2, 1, false, true, true, 0, false, false, false, false, P::None, false, false, false},
        {"login with a weak password", N, true, 0, 0, false, false, true, 0, true, true, true, false, P::Attention, false, false, false},
        {"login without a risk", N, false, 3, 0, false, false, true, 0, true, true, false, false, P::None, false, false, false},
        {"a push", U, false, 0, 1, false, false, true, 0, true, true, false, true, P::Messages, true, true, true},
        {"query answer before any close", Q, true, 2, 0, false, false, true, 0, true, true, true, true, P::Messages, true, true, true},
        {"query answer after a close", Q, false, 2, 0, true, false, true, 0, true, false, false, false, P::None, false, false, true},
        {"query answer after a close, pushes queued", Q, false, 2, 1, true, false, true, 0, true, true, false, true, P::Messages, false, false, true},
        {"push after a close", U, false, 2, 1, true, false, true, 0, true, true, false, true, P::Messages, false, true, true},
        {"switched off today", U, true, 0, 1, false, false, false, kToday, true, true, true, false, P::Attention, false, false, false},
        {"switched off today, closed", U, true, 0, 1, true, false, false, kToday, true, false, true, false, P::Attention, false, false, false},
        {"switched off yesterday", U, false, 0, 1, false, false, false, kToday - 1, true, true, false, true, P::Messages, true, true, true},
    };
    for (const Case& c : cases) {
        // The braces follow PopupState's field order, with kToday as the current date last.
        PopupState s{c.mode, c.risk, c.store, c.personal, c.closed, c.offThisRun, c.storedShow, c.storedDate, kToday};
        const PopupDecision d = DecidePopup(s);
        EXPECT_EQ(d.run, c.run) << c.what;
        EXPECT_EQ(d.show, c.show) << c.what;
        EXPECT_EQ(d.attentionVisible, c.att) << c.what;
        EXPECT_EQ(d.messagesVisible, c.msg) << c.what;
        EXPECT_EQ(int(d.selected), int(c.selected)) << c.what;
        EXPECT_EQ(d.includeStore, c.includeStore) << c.what;
        EXPECT_EQ(d.takeTotal, c.takeTotal) << c.what;
        EXPECT_EQ(d.storeShowHintAgain, c.again) << c.what;
    }
}

// The time is read as HHMMSS with the leading hour digit optional (93015 is 09:30:15), and eight
// or nine digits carry three trailing millisecond digits; a zero or invalid date and a zero,
// negative or out-of-range time give 未知.
TEST(MessageTextsTest, LastLoginTimes) {
    struct Case {
        int date, time;
        const char* text;
    } cases[] = {
        {20260107, 93015, "2026-01-07 09:30:15"},       // five digits: a morning time
        {20260107, 143000, "2026-01-07 14:30:00"},
        {20260107, 143000123, "2026-01-07 14:30:00"},   // with milliseconds
        {20260107, 93000123, "2026-01-07 09:30:00"},    // a morning time with milliseconds
        {20260107, 5, "2026-01-07 00:00:05"},
        {0, 93015, "未知"},
        {20260107, 0, "未知"},
        {20261301, 93015, "未知"},
        {20260107, 256000, "未知"},
        {20260107, -1, "未知"},
    };
    for (const Case& c : cases) EXPECT_EQ(LastLoginText(c.date, c.time), QString::fromUtf8(c.text)) << c.date << " " << c.time;
}

// A zeroed message with only kind, key and number set, enough for the category and confirmation
// checks.
CMessageNotificationField message(const char* kind, const char* key, const char* number) {
    CMessageNotificationField m;
    std::memset(&m, 0, sizeof m);
    setField(m.MsgKind, QString::fromLatin1(kind));
    setField(m.MsgKey, QString::fromLatin1(key));
    setField(m.MsgNo, QString::fromLatin1(number));
    return m;
}

// Box 0 keeps every kind, even an empty one; box 1 keeps '0' and not '1'; box 2 keeps '1' and a
// longer kind ending in 1 but not one of all zeros; box 3 keeps '2' and not an empty kind.
TEST(MessageTextsTest, CategoryFilterAndConfirmationIds) {
    struct Case {
        int box;
        const char* kind;
        bool kept;
    } cases[] = {
        {0, "0", true}, {0, "2", true}, {0, "", true},
        {1, "0", true}, {1, "1", false}, {2, "1", true}, {2, "000000001", true}, {2, "00000000", false},
        {3, "2", true}, {3, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CategoryKeeps(c.box, CategoryOf(message(c.kind, "", ""))), c.kept) << c.box << " '" << c.kind << "'";

    // The confirmation id is the key when there is one, else the number, else empty.
    EXPECT_EQ(ConfirmationId(message("1", "MSG00000007", "7")), QStringLiteral("MSG00000007"));
    EXPECT_EQ(ConfirmationId(message("1", "", "7")), QStringLiteral("7"));
    EXPECT_EQ(ConfirmationId(message("1", "", "")), QString());  // never sent

    CQhMessageNotificationPushField p;
    std::memset(&p, 0, sizeof p);
    p.MsgDate = kToday;
    p.MsgTime = 101500;
    setField(p.MsgKind, QStringLiteral("1"));
    setField(p.Title, QStringLiteral("强平预警"));
    setField(p.Content, QStringLiteral("风险度已达 95%"));
    setField(p.FundAccount, QStringLiteral("100001"));
    // FromPush keeps date, time, kind, title and content but leaves key and number empty, so a
    // pushed message has no confirmation id.
    const CMessageNotificationField m = FromPush(p);
    EXPECT_EQ(m.MsgDate, kToday);
    EXPECT_EQ(m.MsgTime, 101500);
    EXPECT_EQ(CategoryOf(m), '1');
    EXPECT_EQ(getField(m.Title), QStringLiteral("强平预警"));
    EXPECT_EQ(getField(m.Content), QStringLiteral("风险度已达 95%"));
    EXPECT_TRUE(ConfirmationId(m).isEmpty());
}

}  // namespace
}  // namespace pravex::messages
