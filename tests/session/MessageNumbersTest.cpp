// The private message numbers the sessions post: other programs and the
// main window rely on them, so they never change.
#include <gtest/gtest.h>

#include "session/SessionPorts.h"

namespace pravex::session::test {

TEST(MessageNumbers, TheSessionsPostTheFixedNumbers) {
    const std::pair<int, int> numbers[] = {
        {msg::LoginResult, 1031},      {msg::AfterLogin, 1824},   {msg::FundPassChecked, 1833},
        {msg::ReloginFailed, 1839},    {msg::FrontReconnected, 1840}, {msg::WeakPassword, 1841},
        {msg::TradeDisconnected, 1844},
    };
    for (const auto& [number, expected] : numbers) EXPECT_EQ(number, expected);
}

}  // namespace pravex::session::test
