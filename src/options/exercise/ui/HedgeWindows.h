#pragma once
// "对冲设置" (TfrmOptOffsetSet) and its setting dialogs "期权对冲设置"
// (TfrmSetOptCode) and "期货对冲设置" (TfrmSetOptfutCode). The window lists
// the option contracts of an exchange, product and series with their hedge
// settings (on Dalian a product row "!" first), the Dalian futures with
// theirs, the settings themselves ("对冲结果", double click cancels one)
// and the flow ("对冲流水"); its owner sends the requests and refills the
// lists. The dialogs show the state of their logic (HedgeDialogLogic.h).
// GUI thread.
#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "base/Prompts.h"
#include "options/exercise/HedgeDialogLogic.h"
#include "options/exercise/HedgeRules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace pravex::grid {
class TGridModel;
class TGridView;
}  // namespace pravex::grid

namespace pravex::options::ui {

struct HedgeContract {
    QString Code, Exchange, Product, Series;
    char OptionType = '1';
};

class TfrmSetOptCode final : public QDialog {
public:
    explicit TfrmSetOptCode(const HedgeDialogContext& context, Prompts prompts, QWidget* parent = nullptr);

    QComboBox* cbbType = nullptr;         // "对冲类型："
    QComboBox* cbbGranularity = nullptr;  // "对冲粒度："
    QComboBox* cbbProduct = nullptr;      // "合约品种："
    QComboBox* cbbSeries = nullptr;       // "期权系列：" (filled when opened)
    QLineEdit* edtCode = nullptr;         // "合约代码："
    QComboBox* cbbHedge = nullptr;        // "是否对冲：" "否", "是"
    QLineEdit* edtAmount = nullptr;       // "对冲数量："
    QPushButton* btnSet = nullptr;        // "设置"

    const SetOptCodeLogic& Logic() const { return logic_; }
    // The request of an accepted dialog.
    HedgeSetInput Request() const { return request_; }

private:
    void sync();
    void set();

    SetOptCodeLogic logic_;
    Prompts prompts_;
    HedgeSetInput request_;
    bool syncing_ = false;
};

class TfrmSetOptfutCode final : public QDialog {
public:
    TfrmSetOptfutCode(const HedgeDialogContext& context, std::function<QString(const QString&)> productOf,
                      Prompts prompts, QWidget* parent = nullptr);

    QComboBox* cbbGranularity = nullptr;  // "对冲粒度："
    QComboBox* cbbProduct = nullptr;      // "合约品种："
    QLineEdit* edtCode = nullptr;         // "合约代码："
    QComboBox* cbbHedge = nullptr;        // "是否对冲："
    QLineEdit* edtAmount = nullptr;       // "对冲数量："
    QPushButton* btnSet = nullptr;        // "设置"

    HedgeSetInput Request() const { return request_; }

private:
    void sync();
    void set();

    SetOptfutCodeLogic logic_;
    Prompts prompts_;
    HedgeSetInput request_;
    bool syncing_ = false;
};

class TfrmOptOffsetSet final : public QDialog {
public:
    struct Ports {
        std::function<QVector<HedgeContract>(const QString& exchange)> Contracts;  // options of an exchange
        std::function<QVector<HedgeContract>()> FuturesContracts;                 // Dalian futures
        std::function<std::vector<HedgeSetting>()> Settings;
        std::function<void()> QueryResults;
        std::function<void()> QueryFlows;
        std::function<void(const HedgeSetInput&)> Set;
        std::function<void(const COptHedgeCancelReqField&)> Cancel;
        std::function<bool()> LoggedIn;
    };
    TfrmOptOffsetSet(grid::TGridModel& results, grid::TGridModel& flows, Ports ports, Prompts prompts,
                     QWidget* parent = nullptr);

    QTabWidget* pages = nullptr;
    // "期权对冲查询及设置"
    QComboBox* cbb1 = nullptr;     // "交易所："
    QComboBox* cbb2 = nullptr;     // "品 种：" option products of the exchange
    QComboBox* cbbopt = nullptr;   // "合约系列：" underlying series of the product
    QComboBox* cbb3 = nullptr;     // "类 型：" "全部", "看涨", "看跌"
    QLineEdit* edtcode = nullptr;  // "合约代码："
    QCheckBox* chkhadSet = nullptr;  // "完成设置合约"
    QPushButton* btnQuery = nullptr;
    QTableWidget* AdvGrid_SetOpt = nullptr;
    // "期货对冲查询及设置"
    QComboBox* cbb4 = nullptr;     // "交易所：" "大连"
    QComboBox* cbb5 = nullptr;     // "品 种：" Dalian futures products
    QLineEdit* edtcode2 = nullptr;
    QCheckBox* chkhadSet2 = nullptr;
    QPushButton* btnQuery2 = nullptr;
    QTableWidget* AdvGrid_SetFH = nullptr;
    grid::TGridView* AdvColumn_OptSetResults = nullptr;
    grid::TGridView* AdvColumn_OptSetFlows = nullptr;

    // Fills the option page from the contracts and the settings now held.
    void AdvGrid_SetOpt_Fill();
    // Fills the futures page.
    void AdvGrid_SetFH_Fill();
    // Both pages again (the settings changed).
    void Refill();
    // "刷新": both queries.
    void Refresh();
    // Double click on a row of the option page (a setting dialog; F1 and F4 refused).
    void SetOptDblClick(int row);
    // Double click on a row of the futures page.
    void SetFHDblClick(int row);
    // Double click on a setting (its cancel, after a question).
    void ResultsDblClick(int row);
    // The dialogs of the last double click, before they run (tests).
    std::function<void(TfrmSetOptCode&)> OnSetDialog;
    std::function<void(TfrmSetOptfutCode&)> OnSetFutDialog;

private:
    QString exchangeCode() const;
    void fillProducts();
    void fillFutureProducts();
    void fillSeries();
    QStringList seriesOf(const QString& exchange, const QString& product) const;
    bool loggedIn();

    grid::TGridModel& results_;
    Ports ports_;
    Prompts prompts_;
    QVector<HedgeContract> shown_;    // rows of the option page
    QVector<HedgeContract> shownFH_;  // rows of the futures page
};

}  // namespace pravex::options::ui
