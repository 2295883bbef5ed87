#include "i18n/TransConst.h"

namespace pravex::i18n {

namespace {

// Rows are searched from the top and the first equal key wins. Several keys
// may share one string id. Keys are compared trimmed and without regard to
// case. Controls without a row here are translated by their current text.
constexpr FormKeyRow kRows[] = {
    {"PravexClient.frmMain.mniLanguages.Caption", 1, "语言"},
    {"PravexClient.frmMain.mniChinese.Caption", 2, "简体中文"},
    {"PravexClient.frmMain.mniEnglish.Caption", 3, "English"},
    {"PravexClient.frmLogin.img2.Hint", 4, "切换语言"},
    {"PravexClient.frmLogin.Caption", 5, "用户登录"},
    {"PravexClient.frmMain.tsQueryBill.Caption", 6, "账单查询"},
    {"PravexClient.frmMain.btnQueriBillReport.Caption", 7, "查询"},
    {"PravexClient.frmMain.btnConfirmBill.Caption", 8, "账单确认"},
    {"PravexClient.frmMain.btnPrint.Caption", 9, "打印"},
    {"PravexClient.frmMain.btnSaveAs.Caption", 10, "另存"},
    {"PravexClient.frmMain.btnQueryCfmmcBill.Caption", 11, "查询监控中心结算单"},
    {"PravexClient.frmMain.cbbBillType.items[0]", 12, "日账单"},
    {"PravexClient.frmMain.cbbBillType.items[1]", 13, "月账单"},
    {"PravexClient.frmMain.cbbMoneyType2.items[0]", 14, "0 人民币"},
    {"PravexClient.frmMain.cbbMoneyType2.items[1]", 15, "1 美元"},
    {"PravexClient.frmMain.lbledtBuyPrice.Caption", 16, "买价"},
    {"PravexClient.frmMain.lbledtBuyPrice.EditLabel.Caption", 17, "买价"},
    {"PravexClient.frmMain.lbledtSellPrice.EditLabel.Caption", 18, "卖价"},
};

}  // namespace

std::span<const FormKeyRow> formKeyTable() { return kRows; }

const QStringList& modulePrefixes() {
    static const QStringList prefixes{
        QStringLiteral("PravexClient"), QStringLiteral("HaldenClient"),     QStringLiteral("c_commtrade"),
        QStringLiteral("c_unionaccess"), QStringLiteral("c_combinetrade"),  QStringLiteral("Upgrade"),
        QStringLiteral("UpdateOnline"),  QStringLiteral("Printer"),         QStringLiteral("QuickCode"),
        QStringLiteral("c_realprofitlose"), QStringLiteral("c_condition"),  QStringLiteral("c_batchorder")};
    return prefixes;
}

}  // namespace pravex::i18n
