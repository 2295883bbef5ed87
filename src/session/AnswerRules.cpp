/*
 * Maps each answer slot 0..186 to what the session does with it and, for slots that share the
 * common pattern, to its AnswerRule row. Three constant tables feed one Index built on first use:
 * kRules gives the row per slot, kNoBehaviour and kForwardOnly mark the exceptions, and every
 * other slot counts as Handled. slotBehaviour and answerRule only read that index, after a range
 * check that maps anything outside 0..186 to None or nullptr. isCredentialError separately sorts
 * the counter's login error ids into those a retry cannot cure.
 */
#include "session/AnswerRules.h"

#include <array>

namespace pravex::session {
namespace {

// A and H only shorten the table's two Line columns so each row fits on one line: A is the answer
// line, H the order hint. Rows are in ascending slot order for reading only; lookup goes through
// Index by slot number, so reordering rows changes nothing. Rows 27 and 28 set bothLines, so their
// texts reach the answer line as well as the H given in their columns.
constexpr Line A = Line::Answer;
// Most rows use one Line for failure and success, but slots 41, 77, 79 and 84 send the failure
// text to H and name A for success; all four have a null okText, so that A has no effect until a
// text is added. Rows with both texts null, such as 19, 20 and 43, still give a rule, so
// answerRule is non-null for them and their own, queue and custom flags still apply.
constexpr Line H = Line::EntrustHint;

// clang-format off
constexpr AnswerRule kRules[] = {
    // slot own  queue fail  failText                                   ok   okText                                   both  custom
    {2,   false, true,  A, "『查历史转账』失败：",                    A, "『查历史转账』返回成功！",                false, false},
    {3,   false, false, A, "系统登录！",                              A, nullptr,                                  false, true},
    {5,   false, false, A, "『资金密码校验』失败：",                  A, nullptr,                                  false, true},
    {10,  false, false, H, "『转帐操作』失败：",                      H, "『银行转账』返回成功！",                  false, true},
    {11,  false, true,  A, "『查转帐请求』失败：",                    A, "『查转帐请求』返回成功！",                false, false},
    {12,  false, false, H, "『查银行余额』失败：",                    H, "『查银行余额』返回成功！",                false, true},
    {15,  false, false, A, "『查转帐账户』失败：",                    A, nullptr,                                  false, true},
    {17,  true,  true,  A, "『查流水』失败：",                        A, "『查流水』成功！",                        false, false},
    {19,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {20,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {21,  false, false, A, "『期权询价』失败：",                      A, "『期权询价』返回成功！",                  false, true},
    {27,  false, false, H, "【期权行权操作】返回失败！",              H, "【期权行权操作】应答成功！",              true,  false},
    {28,  false, false, H, "【期权撤销行权操作】返回失败！",          H, "【期权撤销行权操作】应答成功！",          true,  false},
    {29,  false, true,  A, "【查期权执行持仓】返回失败！",            A, "【查期权执行持仓】返回成功！",            false, false},
    {30,  false, true,  A, "【期权申请流水查询】返回失败！",          A, "【期权申请流水查询】返回成功！",          false, false},
    {31,  false, false, A, "『期权对冲设置』失败：",                  A, "『期权对冲设置』返回成功！",              false, false},
    {32,  false, false, A, "『期权对冲设置取消』失败：",              A, "『期权对冲设置取消』返回成功！",          false, false},
    {33,  false, true,  A, "『期权对冲设置结果查询』失败：",          A, "『期权对冲设置结果查询』返回成功！",      false, false},
    {34,  false, true,  A, "『期权对冲流水查询』失败：",              A, "『期权对冲流水查询』返回成功！",          false, false},
    {35,  false, true,  A, "『组合持仓』查询失败！",                  A, "『组合持仓』查询成功！",                  false, false},
    {36,  false, true,  A, "『投资者产品SPBM明细』查询失败！",        A, "『投资者产品SPBM明细』查询成功！",        false, false},
    {37,  false, true,  A, "『投资者商品组SPMM明细』查询失败！",      A, "『投资者商品组SPMM明细』查询成功！",      false, false},
    {38,  false, true,  A, "『投资者商品群SPMM明细』查询失败！",      A, "『投资者商品群SPMM明细』查询成功！",      false, false},
    {39,  false, true,  A, "『投资者产品RULE明细』查询失败！",        A, "『投资者产品RULE明细』查询成功！",        false, false},
    {40,  false, true,  A, "『投资者品种保证金RCAMS明细』查询失败！", A, "『投资者品种保证金RCAMS明细』查询成功！", false, false},
    {41,  false, true,  H, "『查询组合合约代码』失败：",              A, nullptr,                                  false, true},
    {42,  false, false, A, "『组合行情查询』失败！",                  A, nullptr,                                  false, true},
    {43,  false, false, H, nullptr,                                  H, nullptr,                                  false, true},
    {45,  false, false, H, "批量委托指令发送失败！",                  H, nullptr,                                  false, true},
    {47,  false, false, A, "代理委托撤单失败！",                      A, nullptr,                                  false, false},
    {49,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {50,  true,  false, H, nullptr,                                  H, nullptr,                                  false, true},
    {51,  false, true,  A, "『费用属性查询』失败！",                  A, "『客户查询费用属性查询』返回成功！",      false, false},
    {52,  false, true,  A, "『保证金属性查询』失败！",                A, "『保证金属性查询』返回成功！",            false, false},
    {55,  false, false, A, "期货代理委托当日委托查询失败！",          A, "期货代理委托当日委托查询成功！",          false, false},
    {57,  false, true,  A, "期货当日批量委托汇总查询失败！",          A, "期货当日批量委托汇总查询成功！",          false, false},
    {62,  true,  true,  A, "『查组合持仓』失败：",                    A, "『查组合持仓』返回成功！",                false, false},
    {63,  true,  true,  A, "『查组合委托』失败：",                    A, "『查组合委托』返回成功！",                false, false},
    {64,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {65,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {66,  true,  false, A, "添加代理委托组失败！",                    A, nullptr,                                  false, true},
    {67,  true,  false, A, "修改代理委托组失败！",                    A, nullptr,                                  false, true},
    {68,  true,  false, A, "删除代理委托组失败！",                    A, nullptr,                                  false, true},
    {69,  true,  false, A, "增加代理委托账号失败！",                  A, nullptr,                                  false, false},
    {70,  true,  false, A, "修改代理委托账号失败！",                  A, nullptr,                                  false, false},
    {71,  true,  false, A, "删除代理委托账号失败！",                  A, nullptr,                                  false, false},
    {72,  false, true,  A, "代理客户信息验证失败！",                  A, nullptr,                                  false, false},
    {73,  false, false, A, "设置关联小组失败！",                      A, "设置关联小组成功！",                      false, true},
    {74,  false, false, A, "增加关联小组账号失败！",                  A, "增加关联小组账号成功！",                  false, true},
    {75,  false, false, A, "关联交易组合账户删除失败！",              A, "关联交易组合账户删除成功！",              false, true},
    {76,  false, false, A, "『设置预留验证信息』失败：",              A, "『设置预留验证信息』成功",                false, false},
    {77,  false, false, H, "预留信息查询失败！",                      A, nullptr,                                  false, true},
    {78,  false, false, A, "『消息通知查询返回』失败！",              A, "『消息通知查询』返回成功！",              false, true},
    {79,  false, false, H, "消息状态设置失败！",                      A, nullptr,                                  false, false},
    {82,  false, false, A, "『期货合约行情查询』失败！",              A, nullptr,                                  false, true},
    {83,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {84,  false, false, H, "交易所时间差查询失败！",                  A, nullptr,                                  false, true},
    {85,  false, true,  A, "『查询监控中心密钥』失败：",              A, nullptr,                                  false, false},
    {87,  false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {88,  true,  false, A, "『帐单确认』失败：",                      A, "『帐单确认』成功！",                      false, true},
    {89,  false, true,  A, "『查期货银行账户』失败：",                A, nullptr,                                  false, false},
    {90,  true,  true,  A, "『检查合约代码』失败：",                  A, nullptr,                                  false, false},
    {91,  true,  true,  A, nullptr,                                  A, nullptr,                                  false, false},
    {92,  false, false, H, nullptr,                                  H, nullptr,                                  false, true},
    {95,  true,  true,  H, "委托撤单指令发送失败:",                   H, "委托撤单指令已发出！",                    false, false},
    {96,  true,  true,  A, "『查委托』失败：",                        A, "『查委托』返回成功！",                    false, true},
    {97,  true,  true,  A, "『查成交』失败：",                        A, "『查成交』返回成功！",                    false, true},
    {98,  true,  true,  A, "『查持仓』失败：",                        A, "『查持仓』返回成功！",                    false, false},
    {100, false, true,  A, "『持仓明细查询』失败！",                  A, "『持仓明细查询』返回成功！",              false, false},
    {102, false, true,  A, "获取代理小组信息失败:",                   A, "获取代理小组信息成功！",                  false, false},
    {103, false, true,  A, "『期初持仓查询』失败：",                  A, "『期初持仓查询』返回成功！",              false, true},
    {104, false, true,  A, "『可组合合约查询』失败！",                A, nullptr,                                  false, false},
    {106, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {108, true,  true,  A, "查询帐单』失败：",                        A, nullptr,                                  false, true},
    {109, false, true,  A, "『历史委托查询』失败！",                  A, "『历史委托查询』返回成功！",              false, false},
    {110, false, true,  A, "『查历史成交』失败：",                    A, "『查历史成交』返回成功！",                false, false},
    {112, true,  true,  A, "『查资金』失败：",                        A, "『查资金』返回成功！",                    false, false},
    {115, false, false, H, "『资金调拨』失败：",                      H, "『资金调拨』返回成功！",                  false, true},
    {116, false, false, A, "『期权资产查询』失败：",                  A, "『期权资产查询』返回成功！",              false, false},
    {117, false, true,  A, nullptr,                                  A, nullptr,                                  false, true},
    {118, false, false, A, "系统配置值查询失败",                      A, nullptr,                                  false, true},
    {119, false, false, A, "查跨品种保证金优惠表失败！",              A, nullptr,                                  false, true},
    {121, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {127, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {138, false, false, A, "『预约取款登记』失败：",                  A, "『预约取款登记』成功！",                  false, false},
    {139, false, true,  A, "『预约取款登记流水』查询失败：",          A, "『预约取款登记流水』查询成功！",          false, false},
    {148, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {150, false, false, A, "换汇申请失败！",                          A, "『换汇申请』成功！",                      false, true},
    {151, false, true,  A, "换汇查询失败！",                          A, "『换汇查询』成功！",                      false, false},
    {152, false, false, A, "换汇撤销失败！",                          A, "『换汇撤销』成功！",                      false, true},
    {153, false, true,  A, "『应急持仓查询』失败！",                  A, "『应急持仓查询』返回成功！",              false, false},
    {167, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
    {170, false, false, A, nullptr,                                  A, nullptr,                                  false, true},
};
// clang-format on

constexpr int kNoBehaviour[] = {4,   6,   7,   8,   9,   13,  14,  16,  18,  22,  23,  24,  25,  26,  53,  54,  60,  61,  80,
                                81,  86,  93,  94,  99,  101, 105, 107, 111, 113, 114, 125, 126, 149, 154, 155, 156, 157,
                                158, 161, 162, 163, 164, 165, 168, 171, 173, 174, 176, 177, 179, 180, 183, 184, 185, 186};
// These two lists name the only slots that are not Handled. A slot missing from both lists is
// Handled even without a kRules row: slots 0 and 1, for example, give Handled from slotBehaviour
// and nullptr from answerRule. The lists share no slot with kRules, so no None or ForwardOnly slot
// has a rule.
constexpr int kForwardOnly[] = {44,  46,  48,  56,  58,  59,  120, 122, 123, 124, 128, 129, 130, 131, 132,
                                133, 134, 135, 136, 137, 140, 141, 142, 143, 144, 145, 146, 147};

// Two arrays of 187 entries, one per slot 0..186; the 186 bounds in slotBehaviour and answerRule
// must stay in step with this size.
struct Index {
    std::array<SlotBehaviour, 187> behaviour{};
    // Value-initialised, so every slot starts with a null rule; the pointers aim into kRules,
    // which has static storage, so they stay valid for the whole run.
    std::array<const AnswerRule*, 187> rules{};
    Index() {
        // Filling with Handled first lets the two lists below override it; a slot placed in both
        // lists would end up ForwardOnly, because that loop runs second.
        behaviour.fill(SlotBehaviour::Handled);
        // Slot numbers index the arrays unchecked, so every entry of the lists and of kRules must
        // lie within 0..186.
        for (int s : kNoBehaviour) behaviour[std::size_t(s)] = SlotBehaviour::None;
        for (int s : kForwardOnly) behaviour[std::size_t(s)] = SlotBehaviour::ForwardOnly;
        // The rule array is filled apart from behaviour; a slot repeated in kRules would keep its
        // last row. Slot 17, for example, gets the row with own and queue both true.
        for (const AnswerRule& r : kRules) rules[std::size_t(r.slot)] = &r;
    }
};

const Index& index() {
    // A function-local static: the index is built once, on the first call from any thread, and
    // only read afterwards.
    static const Index idx;
    return idx;
}

}  // namespace

// The first call here or in answerRule builds the shared index.
SlotBehaviour slotBehaviour(int slot) {
    // Negative or too-large slots get None, the same answer as a listed slot such as 4;
    // slotBehaviour(187) is None and slotBehaviour(44) is ForwardOnly.
    if (slot < 0 || slot > 186) return SlotBehaviour::None;
    return index().behaviour[std::size_t(slot)];
}

// The pointer aims at a constant table row; callers must not free or change it.
const AnswerRule* answerRule(int slot) {
    // Out-of-range slots return nullptr, as do slots without a row: answerRule(44) and
    // answerRule(-1) are both nullptr, while answerRule(3) gives slot 3's row, custom set and
    // okText null.
    if (slot < 0 || slot > 186) return nullptr;
    return index().rules[std::size_t(slot)];
}

bool isCredentialError(int errorId) {
    // Only these four ids return true; every other value, zero included, returns false.
    switch (errorId) {
    case 112011:  // wrong password
    case 200557:  // locked after failed logins
    case 152023:  // no such account
    case 200503:  // account not in order
        return true;
    default:
        return false;
    }
}

}  // namespace pravex::session
