#pragma once
// What the configuration hands to the main window after login, and the menu
// items it decides on. Plain values: the window applies them.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pravex {

struct MainFormConfig {
    QString MoveHint;
    bool AutoLogin = false;
    int StatementQueryMode = 2;  // "MonthBill"/"QueryType" "1" -> 2, anything else -> 0

    // The four flags of "CommFiled", set only when the site sent the key.
    bool CommFlagsSet = false;
    std::array<bool, 4> CommFlags{};
    std::uint32_t CommFlagWord = 0;  // byte k-1 holds flag k

    // Replaces the transfer remark box when set ("^" already turned into line breaks).
    std::optional<QString> TransferHint;

    bool ShowUpgradeTip = false;
    bool PriceHeightNoLimit = false;
    bool ShowComplaints = false;
    QString Complaints;
    bool NoHintBeforeOut = false;
};

enum class MenuVisibility { Unchanged, Shown, Hidden };

struct BailAndFareMenus {
    MenuVisibility FeeQuery = MenuVisibility::Hidden;    // "手续费查询"
    MenuVisibility MarginInfo = MenuVisibility::Hidden;  // "合约保证金信息"
};

// "0" hides both, "1" shows both, "2" hides the fee query, "3" the margin
// information; anything else hides both.
BailAndFareMenus bailAndFareMenus(const QString& bIsShowBailAndFree);

struct SiteMenuItem {
    enum class Action { Site, Separator, CommConfig, SpeedTest };
    Action action = Action::Site;
    QString caption;
    QString hint;
    int tag = 0;  // 1-based site number for Action::Site
};

}  // namespace pravex
