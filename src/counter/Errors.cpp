/*
 * Turns a refusal number into the text sent to clients: 0 gives an empty string, each named code
 * gives its own text, and any other number gives a generic text followed by that number.
 */
#include "counter/Errors.h"

namespace pravex::counter::err {

// Many texts begin with their own number in brackets, such as [112011] for WrongPassword. The
// order, cancel, market-data, statement, history and a few other texts carry none. A switch cannot
// repeat a case value, so every named constant must keep a distinct number, and none may be 0.
QString text(int code) {
    switch (code) {
    // Zero means success, so the answer's message stays empty.
    case 0: return QString();
    case WrongPassword: return QStringLiteral("[112011]密码错误");
    case AccountLocked: return QStringLiteral("[200557]密码错误次数过多，帐户已锁定");
    case NoSuchAccount: return QStringLiteral("[152023]客户号不存在");
    case AccountAbnormal: return QStringLiteral("[200503]资产帐户状态不正常");
    // NotLoggedIn is negative and, unlike the login refusals around it, carries no bracketed
    // number.
    case NotLoggedIn: return QStringLiteral("未登录");
    case NewPasswordInvalid: return QStringLiteral("[112013]新密码无效");
    case BadPasswordKind: return QStringLiteral("[112014]密码类型无效");
    case AuthorizationCodeOutOfRange: return QStringLiteral("[112015]授权码超出范围");
    // From here the order refusals use the 3300xx numbers, but their texts do not repeat the
    // number.
    case NoSuchContract: return QStringLiteral("合约代码不存在");
    case BadVolume: return QStringLiteral("委托数量无效");
    case OverMaxVolume: return QStringLiteral("委托数量超过最大下单量");
    case OffTick: return QStringLiteral("委托价格不是最小变动价位的整数倍");
    case OutsideLimits: return QStringLiteral("委托价格超出涨跌停板");
    case NoMarketOrders: return QStringLiteral("该交易所不支持市价委托");
    case NoFunds: return QStringLiteral("可用资金不足");
    case NotEnoughClosable: return QStringLiteral("可平仓位不足");
    case NotEnoughHistory: return QStringLiteral("平昨仓位不足，今仓请使用平今");
    case NotEnoughToday: return QStringLiteral("平今仓位不足");
    case NotTradable: return QStringLiteral("该合约不能用普通委托交易");
    case BadFlags: return QStringLiteral("买卖方向或开平标志无效");
    case BadPrice: return QStringLiteral("委托价格无效");
    case NoSuchOrder: return QStringLiteral("委托不存在");
    case OrderFinished: return QStringLiteral("委托已完成，不能撤单");
    case CancelTooLate: return QStringLiteral("撤单失败：委托已全部成交");
    case CancelRefusedByExchange: return QStringLiteral("交易所拒绝撤单");
    case ExchangeRefused: return QStringLiteral("交易所拒绝委托");
    case NoStatement: return QStringLiteral("没有该日期的结算单");
    case BadDateRange: return QStringLiteral("查询日期无效");
    case NoSuchMessage: return QStringLiteral("消息不存在");
    // FundPasswordWrong sits with the transfer texts but shares the 1120xx numbering of the
    // password refusals.
    case FundPasswordWrong: return QStringLiteral("[112012]资金密码错误");
    case BankPasswordWrong: return QStringLiteral("[339801]银行密码错误");
    case BankNotBound: return QStringLiteral("[339802]未开通该银行该币种的银期转账");
    case NotWithdrawable: return QStringLiteral("[339803]可取资金不足");
    case DailyLimit: return QStringLiteral("[339804]超过当日出金次数或金额限制");
    case BankClosed: return QStringLiteral("[339805]非银行转账时间");
    case BankBalanceShort: return QStringLiteral("[339806]银行可用余额不足");
    case BadTransferAmount: return QStringLiteral("[339807]转账金额无效");
    case TooManyCodes: return QStringLiteral("订阅合约过多");
    case NotAnOption: return QStringLiteral("[330301]非期权合约或无可执行的多头持仓");
    case ExecBadVolume: return QStringLiteral("[330302]申请数量无效");
    case ExecOverAvailable: return QStringLiteral("[330303]申请数量超过可执行数量");
    case NoSuchApplication: return QStringLiteral("[330304]执行申请不存在");
    case ApplicationFinished: return QStringLiteral("[330305]执行申请已完成，不能撤销");
    case ExecNotExpiryDay: return QStringLiteral("[330306]欧式期权只能在到期日申请执行");
    case HedgeNotOnExchange: return QStringLiteral("[330311]该交易所不支持对冲设置");
    case HedgeBadType: return QStringLiteral("[330312]对冲类型无效");
    case NoSuchHedgeSetting: return QStringLiteral("[330313]对冲设置不存在");
    case CombNotOnExchange: return QStringLiteral("[330321]该交易所不支持组合");
    case CombNotCombinable: return QStringLiteral("[330322]两腿合约不能组合");
    case CombBadVolume: return QStringLiteral("[330323]组合数量无效");
    case CombOverAvailable: return QStringLiteral("[330324]可组合持仓不足");
    case CombOverRegistered: return QStringLiteral("[330325]拆分数量超过组合持仓");
    case NoUnifiedAuth: return QStringLiteral("[710043]未开通统一认证");
    case NotAnAgent: return QStringLiteral("[338480]非代理用户，不能管理代理客户");
    case NoSuchProxyGroup: return QStringLiteral("[338481]代理小组不存在");
    case ProxyGroupExists: return QStringLiteral("[338482]代理小组已存在");
    case ProxyGroupNotEmpty: return QStringLiteral("[338483]代理小组中还有客户");
    case ProxyClientListed: return QStringLiteral("[338484]该客户已是代理客户");
    case NoSuchProxyClient: return QStringLiteral("[338485]该客户不是代理客户");
    case ProxyClientIsAgent: return QStringLiteral("[338486]不能代理自己的账户");
    case BadProxyGroupName: return QStringLiteral("[338487]代理小组名称无效");
    // The market-data front answers with this for any function id it does not serve.
    case Unsupported: return QStringLiteral("功能不支持");
    // A number with no case here, for example 330099, still yields a text naming the number, so
    // the client can still tell which refusal it received.
    default: return QStringLiteral("错误") + QString::number(code);
    }
}

}  // namespace pravex::counter::err
