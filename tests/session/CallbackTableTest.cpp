// The trader callback slots: for each slot, error, request number and last
// flag, what reaches the refresh queue, the output lines, the windows, the
// sounds, the prompts and the plug-in host.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cstring>

#include "SessionFixture.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "session/AnswerRules.h"
#include "session/CTraderMode.h"
#include "session/RecordingPorts.h"
#include "support/TempHome.h"
#include "support/Unpacked.h"
#include "vendor/FunctionTable.h"

namespace pravex::session::test {

namespace {

// Marks a Row with nothing queued: such a row requires log.items to stay empty. Every kind listed
// in the table is positive, so the marker cannot be mistaken for a real kind.
constexpr int kNoKind = -1;
// Marks a Row that posts no message. The coverage test also reads "message != kNoMsg" as "this row
// lists a posted message".
constexpr int kNoMsg = 0;
// The request number of the session's own after-login chain. Rows with it post msg::AfterLogin
// whether the counter accepts or refuses, but only on the last piece. Slot 87 with kChain and
// isLast false posts nothing, and the same slot with request 0 or -1000000 never posts.
constexpr int kChain = CTraderMode::kAfterLoginRequest;

// One expected outcome of feeding a single callback to the session. The inputs come first (slot
// through isLast). Then come what the refresh queue, the output lines, the posted messages and the
// plug-in host must each have received.
struct Row {
    // Looked up with findTraderFunctionBySlot. A slot absent from the function table fails the
    // call helper's assertion for that row.
    int slot;
    // 0 means accepted and any other value means refused. The coverage test compares only zero
    // against non-zero, so 1001 there stands for any refusal.
    int error;
    // Handed unchanged to the dispatch, and one slot can behave differently by request number. In
    // the slot 96 rows, request -1002 queues and shows a line, while -1000000 queues and shows
    // nothing but is still forwarded.
    int requestId;
    // Handed to the dispatch and expected back unchanged on the queued item and on the forward
    // alike.
    bool isLast;
    int kind;           // queued kind (kNoKind: nothing queued)
    int copied;         // bytes of the queued copy
    int lineCount;      // output lines shown
    Line line;          // line of the first text
    const char* text;   // part of the first text (nullptr: no text)
    bool ok;            // green
    int message;        // posted message (kNoMsg: none)
    int forwardId;      // plug-in function id (0: not forwarded, -1: the table's)
    int forwardSize;    // -1: the table's
};

// clang-format off
const Row kRows[] = {
    // order query: own, paging, plug-in requests only forwarded
    {96,  0,      -1002,    true,  7,  888, 1, Line::Answer,      "『查委托』返回成功！",          true,  kNoMsg, 338301, 888},
    {96,  330001, -1002,    true,  kNoKind, 0, 1, Line::Answer,   "『查委托』失败：",              false, kNoMsg, 338301, 888},
    {96,  0,      -1000000, true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338301, 888},
    // order insert: handled for every request number, then forwarded
    {92,  0,      -1000000, true,  5,  176, 2, Line::MiniEntrust, "委托指令已发出！委托号：",      true,  kNoMsg, 338202, 176},
    {92,  330007, 0,        true,  kNoKind, 0, 2, Line::EntrustHint, "委托指令发送失败:",         false, kNoMsg, 338202, 176},
    // positions: the session's own hedge-split request goes to the second list
    {98,  0,      0,        true,  9,  328, 1, Line::Answer,      "『查持仓』返回成功！",          true,  kNoMsg, 338303, 328},
    {98,  0,      9999,     true,  39, 328, 1, Line::Answer,      "『查持仓』返回成功！",          true,  kNoMsg, 338303, 328},
    {98,  0,      0,        false, 9,  328, 0, Line::Answer,      nullptr,                       true,  kNoMsg, 338303, 328},
    {104, 0,      9999,     true,  46, 264, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {104, 0,      0,        true,  36, 264, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    // cancel answer: own, order hint
    {95,  0,      7,        true,  6,  92,  1, Line::EntrustHint, "委托撤单指令已发出！",          true,  kNoMsg, 338217, 92},
    {95,  0,      -999999,  true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338217, 92},
    // fund journal: own
    {17,  0,      0,        true,  11, 2240, 1, Line::Answer,     "『查流水』成功！",              true,  kNoMsg, 332252, 2240},
    // steps of the login sequence go on also after a refusal, but only for
    // the chain's own request: the same query from a window or a plug-in
    // never moves the chain
    {87,  0,      kChain,   true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::AfterLogin, -1, -1},
    {87,  1001,   kChain,   true,  kNoKind, 0, 1, Line::Answer,   "『查询交易编码』失败：",        false, msg::AfterLogin, -1, -1},
    {87,  0,      kChain,   false, kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, -1, -1},
    {87,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, -1, -1},
    {87,  1001,   -1000000, true,  kNoKind, 0, 1, Line::Answer,   "『查询交易编码』失败：",        false, kNoMsg, -1, -1},
    {103, 0,      kChain,   true,  14, 320, 1, Line::Answer,      "『期初持仓查询』返回成功！",    true,  msg::AfterLogin, -1, -1},
    {103, 1001,   kChain,   true,  kNoKind, 0, 1, Line::Answer,   "『期初持仓查询』失败：",        false, msg::AfterLogin, -1, -1},
    {103, 0,      0,        true,  14, 320, 1, Line::Answer,      "『期初持仓查询』返回成功！",    true,  kNoMsg, -1, -1},
    {103, 1001,   7,        true,  kNoKind, 0, 1, Line::Answer,   "『期初持仓查询』失败：",        false, kNoMsg, -1, -1},
    {119, 1001,   kChain,   true,  kNoKind, 0, 1, Line::Answer,   "查跨品种保证金优惠表失败！",    false, msg::AfterLogin, -1, -1},
    {119, 0,      kChain,   true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::AfterLogin, -1, -1},
    {119, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, -1, -1},
    {119, 1001,   -1000000, true,  kNoKind, 0, 1, Line::Answer,   "查跨品种保证金优惠表失败！",    false, kNoMsg, -1, -1},
    {121, 710043, 0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       false, msg::AfterLogin, 340021, 38},
    {121, 0,      0,        true,  26, 38,  0, Line::Answer,      nullptr,                       true,  kNoMsg, 340021, 38},
    // the queries and commands of the common pattern, accepted and refused
    {2, 0, 0, true, 28, 2224, 1, Line::Answer, "『查历史转账』返回成功！", true, kNoMsg, -1, -1},
    {2, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查历史转账』失败：", false, kNoMsg, -1, -1},
    {11, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查转帐请求』失败：", false, kNoMsg, -1, -1},
    {17, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查流水』失败：", false, kNoMsg, -1, -1},
    {27, 0, 0, true, kNoKind, 0, 2, Line::EntrustHint, "【期权行权操作】应答成功！", true, kNoMsg, -1, -1},
    {28, 0, 0, true, kNoKind, 0, 2, Line::EntrustHint, "【期权撤销行权操作】应答成功！", true, kNoMsg, -1, -1},
    {28, 1001, 0, true, kNoKind, 0, 2, Line::EntrustHint, "【期权撤销行权操作】返回失败！", false, kNoMsg, -1, -1},
    {29, 0, 0, true, 10, 304, 1, Line::Answer, "【查期权执行持仓】返回成功！", true, kNoMsg, -1, -1},
    {29, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "【查期权执行持仓】返回失败！", false, kNoMsg, -1, -1},
    {30, 0, 0, true, 13, 320, 1, Line::Answer, "【期权申请流水查询】返回成功！", true, kNoMsg, -1, -1},
    {30, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "【期权申请流水查询】返回失败！", false, kNoMsg, -1, -1},
    {31, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲设置』返回成功！", true, kNoMsg, -1, -1},
    {31, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲设置』失败：", false, kNoMsg, -1, -1},
    {32, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲设置取消』返回成功！", true, kNoMsg, -1, -1},
    {32, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲设置取消』失败：", false, kNoMsg, -1, -1},
    {33, 0, 0, true, 32, 240, 1, Line::Answer, "『期权对冲设置结果查询』返回成功！", true, kNoMsg, -1, -1},
    {33, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲设置结果查询』失败：", false, kNoMsg, -1, -1},
    {34, 0, 0, true, 33, 488, 1, Line::Answer, "『期权对冲流水查询』返回成功！", true, kNoMsg, -1, -1},
    {34, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『期权对冲流水查询』失败：", false, kNoMsg, -1, -1},
    {35, 0, 0, true, 49, 296, 1, Line::Answer, "『组合持仓』查询成功！", true, kNoMsg, -1, -1},
    {35, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『组合持仓』查询失败！", false, kNoMsg, -1, -1},
    {36, 0, 0, true, 50, 328, 1, Line::Answer, "『投资者产品SPBM明细』查询成功！", true, kNoMsg, -1, -1},
    {36, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『投资者产品SPBM明细』查询失败！", false, kNoMsg, -1, -1},
    {37, 0, 0, true, 51, 296, 1, Line::Answer, "『投资者商品组SPMM明细』查询成功！", true, kNoMsg, -1, -1},
    {37, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『投资者商品组SPMM明细』查询失败！", false, kNoMsg, -1, -1},
    {38, 0, 0, true, 52, 256, 1, Line::Answer, "『投资者商品群SPMM明细』查询成功！", true, kNoMsg, -1, -1},
    {38, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『投资者商品群SPMM明细』查询失败！", false, kNoMsg, -1, -1},
    {39, 0, 0, true, 53, 256, 1, Line::Answer, "『投资者产品RULE明细』查询成功！", true, kNoMsg, -1, -1},
    {39, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『投资者产品RULE明细』查询失败！", false, kNoMsg, -1, -1},
    {40, 0, 0, true, 54, 352, 1, Line::Answer, "『投资者品种保证金RCAMS明细』查询成功！", true, kNoMsg, -1, -1},
    {40, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『投资者品种保证金RCAMS明细』查询失败！", false, kNoMsg, -1, -1},
    {47, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "代理委托撤单失败！", false, kNoMsg, -1, -1},
    {51, 0, 0, true, 15, 184, 1, Line::Answer, "『客户查询费用属性查询』返回成功！", true, kNoMsg, -1, -1},
    {51, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『费用属性查询』失败！", false, kNoMsg, -1, -1},
    {52, 0, 0, true, 24, 168, 1, Line::Answer, "『保证金属性查询』返回成功！", true, kNoMsg, -1, -1},
    {52, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『保证金属性查询』失败！", false, kNoMsg, -1, -1},
    {55, 0, 0, true, kNoKind, 0, 1, Line::Answer, "期货代理委托当日委托查询成功！", true, kNoMsg, -1, -1},
    {55, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "期货代理委托当日委托查询失败！", false, kNoMsg, -1, -1},
    {57, 0, 0, true, 17, 632, 1, Line::Answer, "期货当日批量委托汇总查询成功！", true, kNoMsg, -1, -1},
    {57, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "期货当日批量委托汇总查询失败！", false, kNoMsg, -1, -1},
    {62, 0, 0, true, 23, 344, 1, Line::Answer, "『查组合持仓』返回成功！", true, kNoMsg, -1, -1},
    {62, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查组合持仓』失败：", false, kNoMsg, -1, -1},
    {63, 0, 0, true, 37, 688, 1, Line::Answer, "『查组合委托』返回成功！", true, kNoMsg, -1, -1},
    {63, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查组合委托』失败：", false, kNoMsg, -1, -1},
    {66, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "添加代理委托组失败！", false, kNoMsg, -1, -1},
    {67, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "修改代理委托组失败！", false, kNoMsg, -1, -1},
    {68, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "删除代理委托组失败！", false, kNoMsg, -1, -1},
    {69, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "增加代理委托账号失败！", false, kNoMsg, -1, -1},
    {70, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "修改代理委托账号失败！", false, kNoMsg, -1, -1},
    {71, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "删除代理委托账号失败！", false, kNoMsg, -1, -1},
    {72, 0, 0, true, 25, 88, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {72, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "代理客户信息验证失败！", false, kNoMsg, -1, -1},
    {76, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『设置预留验证信息』成功", true, kNoMsg, -1, -1},
    {76, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『设置预留验证信息』失败：", false, kNoMsg, -1, -1},
    {79, 1001, 0, true, kNoKind, 0, 1, Line::EntrustHint, "消息状态设置失败！", false, kNoMsg, -1, -1},
    {85, 0, 0, true, 19, 120, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {85, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查询监控中心密钥』失败：", false, kNoMsg, -1, -1},
    {88, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『帐单确认』成功！", true, kNoMsg, -1, -1},
    {88, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『帐单确认』失败：", false, kNoMsg, -1, -1},
    {89, 0, 0, true, 40, 103, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {89, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查期货银行账户』失败：", false, kNoMsg, -1, -1},
    {90, 0, 0, true, 47, 152, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {90, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『检查合约代码』失败：", false, kNoMsg, -1, -1},
    {91, 0, 0, true, 18, 8, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {95, 1001, 0, true, kNoKind, 0, 1, Line::EntrustHint, "委托撤单指令发送失败:", false, kNoMsg, -1, -1},
    {98, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查持仓』失败：", false, kNoMsg, -1, -1},
    {100, 0, 0, true, 21, 496, 1, Line::Answer, "『持仓明细查询』返回成功！", true, kNoMsg, -1, -1},
    {100, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『持仓明细查询』失败！", false, kNoMsg, -1, -1},
    {102, 0, 0, true, 38, 232, 1, Line::Answer, "获取代理小组信息成功！", true, kNoMsg, -1, -1},
    {102, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "获取代理小组信息失败:", false, kNoMsg, -1, -1},
    {104, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『可组合合约查询』失败！", false, kNoMsg, -1, -1},
    {108, 0, 0, true, 16, 4002, 0, Line::Answer, nullptr, true, kNoMsg, -1, -1},
    {108, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "查询帐单』失败：", false, kNoMsg, -1, -1},
    {109, 0, 0, true, 12, 832, 1, Line::Answer, "『历史委托查询』返回成功！", true, kNoMsg, -1, -1},
    {109, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『历史委托查询』失败！", false, kNoMsg, -1, -1},
    {110, 0, 0, true, 27, 304, 1, Line::Answer, "『查历史成交』返回成功！", true, kNoMsg, -1, -1},
    {110, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查历史成交』失败：", false, kNoMsg, -1, -1},
    {112, 0, 0, true, 20, 304, 1, Line::Answer, "『查资金』返回成功！", true, kNoMsg, -1, -1},
    {112, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『查资金』失败：", false, kNoMsg, -1, -1},
    {116, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『期权资产查询』返回成功！", true, kNoMsg, -1, -1},
    {116, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『期权资产查询』失败：", false, kNoMsg, -1, -1},
    {138, 0, 0, true, kNoKind, 0, 1, Line::Answer, "『预约取款登记』成功！", true, kNoMsg, -1, -1},
    {138, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『预约取款登记』失败：", false, kNoMsg, -1, -1},
    {139, 0, 0, true, 42, 2496, 1, Line::Answer, "『预约取款登记流水』查询成功！", true, kNoMsg, -1, -1},
    {139, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『预约取款登记流水』查询失败：", false, kNoMsg, -1, -1},
    {151, 0, 0, true, 45, 152, 1, Line::Answer, "『换汇查询』成功！", true, kNoMsg, -1, -1},
    {151, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "换汇查询失败！", false, kNoMsg, -1, -1},
    {153, 0, 0, true, 48, 248, 1, Line::Answer, "『应急持仓查询』返回成功！", true, kNoMsg, -1, -1},
    {153, 1001, 0, true, kNoKind, 0, 1, Line::Answer, "『应急持仓查询』失败！", false, kNoMsg, -1, -1},

    // slots with handling of their own that write lines or post messages
    {10,  0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『银行转账』返回成功！",      true,  kNoMsg, -1, -1},
    {10,  1001,   0,        true,  kNoKind, 0, 2, Line::EntrustHint, "『转帐操作』失败：",          false, kNoMsg, -1, -1},
    {11,  0,      0,        true,  31, 4632, 1, Line::Answer,     "『查转帐请求』返回成功！",      true,  kNoMsg, -1, -1},
    {12,  0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『查银行余额』返回成功！",    true,  kNoMsg, -1, -1},
    {12,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『查银行余额』失败：",        false, kNoMsg, -1, -1},
    {15,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『查转帐账户』失败：",          false, kNoMsg, -1, -1},
    {19,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::LoginResult, -1, -1},
    {19,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "1001",                        false, msg::LoginResult, -1, -1},
    {21,  0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "『期权询价』返回成功！委托号0",  true,  kNoMsg, -1, -1},
    {21,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『期权询价』失败：",            false, kNoMsg, -1, -1},
    {41,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『查询组合合约代码』失败：",  false, kNoMsg, -1, -1},
    {42,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『组合行情查询』失败！",        false, kNoMsg, -1, -1},
    {43,  0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "委托指令已发出！委托号：0",   true,  kNoMsg, -1, -1},
    {43,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "委托指令发送失败:",           false, kNoMsg, -1, -1},
    {45,  0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "批量委托指令已发出！委托号：0", true, kNoMsg, -1, -1},
    {45,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "批量委托指令发送失败！:",     false, kNoMsg, -1, -1},
    {50,  0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "组合指令已发出！委托号：0",   true,  kNoMsg, -1, -1},
    {50,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "组合指令发送失败:",           false, kNoMsg, -1, -1},
    {50,  1001,   -1000000, true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       false, kNoMsg, -1, -1},
    {73,  0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "设置关联小组成功！",            true,  kNoMsg, -1, -1},
    {73,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "设置关联小组失败！",            false, kNoMsg, -1, -1},
    {74,  0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "增加关联小组账号成功！",        true,  kNoMsg, -1, -1},
    {74,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "增加关联小组账号失败！",        false, kNoMsg, -1, -1},
    {75,  0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "关联交易组合账户删除成功！",    true,  kNoMsg, -1, -1},
    {75,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "关联交易组合账户删除失败！",    false, kNoMsg, -1, -1},
    {77,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "预留信息查询失败！",          false, kNoMsg, -1, -1},
    {78,  0,      0,        true,  35, 0,  1, Line::Answer,       "『消息通知查询』返回成功！",    true,  kNoMsg, -1, -1},
    {78,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『消息通知查询返回』失败！",    false, kNoMsg, -1, -1},
    {82,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『期货合约行情查询』失败！",    false, kNoMsg, -1, -1},
    {84,  1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "交易所时间差查询失败！:",     false, kNoMsg, -1, -1},
    {97,  0,      0,        true,  8,  512, 1, Line::Answer,      "『查成交』返回成功！",          true,  kNoMsg, 338302, 512},
    {97,  1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『查成交』失败：",              false, kNoMsg, 338302, 512},
    {115, 0,      0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『资金调拨』返回成功！",      true,  kNoMsg, -1, -1},
    {115, 1001,   0,        true,  kNoKind, 0, 1, Line::EntrustHint, "『资金调拨』失败：",          false, kNoMsg, -1, -1},
    {118, 1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "系统配置值查询失败",            false, kNoMsg, -1, -1},
    {150, 0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "『换汇申请』成功！",            true,  kNoMsg, -1, -1},
    {150, 1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "换汇申请失败！",                false, kNoMsg, -1, -1},
    {152, 0,      0,        true,  kNoKind, 0, 1, Line::Answer,   "『换汇撤销』成功！",            true,  kNoMsg, -1, -1},
    {152, 1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "换汇撤销失败！",                false, kNoMsg, -1, -1},

    // keep-alive refused
    {3,   1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "系统登录！",                    false, kNoMsg, -1, -1},
    // fund password check
    {5,   0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  msg::FundPassChecked, -1, -1},
    {5,   1001,   0,        true,  kNoKind, 0, 1, Line::Answer,   "『资金密码校验』失败：",        false, kNoMsg, -1, -1},
    // a middle piece of a list: queued, no text yet
    {11,  0,      0,        false, 31, 4632, 0, Line::Answer,     nullptr,                       true,  kNoMsg, -1, -1},
    // contract margins: accepted only
    {83,  1001,   0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       false, kNoMsg, 330851, 368},
    {83,  0,      0,        true,  30, 368, 0, Line::Answer,      nullptr,                       true,  kNoMsg, 330851, 368},
    // exercise: both lines
    {27,  1001,   0,        true,  kNoKind, 0, 2, Line::EntrustHint, "【期权行权操作】返回失败！",  false, kNoMsg, -1, -1},
    // forward-only and no-op slots
    {46,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 338209, 8},
    {120, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 719000, 5260},
    {4,   0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
    {99,  0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
    // pushes
    {159, 0,      0,        true,  2,  808, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {160, 0,      0,        true,  3,  552, 0, Line::Answer,      nullptr,                       true,  kNoMsg, -1, -1},
    {172, 0,      0,        true,  34, 4128, 0, Line::Answer,     nullptr,                       true,  kNoMsg, -1, -1},
    {178, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 33111, 49},
    {161, 0,      0,        true,  kNoKind, 0, 0, Line::Answer,   nullptr,                       true,  kNoMsg, 0, 0},
};
// clang-format on

}  // namespace

// A fixture that builds a real CTraderMode over recording ports, a data store and a refresh queue.
// One test can then inspect every effect of a callback without any trading connection.
class CallbackTable : public ::testing::Test {
protected:
    CallbackTable() {
        // The queue must exist before the session, which is handed its raw pointer. log.handler()
        // is what lets the tests read the queued items back through log.items.
        queue = std::make_unique<CRefreshThd>(log.handler());
        CTraderMode::Options o;
        // The factory yields no trader API. Every callback in these tests therefore enters through
        // dispatchTraderCallback, not through a connection.
        o.factory = [](const QByteArray&, int) -> IKestrinTraderApi* { return nullptr; };
        // The session keeps pointers to store and queue. Both are declared before session, so they
        // are destroyed after it.
        session = std::make_unique<CTraderMode>(ports.ports(), &store, queue.get(), o);
    }

    // Calls the slot with a zero record of its size (none when it takes none).
    void call(int slot, int error, int requestId, bool isLast, const char* counterText = "") {
        // The table gives the record size and the plug-in id and size that the rows and the
        // forward checks compare against.
        const TraderFunctionInfo* fn = findTraderFunctionBySlot(slot);
        ASSERT_NE(fn, nullptr) << slot;
        // A zero-filled record of exactly the size the slot declares. The row expectations hold
        // for an all-default answer, not for real data.
        QByteArray record(int(fn->recordSize), '\0');
        TRspInfo info{};
        info.ErrorID = error;
        setField(info.ErrorMsg, QString::fromUtf8(counterText));  // GBK on the wire
        // Slots whose record size is 0 get a null record pointer, matching what the table says
        // they take.
        const void* rec = fn->recordSize ? record.constData() : nullptr;
        // A failing ASSERT here leaves only this helper. The calling test goes on and reports the
        // row through its SCOPED_TRACE.
        ASSERT_EQ(dispatchTraderCallback(*session, *fn, rec, fn->recordSize, &info, requestId, isLast), 0) << slot;
        // Callers read ports and log right after this returns. Anything the dispatch leaves
        // pending must therefore have run by the end of settle().
        settle();
    }

    // Declared first, so it is built before the store and torn down after everything else.
    pravex::test::TempHome home;
    data::TBasicInfo_Impl store;
    RecordingPorts ports;
    ItemLog log;
    // Destroyed before log, whose handler it was given, and after session, which points at it.
    std::unique_ptr<CRefreshThd> queue;
    std::unique_ptr<CTraderMode> session;
};

// Walks every row of kRows against one shared session. State kept inside the session carries from
// row to row; only the recorders are cleared.
TEST_F(CallbackTable, EachRowQueuesShowsPostsAndForwardsAsListed) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(::testing::Message() << "slot " << row.slot << " error " << row.error << " request " << row.requestId
                                          << " last " << row.isLast);
        // Clearing both recorders per row makes each row's counts its own. Without it, a queued
        // item from the slot 96 row would fail the next row's empty check.
        ports.clear();
        log.items.clear();
        call(row.slot, row.error, row.requestId, row.isLast);

        // For example, row {96, 0, -1002, ...} must leave one item of kind 7 with an 888-byte
        // copy. Refused rows must leave none.
        if (row.kind == kNoKind) {
            EXPECT_TRUE(log.items.empty());
        } else {
            // Exactly one item: a slot that queued twice, such as once per piece, fails here
            // rather than passing on the first item.
            ASSERT_EQ(log.items.size(), 1u);
            EXPECT_EQ(log.items[0].kind, row.kind);
            EXPECT_EQ(log.items[0].record.size(), row.copied);
            EXPECT_EQ(log.items[0].isLast, row.isLast);
        }

        const auto lines = ports.lines();
        // The count covers all lines. Only the first line is checked for target, text and colour,
        // so the second line of two-line slots (such as 92 and 27) is checked only by number.
        EXPECT_EQ(int(lines.size()), row.lineCount);
        if (row.text) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines[0].line, row.line);
            // Uses contains, not equality. Lines carry a time stamp before the text and the
            // counter's reason or an order number after it.
            EXPECT_TRUE(lines[0].text.contains(QString::fromUtf8(row.text))) << lines[0].text.toStdString();
            EXPECT_EQ(lines[0].ok, row.ok);
        }

        const auto messages = ports.messages();
        // The message check is strict both ways: an unexpected post fails as surely as a missing
        // one.
        if (row.message == kNoMsg) {
            EXPECT_TRUE(messages.empty());
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].message, row.message);
        }

        const auto forwards = ports.forwards();
        // Three cases. forwardId 0 demands no forward at all, -1 takes the id from the function
        // table, and any other value is compared as written.
        if (row.forwardId == 0) {
            EXPECT_TRUE(forwards.empty());
        } else {
            const TraderFunctionInfo* fn = findTraderFunctionBySlot(row.slot);
            ASSERT_EQ(forwards.size(), 1u);
            EXPECT_EQ(forwards[0].functionId, row.forwardId < 0 ? fn->pluginFunctionId : row.forwardId);
            // forwardSize -1 likewise falls back to the table's plug-in record size.
            const int size = row.forwardSize < 0 ? int(fn->pluginRecordSize) : row.forwardSize;
            // Reads as (recordSize || size == 0) ? size : 0. A slot without a record of its own
            // must forward an empty record, while a slot with one forwards the row's size. For
            // example, slot 46 with forwardSize 8 expects 8 bytes only if its table recordSize is
            // non-zero.
            EXPECT_EQ(forwards[0].record.size(), fn->recordSize || size == 0 ? size : 0);
            // The forward keeps the request number, the last flag and the error of the original
            // callback. The error is unpacked from the forwarded TRspInfo before comparing.
            EXPECT_EQ(forwards[0].requestId, row.requestId);
            EXPECT_EQ(forwards[0].isLast, row.isLast);
            EXPECT_EQ(unpacked(forwards[0].info.ErrorID), row.error);
        }
    }
}

// The table above lists every slot that writes a line (with its colour) or
// posts a message, accepted and refused: a wrong text, colour or target line
// of any slot shows there.
TEST_F(CallbackTable, TheTableListsEverySlotThatWritesALineOrPostsAMessage) {
    // Collects, per slot and outcome, every callback that writes a line or posts a message but has
    // no row saying so. The failure then names all of them at once.
    QStringList missing;
    for (const TraderFunctionInfo& fn : traderFunctions()) {
        // 0 and 1001 probe the accepted and the refused branch of each slot. Request number 0 is
        // used throughout, so chain-only and paging-only behaviour is not probed here.
        for (int error : {0, 1001}) {
            ports.clear();
            call(fn.slot, error, 0, true);
            // Slots that only queue or forward need no row in the table to pass this test.
            if (ports.lines().empty() && ports.messages().empty()) continue;
            const bool listed = std::any_of(std::begin(kRows), std::end(kRows), [&](const Row& r) {
                // A row counts only if it matches the slot and the accepted/refused side, and
                // itself lists lines or a message. For example, slot 5 accepted is covered by its
                // FundPassChecked row even though that row shows no line.
                return r.slot == fn.slot && (r.error != 0) == (error != 0) && (r.lineCount > 0 || r.message != kNoMsg);
            });
            // Each entry reads like "5 refused", enough to find the slot and branch to add.
            if (!listed) missing << QStringLiteral("%1 %2").arg(fn.slot).arg(error ? "refused" : "accepted");
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(", ")).toStdString();
}

// Every slot: no-op slots do nothing at all, every other slot reaches the
// plug-in host exactly once, whatever its own handling did.
TEST_F(CallbackTable, EverySlotWithBehaviourIsForwardedOnce) {
    // The same 0/1001 probe over every slot in the table, checked this time against slotBehaviour
    // instead of kRows.
    for (const TraderFunctionInfo& fn : traderFunctions()) {
        SCOPED_TRACE(fn.callbackName);
        for (int error : {0, 1001}) {
            ports.clear();
            call(fn.slot, error, 0, true);
            const auto forwards = ports.forwards();
            // A slot whose behaviour is None must neither forward nor write any line, for either
            // outcome.
            if (slotBehaviour(fn.slot) == SlotBehaviour::None) {
                EXPECT_TRUE(forwards.empty());
                EXPECT_TRUE(ports.lines().empty());
            } else {
                // Exactly one forward, whether the slot's own handling queued, showed or posted
                // anything. The id must be the table's plug-in id.
                ASSERT_EQ(forwards.size(), 1u);
                EXPECT_EQ(forwards[0].functionId, fn.pluginFunctionId);
            }
        }
    }
}

// Checks the refused-order text while the session has seen no login, so the counter version is not
// "2.0".
TEST_F(CallbackTable, RefusedOrderTextFollowsTheCounterVersion) {
    // Before any login the counter version is unknown (not "2.0"): the
    // counter's own text, or the error number when it is empty.
    call(92, 330007, 0, true, "资金不足");
    // With the counter's reason "资金不足", the order hint line joins it with a colon. The mini-order
    // line joins it with "!", and one sound named "sound:57" is played.
    auto lines = ports.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_TRUE(lines[0].text.endsWith(QStringLiteral("委托指令发送失败:资金不足"))) << lines[0].text.toStdString();
    EXPECT_EQ(lines[1].line, Line::MiniEntrust);
    EXPECT_EQ(lines[1].text, QStringLiteral("委托指令发送失败!资金不足"));
    EXPECT_EQ(ports.sounds(), std::vector<QString>{QStringLiteral("sound:57")});

    ports.clear();
    // An empty reason makes the line end with the error number instead. For example, 330007 gives
    // a line ending in ":330007".
    call(92, 330007, 0, true, "");
    lines = ports.lines();
    ASSERT_FALSE(lines.empty());
    // The time stamp pattern is hours, minutes and seconds, a space, three more digits, then " ->"
    // before the text.
    EXPECT_TRUE(lines[0].text.endsWith(QStringLiteral(":330007"))) << lines[0].text.toStdString();
    // Hint lines carry the time stamp.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d \\d{3} ->")).match(lines[0].text).hasMatch());
}

// Error 700001 on slot 121 ends the program: one prompt in "title|text" form and a termination,
// with no AfterLogin. The table's row for 710043 on the same slot instead posts AfterLogin and
// goes on.
TEST_F(CallbackTable, UnifiedAuthenticationRefusalEndsTheProgram) {
    call(121, 700001, 0, true, "bad");
    const auto prompts = ports.prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_TRUE(prompts[0].startsWith(QStringLiteral("系统提示|统一认证失败,系统将自动退出!\n错误提示:")));
    EXPECT_TRUE(ports.terminated());
    EXPECT_EQ(ports.countMessages(msg::AfterLogin), 0);
}

// Feeds slot 84 directly with a filled record, because the zero record of the call helper would
// carry no exchange or time.
TEST_F(CallbackTable, ExchangeClockOffsetsAreNormalisedAcrossMidnight) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(84);
    struct Case {
        const char* exchange;
        int exchTime;   // HHMMSSmmm
        int correction;
        bool stored;
    };
    // The local clock of the test is whatever it is; the offset written must
    // always be the exchange time minus the local time, within half a day.
    const Case cases[] = {{"F1", 235959900, 0, true}, {"F3", 1000, 50, true}, {"F9", 120000000, 0, false}};
    // Each case starts from cleared ports, so the offsets seen are only the ones this case stored.
    for (const Case& c : cases) {
        ports.clear();
        CExchangetimeField r{};
        setField(r.ExchType, QString::fromLatin1(c.exchange));
        r.ExchTime = c.exchTime;
        r.Correction = c.correction;
        TRspInfo info{};
        // The local time is read just before the dispatch. The session reads its own clock a
        // moment later, hence the tolerance further down.
        const QTime before = QTime::currentTime();
        dispatchTraderCallback(*session, *fn, &r, sizeof r, &info, 0, true);
        const auto offsets = ports.offsets();
        // The "F9" case must store nothing; only the stored cases go on to the arithmetic.
        if (!c.stored) {
            EXPECT_TRUE(offsets.empty());
            continue;
        }
        ASSERT_EQ(offsets.size(), 1u);
        EXPECT_EQ(offsets[0].first, QString::fromLatin1(c.exchange));
        // Every stored offset must fold into plus or minus half a day (43,200,000 ms), whatever
        // the local clock shows.
        EXPECT_LE(std::abs(offsets[0].second), 43'200'000);
        // Splits HHMMSSmmm. For example, 235959900 gives h 23, m 59, s 59 and 900 ms, so exchMs is
        // 86,399,900. The "F3" case, 1000 with correction 50, gives 1,050 ms.
        const int h = c.exchTime / 10000000, m = (c.exchTime / 100000) % 100, s = (c.exchTime / 1000) % 100;
        const qint64 exchMs = ((h * 60 + m) * 60 + s) * 1000 + c.exchTime % 1000 + c.correction;
        // Exchange minus local time, folded into one day, then into half a day on either side.
        // With exchMs 86,399,900 and a local time of 1,000 ms, the raw 86,398,900 becomes -1,100.
        qint64 expect = (exchMs - before.msecsSinceStartOfDay()) % 86'400'000;
        if (expect > 43'200'000) expect -= 86'400'000;
        if (expect < -43'200'000) expect += 86'400'000;
        // Two seconds of slack cover the clock moving between reading before and the session's own
        // reading.
        EXPECT_NEAR(double(offsets[0].second), double(expect), 2000.0);
    }
}

// A combination list counts as loaded only on its last piece. An earlier piece of slot 41 leaves
// ComboLoaded false.
TEST_F(CallbackTable, CombinationListEndSetsComboLoaded) {
    EXPECT_FALSE(session->ComboLoaded());
    call(41, 0, 0, false);
    EXPECT_FALSE(session->ComboLoaded());
    call(41, 0, 0, true);
    EXPECT_TRUE(session->ComboLoaded());
}

}  // namespace pravex::session::test

namespace pravex::session::test {

// A refused login: the login window (or the main window on a re-login) is
// told; a re-login refused for the credentials stops the automatic retries.
TEST_F(CallbackTable, RefusedLoginsAndTheReconnectTimer) {
    // Each case sets whether the login window is open and the refusal code. It then gives the
    // expected number of reconnect host calls and ReloginFailed posts.
    struct Case {
        bool loginWindowOpen;
        int error;
        int reconnects;
        int reloginFailed;
    };
    const Case cases[] = {
        {true, 112011, 1, 0},   // first login, wrong password: the login window handles it
        {false, 112011, 0, 1},  // re-login, wrong password: stop and tell the user
        {false, 200557, 0, 1},  // re-login, account locked
        {false, 330999, 1, 0},  // re-login, another refusal: keep trying
    };
    // Runs in a fixture whose session has seen no accepted login. Only the login window flag
    // differs between cases.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "window " << c.loginWindowOpen << " error " << c.error);
        ports.clear();
        // The recording ports answer whether the login window is open. The session reads this to
        // choose between a first login and a re-login.
        ports.loginWindowOpen = c.loginWindowOpen;
        // Every case passes the counter reason "密码错误". The test checks that this exact text
        // becomes LastLoginError.
        call(19, c.error, 0, true, "密码错误");
        // Only the open-window case and the 330999 case ask for a reconnect. A re-login refused
        // with 112011 or 200557 asks for none and posts ReloginFailed once.
        EXPECT_EQ(ports.countHostCalls(QStringLiteral("reconnect")), c.reconnects);
        EXPECT_EQ(ports.countMessages(msg::ReloginFailed), c.reloginFailed);
        const auto messages = ports.messages();
        ASSERT_FALSE(messages.empty());
        // In every case, the first post is LoginResult to LoginTarget with lParam -1. The window
        // it reaches depends on LoginTarget, not on the case.
        EXPECT_EQ(messages[0].message, msg::LoginResult);
        EXPECT_EQ(messages[0].target, Window::LoginTarget);
        EXPECT_EQ(messages[0].lParam, -1);
        EXPECT_EQ(session->Info().LastLoginError, QStringLiteral("密码错误"));
        // Exactly one line, shown as failed, for each refusal.
        ASSERT_EQ(ports.lines().size(), 1u);
        EXPECT_FALSE(ports.lines()[0].ok);
    }
}

// Fills a login answer by hand, because the zero record of the call helper would leave the session
// fields empty.
TEST_F(CallbackTable, AcceptedLoginKeepsTheSessionFieldsAndAWeakPasswordGoesToTheLoginWindow) {
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    r.SessionNo = 77;
    setField(r.FundAccount, QStringLiteral("10001"));
    setField(r.LoginAccount, QStringLiteral("10001"));
    setField(r.ClientName, QStringLiteral("客户甲"));
    // "78R-" is the rights string; the test only checks that '-' in it is reported by HasRight.
    setField(r.Rights, QStringLiteral("78R-"));
    // CounterVersion "2.0" is what IsCounter20 must report true for. Before any login the version
    // is unknown, as the refused-order test relies on.
    setField(r.CounterVersion, QStringLiteral("2.0"));
    // With LoginKind '2', the only post is WeakPassword to Window::Login, not LoginResult.
    r.LoginKind = '2';
    TRspInfo ok{};
    dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, 0, true);
    settle();
    const TradeSessionInfo info = session->Info();
    EXPECT_EQ(info.ClientName, QStringLiteral("客户甲"));
    // SessionNo is unpacked to the text "77" before comparing.
    EXPECT_EQ(unpacked(info.SessionNo), QStringLiteral("77"));
    EXPECT_TRUE(info.IsCounter20());
    EXPECT_TRUE(info.HasRight(QLatin1Char('-')));
    // The accepted login also passes its fund account to the store.
    EXPECT_EQ(store.FundAccount(), QStringLiteral("10001"));
    ASSERT_EQ(ports.messages().size(), 1u);
    EXPECT_EQ(ports.messages()[0].message, msg::WeakPassword);
    EXPECT_EQ(ports.messages()[0].target, Window::Login);

    // A later login keeps the first trade date (the keep-alive moves it).
    ports.clear();
    // The second answer carries a later trade date and LoginKind '0'. It must post LoginResult
    // with lParam 0, keep 20260105, and make the "stopsite" host call once.
    r.TradeDate = 20260106;
    r.LoginKind = '0';
    dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, 0, true);
    settle();
    EXPECT_EQ(unpacked(session->Info().TradeDate), 20260105);
    ASSERT_EQ(ports.messages().size(), 1u);
    EXPECT_EQ(ports.messages()[0].message, msg::LoginResult);
    EXPECT_EQ(ports.messages()[0].lParam, 0);
    EXPECT_EQ(ports.countHostCalls(QStringLiteral("stopsite")), 1);
}

}  // namespace pravex::session::test

namespace pravex::session::test {

// The session learns the trading day 20260105 from a login answer. The expiry check compares
// contract dates against it.
TEST_F(CallbackTable, OptionExpiryWarningOnceForAnOptionWithinThreeDays) {
    const TraderFunctionInfo* login = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    setField(r.FundAccount, QStringLiteral("10001"));
    TRspInfo ok{};
    dispatchTraderCallback(*session, *login, &r, sizeof r, &ok, 0, true);

    data::TContractRecord c{};
    setField(c.ExchType, QStringLiteral("F2"));
    setField(c.ContractCode, QStringLiteral("m2601-C-3000"));
    // ProductKind '2' is set on both the contract and the position; the warning is expected only
    // for such an option holding.
    c.ProductKind = '2';
    c.LastTradeDate = 20260108;  // three days after the trading day
    ASSERT_TRUE(store.AddFutuContract(c));
    data::THoldRecord h{};
    setField(h.ExchType, QStringLiteral("F2"));
    setField(h.ContractCode, QStringLiteral("m2601-C-3000"));
    h.EntrustBS = '1';
    h.ProductKind = '2';
    h.TotalHold = 2;
    ASSERT_GE(store.AddHoldInfo(h), 0);

    // Passing true (the message window busy) must raise nothing. The first false call prompts once
    // and later calls stay silent.
    session->CheckOptionExpiry(true);
    EXPECT_TRUE(ports.prompts().empty()) << "not while the message window is busy";
    session->CheckOptionExpiry(false);
    ASSERT_EQ(ports.prompts().size(), 1u);
    EXPECT_EQ(ports.prompts()[0], QStringLiteral("提示|存在三天内到期的期权持仓，存在被行权风险！"));
    session->CheckOptionExpiry(false);
    EXPECT_EQ(ports.prompts().size(), 1u) << "once per process";
}

// The walk goes on past positions whose contract the store does not know.
TEST_F(CallbackTable, OptionExpiryWarningLooksPastUnknownContracts) {
    // Same login and option as the test above, with an earlier last trade date of 20260107, two
    // days after the trading day.
    const TraderFunctionInfo* login = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    setField(r.FundAccount, QStringLiteral("10001"));
    TRspInfo ok{};
    dispatchTraderCallback(*session, *login, &r, sizeof r, &ok, 0, true);

    data::TContractRecord c{};
    setField(c.ExchType, QStringLiteral("F2"));
    setField(c.ContractCode, QStringLiteral("m2601-C-3000"));
    c.ProductKind = '2';
    c.LastTradeDate = 20260107;
    ASSERT_TRUE(store.AddFutuContract(c));
    // Adds a position in "zz9999", which the store has no contract for, before the known option.
    for (const char* code : {"zz9999", "m2601-C-3000"}) {  // the unknown one first
        data::THoldRecord h{};
        setField(h.ExchType, QStringLiteral("F2"));
        setField(h.ContractCode, QString::fromLatin1(code));
        h.EntrustBS = '1';
        h.ProductKind = '2';
        h.TotalHold = 1;
        ASSERT_GE(store.AddHoldInfo(h), 0);
    }
    ASSERT_EQ(store.GetHoldList().size(), 2u);
    // Makes sure the walk meets the unknown contract first. Otherwise the known option could be
    // found before the unknown one is ever reached.
    ASSERT_EQ(getField(store.GetHoldList().front().ContractCode), QStringLiteral("zz9999"));

    // The prompt must still come. A walk that stopped at the first unknown contract would raise
    // nothing.
    session->CheckOptionExpiry(false);
    ASSERT_EQ(ports.prompts().size(), 1u);
    EXPECT_EQ(ports.prompts()[0], QStringLiteral("提示|存在三天内到期的期权持仓，存在被行权风险！"));
}

}  // namespace pravex::session::test

namespace pravex::session::test {

// Each statement query has its own request number: pieces of an earlier
// query that arrive late are dropped, the latest query's pieces are queued.
TEST_F(CallbackTable, StatementPiecesOfAnEarlierQueryAreDropped) {
    // The first statement query is sent; its pieces are expected under kStatementRequestBase + 1.
    session->QrySettlementinfo(20260105, '0', '0');
    const int first = CTraderMode::kStatementRequestBase + 1;
    // A middle piece of the current query is queued at once.
    call(108, 0, first, false);
    EXPECT_EQ(log.items.size(), 1u);
    // A second query moves the current number on to first + 1.
    session->QrySettlementinfo(20260105, '2', '1');
    log.items.clear();
    // Late pieces of the first query, accepted or refused, must neither queue nor show a line.
    call(108, 0, first, true);
    call(108, 1001, first, true);
    EXPECT_TRUE(log.items.empty());
    EXPECT_TRUE(ports.lines().empty());
    // A piece carrying the new number is queued again, with kind 16.
    call(108, 0, first + 1, true);
    ASSERT_EQ(log.items.size(), 1u);
    EXPECT_EQ(log.items[0].kind, 16);
}

// An accepted confirmation clears the session's statement flag and tells the
// windows; a refused one changes nothing.
TEST_F(CallbackTable, AcceptedStatementConfirmationClearsTheFlag) {
    // Logs in with NeedConfirmBill '1' so that there is a flag to clear. settle() runs before
    // reading Info back.
    const TraderFunctionInfo* fn = findTraderFunctionBySlot(19);
    CClientLoginRspField r{};
    r.TradeDate = 20260105;
    setField(r.FundAccount, QStringLiteral("10002"));
    r.NeedConfirmBill = '1';
    TRspInfo ok{};
    dispatchTraderCallback(*session, *fn, &r, sizeof r, &ok, 0, true);
    settle();
    ASSERT_EQ(session->Info().NeedConfirmBill, '1');
    // Counts only StatementConfirmed window events among everything the ports recorded.
    auto confirmedEvents = [this] {
        const auto events = ports.events();
        return std::count_if(events.begin(), events.end(),
                             [](const RecordedEvent& e) { return e.event == WindowEvent::StatementConfirmed; });
    };
    // A refused confirmation leaves the flag at '1' and sends no event.
    call(88, 1001, 0, true);
    EXPECT_EQ(session->Info().NeedConfirmBill, '1');
    EXPECT_EQ(confirmedEvents(), 0);
    // An accepted confirmation sets the flag to '0' and sends exactly one event.
    call(88, 0, 0, true);
    EXPECT_EQ(session->Info().NeedConfirmBill, '0');
    EXPECT_EQ(confirmedEvents(), 1);
}

}  // namespace pravex::session::test
