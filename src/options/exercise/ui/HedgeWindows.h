#pragma once
// "对冲设置" (TfrmOptOffsetSet) and its setting dialog "期权对冲设置"
// (TfrmSetOptCode). The window lists the option contracts of an exchange
// with their hedge settings, the settings themselves ("对冲结果", double
// click cancels one) and the flow ("对冲流水"); its owner sends the requests
// and refills the lists. GUI thread.
#include <QDialog>
#include <QVector>
#include <functional>
#include <optional>
#include <vector>

#include "base/Prompts.h"
#include "options/exercise/HedgeRules.h"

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
    // A setting for one option contract of `exchange`.
    TfrmSetOptCode(const HedgeContract& contract, Prompts prompts, QWidget* parent = nullptr);

    QComboBox* cbbType = nullptr;         // "对冲类型："
    QComboBox* cbbGranularity = nullptr;  // "对冲粒度："
    QComboBox* cbbHedge = nullptr;        // "是否对冲：" "否", "是"
    QLineEdit* edtAmount = nullptr;       // "对冲数量："
    QPushButton* btnSet = nullptr;        // "设置"

    // The request of an accepted dialog.
    HedgeSetInput Request() const { return request_; }

private:
    void update();
    void set();

    HedgeContract contract_;
    Prompts prompts_;
    HedgeSetInput request_;
};

class TfrmOptOffsetSet final : public QDialog {
public:
    struct Ports {
        std::function<QVector<HedgeContract>(const QString& exchange)> Contracts;
        std::function<std::vector<HedgeSetting>()> Settings;
        std::function<void()> Query;  // both queries
        std::function<void(const HedgeSetInput&)> Set;
        std::function<void(const COptHedgeCancelReqField&)> Cancel;
        std::function<bool()> LoggedIn;
    };
    TfrmOptOffsetSet(grid::TGridModel& results, grid::TGridModel& flows, Ports ports, Prompts prompts,
                     QWidget* parent = nullptr);

    QTabWidget* pages = nullptr;
    QComboBox* cbb1 = nullptr;    // "交易所："
    QLineEdit* edtcode = nullptr; // "合约代码："
    QPushButton* btnQuery = nullptr;
    QTableWidget* AdvGrid_SetOpt = nullptr;
    grid::TGridView* AdvColumn_OptSetResults = nullptr;
    grid::TGridView* AdvColumn_OptSetFlows = nullptr;

    // Fills the option page from the contracts and the settings now held.
    void AdvGrid_SetOpt_Fill();
    // Double click on a contract row (a setting dialog; F1 and F4 refused).
    void SetOptDblClick(int row);
    // Double click on a setting (its cancel, after a question).
    void ResultsDblClick(int row);
    // The dialog of the last double click, while it runs (tests).
    std::function<void(TfrmSetOptCode&)> OnSetDialog;

private:
    QString exchangeCode() const;

    grid::TGridModel& results_;
    Ports ports_;
    Prompts prompts_;
    QVector<HedgeContract> shown_;
};

}  // namespace pravex::options::ui
