#pragma once
// The program's private window message numbers (WM_USER based), defined once
// for the components that post them and the windows that receive them. Other
// programs post some of them too: the numbers never change.
namespace pravex::messages {

inline constexpr int WM_USER = 0x0400;
inline constexpr int WM_COPYDATA = 0x004A;
inline constexpr int WM_LOGIN_RESULT = WM_USER + 7;             // 1031: lParam 0 accepted, -1 refused
inline constexpr int WM_TRAYICON = WM_USER + 15;                // 1039
inline constexpr int WM_AFTER_LOGIN = WM_USER + 0x320;          // 1824: next after-login step
inline constexpr int WM_NEW_TRADE_DAY = WM_USER + 0x325;        // 1829
inline constexpr int WM_REFRESH_GRIDS = WM_USER + 0x326;        // 1830
inline constexpr int WM_CHECK_ALARMS = WM_USER + 0x328;         // 1832
inline constexpr int WM_FUND_PASS_CHECKED = WM_USER + 0x329;    // 1833: fund password accepted
inline constexpr int WM_SUITABILITY_HINT = WM_USER + 0x32A;     // 1834
inline constexpr int WM_SHOW_SYSMSG = WM_USER + 0x32C;          // 1836
inline constexpr int WM_CLOSE_FOR_UPDATE = WM_USER + 0x32D;     // 1837
inline constexpr int WM_START_UPDATE = WM_USER + 0x32E;         // 1838
inline constexpr int WM_RELOGIN_FAILED = WM_USER + 0x32F;       // 1839: re-login refused for the credentials
inline constexpr int WM_FRONT_RECONNECTED = WM_USER + 0x330;    // 1840: to the password window
inline constexpr int WM_WEAK_PASSWORD = WM_USER + 0x331;        // 1841: the password must be changed first
inline constexpr int WM_TRADE_DISCONNECTED = WM_USER + 0x334;   // 1844: lParam the disconnect reason

}  // namespace pravex::messages
