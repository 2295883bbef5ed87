#pragma once
// Refusal numbers and texts of the simulated counter.
#include <QString>

namespace pravex::counter::err {

// Login
constexpr int WrongPassword = 112011;      // 密码错误
constexpr int AccountLocked = 200557;      // too many failed logins
constexpr int NoSuchAccount = 152023;      // 客户号不存在
constexpr int AccountAbnormal = 200503;    // 资产帐户状态不正常
constexpr int NotLoggedIn = -1000;         // request before login

// Password changes
constexpr int NewPasswordInvalid = 112013;           // 新密码无效
constexpr int BadPasswordKind = 112014;              // neither trading nor fund password
constexpr int AuthorizationCodeOutOfRange = 112015;  // 授权码超出范围

// Orders
constexpr int NoSuchContract = 330001;
constexpr int BadVolume = 330002;
constexpr int OverMaxVolume = 330003;
constexpr int OffTick = 330004;
constexpr int OutsideLimits = 330005;
constexpr int NoMarketOrders = 330006;
constexpr int NoFunds = 330007;
constexpr int NotEnoughClosable = 330008;
constexpr int NotEnoughHistory = 330009;   // F3/F5: close history with only today's position
constexpr int NotTradable = 330010;
constexpr int BadFlags = 330011;
constexpr int BadPrice = 330012;
constexpr int NotEnoughToday = 330013;

// Cancels
constexpr int NoSuchOrder = 330101;
constexpr int OrderFinished = 330102;
constexpr int CancelTooLate = 330103;      // the order filled before the cancel reached it
constexpr int CancelRefusedByExchange = 330104;
constexpr int ExchangeRefused = 330105;    // scripted refusal at the exchange

// Statements
constexpr int NoStatement = 339851;        // no statement for the date asked

// History and messages
constexpr int BadDateRange = 339861;       // a history query's first date is missing or after its last
constexpr int NoSuchMessage = 339862;      // a read confirmation for a message the account does not have

// Bank-futures transfers
constexpr int FundPasswordWrong = 112012;  // 资金密码错误
constexpr int BankPasswordWrong = 339801;  // 银行密码错误
constexpr int BankNotBound = 339802;       // no bank account of that bank and currency
constexpr int NotWithdrawable = 339803;    // more than the withdrawable funds
constexpr int DailyLimit = 339804;         // the day's withdrawals to the bank are used up
constexpr int BankClosed = 339805;         // outside the bank's hours
constexpr int BankBalanceShort = 339806;   // the bank account holds less
constexpr int BadTransferAmount = 339807;

// Market data
constexpr int TooManyCodes = 330201;       // more codes in one subscription request than allowed

// Exercise, quote requests, hedge settings and combinations
constexpr int NotAnOption = 330301;          // not an option, or no long position in it
constexpr int ExecBadVolume = 330302;
constexpr int ExecOverAvailable = 330303;    // more than the lots not yet applied for
constexpr int NoSuchApplication = 330304;
constexpr int ApplicationFinished = 330305;  // cancel of a done or cancelled application
constexpr int ExecNotExpiryDay = 330306;     // a European option is applied for on its last trading day only
constexpr int HedgeNotOnExchange = 330311;   // hedge settings on F1 and F4 come from the exchange
constexpr int HedgeBadType = 330312;
constexpr int NoSuchHedgeSetting = 330313;
constexpr int CombNotOnExchange = 330321;    // combinations on F2, F4 and F6 only
constexpr int CombNotCombinable = 330322;
constexpr int CombBadVolume = 330323;
constexpr int CombOverAvailable = 330324;
constexpr int CombOverRegistered = 330325;   // split of more than the combination holds
constexpr int NoUnifiedAuth = 710043;        // the account has no unified authentication

// Proxy (agent) clients
constexpr int NotAnAgent = 338480;           // the session's account has no proxy right ("1")
constexpr int NoSuchProxyGroup = 338481;     // not one of the agent's groups
constexpr int ProxyGroupExists = 338482;
constexpr int ProxyGroupNotEmpty = 338483;   // a group is deleted only without clients
constexpr int ProxyClientListed = 338484;    // the agent lists the client already
constexpr int NoSuchProxyClient = 338485;    // the agent does not list the client
constexpr int ProxyClientIsAgent = 338486;   // an agent does not list its own account
constexpr int BadProxyGroupName = 338487;

constexpr int Unsupported = 339999;

QString text(int code);

}  // namespace pravex::counter::err
