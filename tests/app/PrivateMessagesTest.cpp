/*
 * Private messages are posted to a QObject as Qt events numbered QEvent::User plus the message
 * number. A PrivateMessageRouter in the receiver's event() then calls the handler registered with
 * On or OnCopyData. Some messages need a marker in the first parameter, which PostMarkedMessage
 * adds; unmarked or wrongly marked ones are dropped and counted. Handlers run on the thread that
 * processes the receiver's events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <thread>
#include <vector>

#include "app/PrivateMessages.h"

namespace pravex::app {
namespace {

// A window stand-in that routes its private messages.
class Receiver : public QObject {
public:
    PrivateMessageRouter router;
    // The router gets the event first, and anything it does not handle goes on to QObject.
    bool event(QEvent* e) override { return router.Dispatch(e, "TfrmMain") || QObject::event(e); }
};

struct Seen {
    int message;
    std::intptr_t lParam;
    bool onGuiThread;
};

TEST(PrivateMessages, NumbersOfTheTable) {
    EXPECT_EQ(WM_LOGIN_RESULT, 1031);
    EXPECT_EQ(WM_TRAYICON, 1039);
    EXPECT_EQ(WM_AFTER_LOGIN, 1824);
    EXPECT_EQ(WM_NEW_TRADE_DAY, 1829);
    EXPECT_EQ(WM_REFRESH_GRIDS, 1830);
    EXPECT_EQ(WM_CHECK_ALARMS, 1832);
    EXPECT_EQ(WM_FUND_PASS_CHECKED, 1833);
    EXPECT_EQ(WM_SUITABILITY_HINT, 1834);
    EXPECT_EQ(WM_SHOW_SYSMSG, 1836);
    EXPECT_EQ(WM_CLOSE_FOR_UPDATE, 1837);
    EXPECT_EQ(WM_START_UPDATE, 1838);
    EXPECT_EQ(WM_RELOGIN_FAILED, 1839);
    // For example, 1824 becomes event type QEvent::User + 1824.
    EXPECT_EQ(int(EventTypeOf(WM_AFTER_LOGIN)), QEvent::User + 1824);
}

TEST(PrivateMessages, MarkerRuleAndCrossThreadDelivery) {
    Receiver receiver;
    std::vector<Seen> seen;
    for (int m : {WM_AFTER_LOGIN, WM_NEW_TRADE_DAY, WM_REFRESH_GRIDS, WM_CHECK_ALARMS, WM_START_UPDATE,
                  WM_SHOW_SYSMSG, WM_FUND_PASS_CHECKED, WM_CLOSE_FOR_UPDATE, WM_RELOGIN_FAILED}) {
        receiver.router.On(m, [&, m](std::intptr_t, std::intptr_t l) {
            seen.push_back({m, l, QThread::currentThread() == qApp->thread()});
        });
    }
    // Posting from a plain std::thread shows delivery is queued: the handlers only run when the
    // main thread processes events after the join.
    std::thread vendor([&] {
        PostMarkedMessage(&receiver, WM_AFTER_LOGIN, 100);
        PostPrivateMessage(&receiver, WM_AFTER_LOGIN, 0, 101);             // no marker: ignored
        PostPrivateMessage(&receiver, WM_CHECK_ALARMS, 12345, 0);          // wrong marker: ignored
        PostMarkedMessage(&receiver, WM_CHECK_ALARMS);
        PostPrivateMessage(&receiver, WM_SHOW_SYSMSG, 0, 0);               // carries none
        PostPrivateMessage(&receiver, WM_FUND_PASS_CHECKED, 0, 0);
        PostPrivateMessage(&receiver, WM_START_UPDATE, 0, 0);              // ignored
        PostMarkedMessage(&receiver, WM_START_UPDATE);
    });
    vendor.join();
    QCoreApplication::processEvents();

    // Five messages arrive: the marked AFTER_LOGIN, CHECK_ALARMS and START_UPDATE, plus
    // SHOW_SYSMSG and FUND_PASS_CHECKED, which need no marker. The drop count of 3 includes the
    // wrong-marker post.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].message, WM_AFTER_LOGIN);
    EXPECT_EQ(seen[0].lParam, 100);
    EXPECT_EQ(seen[1].message, WM_CHECK_ALARMS);
    EXPECT_EQ(seen[2].message, WM_SHOW_SYSMSG);
    EXPECT_EQ(seen[3].message, WM_FUND_PASS_CHECKED);
    EXPECT_EQ(seen[4].message, WM_START_UPDATE);
    for (const Seen& s : seen) EXPECT_TRUE(s.onGuiThread);
    EXPECT_EQ(receiver.router.DroppedWithoutMarker(), 3);
}

TEST(PrivateMessages, CopyDataCarriesMessageAndCaption) {
    Receiver receiver;
    QString got;
    receiver.router.OnCopyData([&](const QString& text) { got = text; });
    std::thread other([&] { PostCopyData(&receiver, "撤单失败;原因:超时", "操作提示"); });
    other.join();
    QCoreApplication::processEvents();
    // The copy-data text carries message and caption together; a text with no caption part splits
    // into the whole text and an empty caption.
    const CopyDataText parts = SplitCopyDataText(got);
    EXPECT_EQ(parts.message.toStdString(), "撤单失败;原因:超时");
    EXPECT_EQ(parts.caption.toStdString(), "操作提示");
    EXPECT_EQ(SplitCopyDataText("no caption").message.toStdString(), "no caption");
    EXPECT_TRUE(SplitCopyDataText("no caption").caption.isEmpty());
}

TEST(PrivateMessages, HandlerExceptionStaysInsideTheHandler) {
    Receiver receiver;
    int after = 0;
    receiver.router.On(WM_REFRESH_GRIDS, [](std::intptr_t, std::intptr_t) { throw std::runtime_error("grid"); });
    receiver.router.On(WM_SHOW_SYSMSG, [&](std::intptr_t, std::intptr_t) { ++after; });
    PostMarkedMessage(&receiver, WM_REFRESH_GRIDS);
    // This unmarked SHOW_SYSMSG is delivered because it needs no marker. Its arrival after the
    // throwing handler shows one handler's exception does not stop the next message.
    PostPrivateMessage(&receiver, WM_SHOW_SYSMSG, 0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace pravex::app
