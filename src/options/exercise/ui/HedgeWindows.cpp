#include "options/exercise/ui/HedgeWindows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "options/exercise/ui/DialogWidgets.h"
#include "logsys/AppLog.h"

namespace pravex::options::ui {
namespace {

constexpr const char* kCodes[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
constexpr const char* kNames[] = {"郑州", "大连", "上海", "中金", "能源", "广州"};
constexpr char kCellTypes[] = {'0', '1', '2', '6'};

}  // namespace

TfrmSetOptCode::TfrmSetOptCode(const HedgeContract& contract, Prompts prompts, QWidget* parent)
    : QDialog(parent), contract_(contract), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmSetOptCode"));
    setWindowTitle(tr2("期权对冲设置"));
    auto* form = new QFormLayout;
    form->addRow(tr2("交易类别："), new QLabel(TBusinessToolKit::ExchangeText(contract.Exchange, true), this));
    cbbType = new QComboBox(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    cbbType->addItem(QStringLiteral("0 ") + HedgeTypeText('0'), QChar::fromLatin1('0'));
    cbbType->addItem(QStringLiteral("1 ") + HedgeTypeText('1'), QChar::fromLatin1('1'));
    // The third type is the futures hedge after exercise on Dalian, none on Guangzhou.
    if (contract.Exchange == QLatin1String("F2"))
        cbbType->addItem(QStringLiteral("6 ") + HedgeTypeText('6'), QChar::fromLatin1('6'));
    else if (contract.Exchange != QLatin1String("F6"))
        cbbType->addItem(QStringLiteral("2 ") + HedgeTypeText('2'), QChar::fromLatin1('2'));
    cbbType->setCurrentIndex(-1);
    form->addRow(tr2("对冲类型："), cbbType);
    cbbGranularity = new QComboBox(this);
    cbbGranularity->setObjectName(QStringLiteral("cbbGranularity"));
    cbbGranularity->addItem(tr2("合约"));
    cbbGranularity->setEnabled(false);
    form->addRow(tr2("对冲粒度："), cbbGranularity);
    form->addRow(tr2("合约品种："), new QLabel(contract.Product, this));
    form->addRow(tr2("期权系列："), new QLabel(contract.Series, this));
    form->addRow(tr2("合约代码："), new QLabel(contract.Code, this));
    cbbHedge = new QComboBox(this);
    cbbHedge->setObjectName(QStringLiteral("cbbHedge"));
    cbbHedge->addItems({tr2("否"), tr2("是")});
    cbbHedge->setCurrentIndex(1);
    cbbHedge->setEnabled(contract.Exchange == QLatin1String("F2"));
    form->addRow(tr2("是否对冲："), cbbHedge);
    edtAmount = new QLineEdit(this);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    edtAmount->setMaxLength(8);
    edtAmount->setValidator(new QIntValidator(0, 99999999, edtAmount));
    form->addRow(tr2("对冲数量："), edtAmount);
    btnSet = dialogButton(this, "btnSet", "设置");
    auto* back = dialogButton(this, "btnBack", "返回");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addWidget(back);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(buttons);
    connect(cbbType, &QComboBox::currentIndexChanged, this, [this] { update(); });
    connect(cbbHedge, &QComboBox::currentIndexChanged, this, [this] { update(); });
    connect(btnSet, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmSetOptCode", "btnSetClick", [&] { set(); }); });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    update();
}

// The quantity counts only for a hedge before exercise that is wanted;
// Guangzhou sets no quantity.
void TfrmSetOptCode::update() {
    const bool amount = cbbType->currentIndex() >= 0 && cbbType->currentData().toChar() == QLatin1Char('0') &&
                        cbbHedge->currentIndex() == 1 && contract_.Exchange != QLatin1String("F6");
    if (!amount) edtAmount->clear();
    edtAmount->setEnabled(amount);
}

void TfrmSetOptCode::set() {
    HedgeDialogState s;
    s.TypeIndex = cbbType->currentIndex();
    s.GranularityIndex = cbbGranularity->currentIndex();
    s.HedgeEnabled = cbbHedge->isEnabled();
    s.HedgeIndex = cbbHedge->currentIndex();
    s.AmountEnabled = edtAmount->isEnabled();
    s.AmountText = edtAmount->text();
    const QString error = CheckHedgeDialog(s);
    if (!error.isEmpty()) {
        prompts_.warn(tr2("操作提示"), error);
        return;
    }
    request_ = HedgeSetInput{};
    request_.Exchange = contract_.Exchange;
    request_.Type = cbbType->currentData().toChar().toLatin1();
    // Dalian keeps the types after the first by series.
    request_.Code = contract_.Exchange == QLatin1String("F2") && request_.Type != '0' ? contract_.Series : contract_.Code;
    request_.Amount = edtAmount->text().toInt();
    request_.Product = contract_.Product;
    request_.Series = contract_.Series;
    request_.Hedge = cbbHedge->currentIndex() == 1;
    accept();
}

TfrmOptOffsetSet::TfrmOptOffsetSet(grid::TGridModel& results, grid::TGridModel& flows, Ports ports, Prompts prompts,
                                   QWidget* parent)
    : QDialog(parent), results_(results), ports_(std::move(ports)), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmOptOffsetSet"));
    setWindowTitle(tr2("对冲设置"));
    resize(900, 520);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcOffset"));

    auto* optPage = new QWidget(pages);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr2("交易所："), optPage));
    cbb1 = new QComboBox(optPage);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    for (const char* name : kNames) cbb1->addItem(tr2(name));
    bar->addWidget(cbb1);
    bar->addWidget(new QLabel(tr2("合约代码："), optPage));
    edtcode = new QLineEdit(optPage);
    edtcode->setObjectName(QStringLiteral("edtcode"));
    bar->addWidget(edtcode);
    btnQuery = dialogButton(optPage, "btnQuery", "查询");
    bar->addWidget(btnQuery);
    bar->addWidget(new QLabel(tr2("提示：双击设置"), optPage));
    bar->addStretch();
    AdvGrid_SetOpt = new QTableWidget(optPage);
    AdvGrid_SetOpt->setObjectName(QStringLiteral("AdvGrid_SetOpt"));
    AdvGrid_SetOpt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvGrid_SetOpt->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvGrid_SetOpt->setColumnCount(10);
    QStringList headers{tr2("合约代码"), tr2("交易类别")};
    for (char t : kCellTypes) headers << HedgeTypeText(t) << tr2("数量");
    AdvGrid_SetOpt->setHorizontalHeaderLabels(headers);
    auto* ov = new QVBoxLayout(optPage);
    ov->addLayout(bar);
    ov->addWidget(AdvGrid_SetOpt, 1);
    pages->addTab(optPage, tr2("期权对冲查询及设置"));

    auto* resultPage = new QWidget(pages);
    AdvColumn_OptSetResults = new grid::TGridView(resultPage);
    AdvColumn_OptSetResults->setObjectName(QStringLiteral("AdvColumn_OptSetResults"));
    AdvColumn_OptSetResults->setGridModel(&results);
    auto* rv = new QVBoxLayout(resultPage);
    rv->addWidget(new QLabel(tr2("提示：双击取消对冲设置"), resultPage));
    rv->addWidget(AdvColumn_OptSetResults, 1);
    pages->addTab(resultPage, tr2("对冲结果"));

    AdvColumn_OptSetFlows = new grid::TGridView(pages);
    AdvColumn_OptSetFlows->setObjectName(QStringLiteral("AdvColumn_OptSetFlows"));
    AdvColumn_OptSetFlows->setGridModel(&flows);
    pages->addTab(AdvColumn_OptSetFlows, tr2("对冲流水"));

    auto* v = new QVBoxLayout(this);
    v->addWidget(pages);
    connect(btnQuery, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmOptOffsetSet", "btnQueryClick", [&] { AdvGrid_SetOpt_Fill(); }); });
    connect(cbb1, &QComboBox::currentIndexChanged, this, [this] { logsys::guarded("TfrmOptOffsetSet", "cbb1Change", [&] { AdvGrid_SetOpt_Fill(); }); });
    connect(AdvGrid_SetOpt, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        logsys::guarded("TfrmOptOffsetSet", "AdvGrid_SetOptDblClickCell", [&] { SetOptDblClick(row); });
    });
    connect(AdvColumn_OptSetResults, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        logsys::guarded("TfrmOptOffsetSet", "AdvColumn_OptSetResultsDblClickCell", [&] { ResultsDblClick(i.row()); });
    });
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        if (ports_.Query) logsys::guarded("TfrmOptOffsetSet", "pcOffsetChange", ports_.Query);
    });
    if (ports_.Query) ports_.Query();
    AdvGrid_SetOpt_Fill();
}

QString TfrmOptOffsetSet::exchangeCode() const {
    const int i = cbb1->currentIndex();
    return i >= 0 && i < 6 ? QString::fromLatin1(kCodes[i]) : QString();
}

void TfrmOptOffsetSet::AdvGrid_SetOpt_Fill() {
    const QString exchange = exchangeCode();
    const QString filter = edtcode->text().trimmed();
    const std::vector<HedgeSetting> settings = ports_.Settings ? ports_.Settings() : std::vector<HedgeSetting>{};
    shown_.clear();
    if (ports_.Contracts)
        for (const HedgeContract& c : ports_.Contracts(exchange))
            if (filter.isEmpty() || c.Code.contains(filter, Qt::CaseInsensitive)) shown_.push_back(c);
    // Guangzhou has neither the type-2 nor the type-6 columns, Dalian no type 2, the others no type 6.
    AdvGrid_SetOpt->setColumnHidden(6, exchange == QLatin1String("F2") || exchange == QLatin1String("F6"));
    AdvGrid_SetOpt->setColumnHidden(7, exchange == QLatin1String("F2") || exchange == QLatin1String("F6"));
    AdvGrid_SetOpt->setColumnHidden(8, exchange != QLatin1String("F2"));
    AdvGrid_SetOpt->setColumnHidden(9, exchange != QLatin1String("F2"));
    AdvGrid_SetOpt->setRowCount(int(shown_.size()));
    for (int r = 0; r < shown_.size(); ++r) {
        const HedgeContract& c = shown_[r];
        AdvGrid_SetOpt->setItem(r, 0, new QTableWidgetItem(c.Code));
        AdvGrid_SetOpt->setItem(r, 1, new QTableWidgetItem(TBusinessToolKit::ExchangeText(c.Exchange, true)));
        for (int k = 0; k < 4; ++k) {
            const char type = kCellTypes[k];
            // Types 1 and 6 are kept by series on Dalian.
            const QString code = (type == '1' || type == '6') && c.Exchange == QLatin1String("F2") ? c.Series : c.Code;
            const HedgeCell cell = HedgeCellOf(FindHedgeSetting(settings, c.Exchange, code, c.Product, type), false);
            auto* flag = new QTableWidgetItem(cell.Flag);
            auto* amount = new QTableWidgetItem(cell.Amount);
            flag->setForeground(Qt::red);
            amount->setForeground(Qt::red);
            AdvGrid_SetOpt->setItem(r, 2 + 2 * k, flag);
            AdvGrid_SetOpt->setItem(r, 3 + 2 * k, amount);
        }
    }
}

void TfrmOptOffsetSet::SetOptDblClick(int row) {
    if (row < 0 || row >= shown_.size()) return;
    const HedgeContract& c = shown_[row];
    if (!HedgeSettableOn(c.Exchange)) {
        prompts_.warn(tr2("操作提示"), tr2("该交易所暂不支持终端发起对冲设置！"));
        return;
    }
    if (ports_.LoggedIn && !ports_.LoggedIn()) {
        prompts_.warn(tr2("操作提示"), tr2("交易服务器断开连接，请稍候重试！"));
        return;
    }
    TfrmSetOptCode dialog(c, prompts_, this);
    if (OnSetDialog) OnSetDialog(dialog);
    if (dialog.result() == QDialog::Accepted || dialog.exec() == QDialog::Accepted) {
        if (ports_.Set) ports_.Set(dialog.Request());
    }
}

void TfrmOptOffsetSet::ResultsDblClick(int row) {
    if (row < 0 || row >= results_.rowCount()) return;
    const QString exchange = results_.cellByName(row, QStringLiteral("ExchType")).trimmed();
    if (exchange.isEmpty()) return;
    if (ports_.LoggedIn && !ports_.LoggedIn()) {
        prompts_.warn(tr2("操作提示"), tr2("交易服务器断开连接，请稍候重试！"));
        return;
    }
    const QString code = results_.cellByName(row, QStringLiteral("futu_code")).trimmed();
    const QString type = results_.cellByName(row, QStringLiteral("offset_type")).trimmed();
    const QString kind = results_.cellByName(row, QStringLiteral("futucode_type")).trimmed();
    const QString series = results_.cellByName(row, QStringLiteral("fopt_expiry")).trimmed();
    const std::optional<COptHedgeCancelReqField> cancel = BuildHedgeCancel(exchange, code, type, kind, series);
    if (!cancel) return;  // a type this terminal does not know is never cancelled on a guess
    const QString question = tr2("交易类别：") + exchange + QStringLiteral("\n") + tr2("合约代码：") + code +
                             QStringLiteral("\n") + tr2("对冲类型：") + type + QStringLiteral("\n") + tr2("合约类别：") +
                             kind + QStringLiteral("\n") + tr2("期权系列：") + series;
    if (!prompts_.ask(tr2("取消对冲"), question)) return;
    if (ports_.Cancel) ports_.Cancel(*cancel);
}

}  // namespace pravex::options::ui
