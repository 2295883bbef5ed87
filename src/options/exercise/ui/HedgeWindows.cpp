/*
 * Implements the hedge-setting window TfrmOptOffsetSet and the two per-contract editors it opens
 * on a double click. The window has four tabs: option settings, futures settings, results and
 * flow. Each editor keeps its state in a logic object and copies it onto its widgets in sync().
 * The window pulls contracts, settings and login state through ports_ and sends set and cancel
 * requests the same way. In the window, the exchange fills the products, the product fills the
 * series, and the series refills the option grid. Each fill records its row contracts in shown_ or
 * shownFH_, which the double-click handlers index by row.
 */
#include "options/exercise/ui/HedgeWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>

#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "options/exercise/ui/DialogWidgets.h"

namespace pravex::options::ui {
namespace {

// This array pairs with kNames by index. exchangeCode() maps cbb1's index through it, so index 0
// is "F1".
constexpr const char* kCodes[] = {"F1", "F2", "F3", "F4", "F5", "F6"};
constexpr const char* kNames[] = {"郑州", "大连", "上海", "中金", "能源", "广州"};
// These are the option grid's setting types in column order: type kCellTypes[k] fills columns 2+2k
// and 3+2k. That puts '0' at columns 2–3, '1' at 4–5, '2' at 6–7 and '6' at 8–9. The column hiding
// in AdvGrid_SetOpt_Fill depends on this order.
constexpr char kCellTypes[] = {'0', '1', '2', '6'};

// A box that tells before its list opens (the series list is filled then).
class OpeningComboBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> Opening;
    void showPopup() override {
        // Opening runs before the list is shown, so the handler can refill and sync the series
        // items while the popup is still closed.
        if (Opening) Opening();
        QComboBox::showPopup();
    }
};

QComboBox* namedBox(QWidget* parent, const char* name) {
    auto* b = new QComboBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Shows a box's state; the caller blocks the box's signals.
void showBox(QComboBox* box, const HedgeBox& state) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    // The list is rebuilt only when its texts differ from the state's items. The index and the
    // enabled state are applied on every call.
    if (items != state.Items) {
        box->clear();
        box->addItems(state.Items);
    }
    box->setCurrentIndex(state.Index);
    box->setEnabled(state.Enabled);
}

// The new "设置" button is handed back through the reference, and the button row is returned. "返回"
// rejects the dialog. Both buttons come from dialogButton, so pressing Enter in a field does not
// trigger a set.
QHBoxLayout* setAndBack(QDialog* d, QPushButton*& set) {
    set = dialogButton(d, "btnSet", "设置");
    auto* back = dialogButton(d, "btnBack", "返回");
    QObject::connect(back, &QPushButton::clicked, d, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(set);
    buttons->addWidget(back);
    return buttons;
}

// The rows both setting dialogs share, in their order (the option dialog's
// series box goes between the product and the code), and their buttons.
struct SettingRows {
    // These are reference members, so addSettingRows writes each created widget straight into the
    // dialog member named at the call site. The members are bound by position in the braced
    // initializer.
    QComboBox*& granularity;
    QComboBox*& product;
    QLineEdit*& code;
    QComboBox*& hedge;
    QLineEdit*& amount;
    QPushButton*& set;
};
// A null series skips that row, which is how the futures dialog leaves it out. The amount box
// takes at most eight characters, and its validator allows 0 to 99999999.
void addSettingRows(QDialog* d, QFormLayout* form, QComboBox* series, const SettingRows& r) {
    r.granularity = namedBox(d, "cbbGranularity");
    form->addRow(tr2("对冲粒度："), r.granularity);
    r.product = namedBox(d, "cbbProduct");
    form->addRow(tr2("合约品种："), r.product);
    if (series) form->addRow(tr2("期权系列："), series);
    r.code = new QLineEdit(d);
    r.code->setObjectName(QStringLiteral("edtCode"));
    form->addRow(tr2("合约代码："), r.code);
    r.hedge = namedBox(d, "cbbHedge");
    form->addRow(tr2("是否对冲："), r.hedge);
    r.amount = new QLineEdit(d);
    r.amount->setObjectName(QStringLiteral("edtAmount"));
    r.amount->setMaxLength(8);
    r.amount->setValidator(new QIntValidator(0, 99999999, r.amount));
    form->addRow(tr2("对冲数量："), r.amount);
    auto* v = new QVBoxLayout(d);
    v->addLayout(form);
    v->addLayout(setAndBack(d, r.set));
}


// A setting cell in red: the flag and the quantity.
void setCells(QTableWidget* grid, int row, int column, const HedgeCell& cell) {
    auto* flag = new QTableWidgetItem(cell.Flag);
    auto* amount = new QTableWidgetItem(cell.Amount);
    flag->setForeground(Qt::red);
    amount->setForeground(Qt::red);
    grid->setItem(row, column, flag);
    grid->setItem(row, column + 1, amount);
}

// The end of both setting pages' bars: the code filter, "完成设置合约", "查询" and the hint.
struct FilterRow {
    QLineEdit* code;
    QCheckBox* done;
    QPushButton* query;
};
// The three widgets are returned so the caller can store them in its own members. The hint label
// is added last and is not returned.
FilterRow addFilterRow(QWidget* page, QHBoxLayout* bar, const char* codeName, const char* doneName, const char* queryName) {
    FilterRow r;
    bar->addWidget(new QLabel(tr2("合约代码："), page));
    r.code = new QLineEdit(page);
    r.code->setObjectName(QLatin1String(codeName));
    bar->addWidget(r.code);
    r.done = new QCheckBox(tr2("完成设置合约"), page);
    r.done->setObjectName(QLatin1String(doneName));
    bar->addWidget(r.done);
    r.query = dialogButton(page, queryName, "查询");
    bar->addWidget(r.query);
    bar->addWidget(new QLabel(tr2("提示：双击设置"), page));
    return r;
}

// Each header item stores its column key in Qt::UserRole (for example "Type0Num"), so a column can
// be found by key instead of by position. Editing is off because changes go through the
// double-click dialogs.
QTableWidget* settingGrid(QWidget* parent, const char* name, const QStringList& columns, const QStringList& headers) {
    auto* g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setColumnCount(int(columns.size()));
    g->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < columns.size(); ++c) g->horizontalHeaderItem(c)->setData(Qt::UserRole, columns[c]);
    return g;
}

}  // namespace

TfrmSetOptCode::TfrmSetOptCode(const HedgeDialogContext& context, Prompts prompts, QWidget* parent)
    : QDialog(parent), logic_(context), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmSetOptCode"));
    setWindowTitle(tr2("期权对冲设置"));
    auto* form = new QFormLayout;
    form->addRow(tr2("交易类别："), new QLabel(TBusinessToolKit::ExchangeText(context.Exchange, true), this));
    cbbType = namedBox(this, "cbbType");
    form->addRow(tr2("对冲类型："), cbbType);
    auto* series = new OpeningComboBox(this);
    series->setObjectName(QStringLiteral("cbbSeries"));
    cbbSeries = series;
    // The order of the braced list must match SettingRows' field order. Swapping two entries would
    // store widgets in the wrong members.
    addSettingRows(this, form, cbbSeries, {cbbGranularity, cbbProduct, edtCode, cbbHedge, edtAmount, btnSet});
    // The first sync runs before any connect, so filling the boxes here reaches no handler.
    sync();
    // A change in one of these boxes goes to the logic, which may change other boxes' items,
    // indexes or enabled state. For that reason the whole form is synced after every change.
    const auto follow = [this](QComboBox* box, void (SetOptCodeLogic::*change)(int)) {
        connect(box, &QComboBox::currentIndexChanged, this, [this, change](int index) {
            if (syncing_) return;
            logsys::guarded("TfrmSetOptCode", "boxChange", [&] {
                (logic_.*change)(index);
                sync();
            });
        });
    };
    follow(cbbType, &SetOptCodeLogic::TypeChanged);
    follow(cbbGranularity, &SetOptCodeLogic::GranularityChanged);
    follow(cbbProduct, &SetOptCodeLogic::ProductChanged);
    follow(cbbHedge, &SetOptCodeLogic::HedgeChanged);
    // The series box only records its index in the logic and changes nothing else, so no sync
    // follows.
    connect(cbbSeries, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!syncing_) logic_.Series.Index = index;
    });
    // Opening the series list lets the logic recompute the series for the current choices, and
    // sync puts them in the box before it shows.
    series->Opening = [this] {
        logsys::guarded("TfrmSetOptCode", "cbbSeriesDropDown", [&] {
            logic_.SeriesOpened();
            sync();
        });
    };
    connect(edtAmount, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!syncing_) logic_.AmountEdited(text);
    });
    connect(btnSet, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmSetOptCode", "btnSetClick", [&] { set(); }); });
}

void TfrmSetOptCode::sync() {
    // QSignalBlocker covers only the five boxes. edtCode and edtAmount still emit textChanged when
    // sync sets their text, and syncing_ stops those signals from being written back into the
    // logic.
    syncing_ = true;
    const QSignalBlocker b1(cbbType), b2(cbbGranularity), b3(cbbProduct), b4(cbbSeries), b5(cbbHedge);
    showBox(cbbType, logic_.Type);
    showBox(cbbGranularity, logic_.Granularity);
    showBox(cbbProduct, logic_.Product);
    showBox(cbbSeries, logic_.Series);
    showBox(cbbHedge, logic_.Hedge);
    edtCode->setText(logic_.Code);
    edtCode->setEnabled(logic_.CodeEnabled);
    edtCode->setReadOnly(!logic_.CodeEnabled);
    // Equal text is left alone, which keeps the user's cursor position in the box.
    if (edtAmount->text() != logic_.Amount) edtAmount->setText(logic_.Amount);
    edtAmount->setEnabled(logic_.AmountEnabled);
    syncing_ = false;
}

// If Check returns a non-empty message, it is shown and the dialog stays open. Only a passing
// check stores the request and accepts, so callers read Request() only after an Accepted result.
void TfrmSetOptCode::set() {
    const QString error = logic_.Check();
    if (!error.isEmpty()) {
        prompts_.warn(tr2("操作提示"), error);
        return;
    }
    request_ = logic_.Request();
    accept();
}

TfrmSetOptfutCode::TfrmSetOptfutCode(const HedgeDialogContext& context, std::function<QString(const QString&)> productOf,
                                     Prompts prompts, QWidget* parent)
    : QDialog(parent), logic_(context, std::move(productOf)), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmSetOptfutCode"));
    setWindowTitle(tr2("期货对冲设置"));
    auto* form = new QFormLayout;
    form->addRow(tr2("交易类别："), new QLabel(TBusinessToolKit::ExchangeText(context.Exchange, true), this));
    form->addRow(tr2("对冲类型："), new QLabel(tr2("期货对冲"), this));
    addSettingRows(this, form, nullptr, {cbbGranularity, cbbProduct, edtCode, cbbHedge, edtAmount, btnSet});
    sync();
    // Granularity, product, code and amount are stored straight into the logic with no sync. Only
    // the hedge box calls HedgeChanged followed by a full sync, since it may change which other
    // fields are enabled.
    connect(cbbGranularity, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) logic_.Granularity.Index = i;
    });
    connect(cbbProduct, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!syncing_) logic_.Product.Index = i;
    });
    connect(cbbHedge, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (syncing_) return;
        logic_.HedgeChanged(i);
        sync();
    });
    connect(edtCode, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) logic_.Code = t;
    });
    connect(edtAmount, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!syncing_) logic_.Amount = t;
    });
    connect(btnSet, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmSetOptfutCode", "btnSetClick", [&] { set(); }); });
}

void TfrmSetOptfutCode::sync() {
    syncing_ = true;
    const QSignalBlocker b1(cbbGranularity), b2(cbbProduct), b3(cbbHedge);
    showBox(cbbGranularity, logic_.Granularity);
    showBox(cbbProduct, logic_.Product);
    showBox(cbbHedge, logic_.Hedge);
    // Unlike the option dialog, the code box here is only enabled or disabled and is never set
    // read-only.
    edtCode->setText(logic_.Code);
    edtCode->setEnabled(logic_.CodeEnabled);
    if (edtAmount->text() != logic_.Amount) edtAmount->setText(logic_.Amount);
    edtAmount->setEnabled(logic_.AmountEnabled);
    syncing_ = false;
}

void TfrmSetOptfutCode::set() {
    const QString error = logic_.Check();
    if (!error.isEmpty()) {
        prompts_.warn(tr2("操作提示"), error);
        return;
    }
    request_ = logic_.Request();
    accept();
}

TfrmOptOffsetSet::TfrmOptOffsetSet(grid::TGridModel& results, grid::TGridModel& flows, Ports ports, Prompts prompts,
                                   QWidget* parent)
    : QDialog(parent), results_(results), ports_(std::move(ports)), prompts_(std::move(prompts)) {
    setObjectName(QStringLiteral("TfrmOptOffsetSet"));
    setWindowTitle(tr2("对冲设置"));
    resize(960, 560);
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcOffset"));
    // A single "刷新" action is added below to the context menus of all four grids. It queries flows
    // and results again, but only while logged in.
    auto* refresh = new QAction(tr2("刷新"), this);
    connect(refresh, &QAction::triggered, this, [this] { logsys::guarded("TfrmOptOffsetSet", "mniRefreshClick", [&] { Refresh(); }); });

    // The option page.
    auto* optPage = new QWidget(pages);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr2("交易所："), optPage));
    cbb1 = namedBox(optPage, "cbb1");
    for (const char* name : kNames) cbb1->addItem(tr2(name));
    bar->addWidget(cbb1);
    bar->addWidget(new QLabel(tr2("品 种："), optPage));
    cbb2 = namedBox(optPage, "cbb2");
    bar->addWidget(cbb2);
    bar->addWidget(new QLabel(tr2("合约系列："), optPage));
    cbbopt = namedBox(optPage, "cbbopt");
    cbbopt->setMinimumContentsLength(8);
    bar->addWidget(cbbopt);
    bar->addWidget(new QLabel(tr2("类 型："), optPage));
    cbb3 = namedBox(optPage, "cbb3");
    // Index 1 ("看涨") filters to option type '1' and index 2 ("看跌") to '2'. Index 0 keeps all
    // types; see AdvGrid_SetOpt_Fill.
    cbb3->addItems({tr2("全部"), tr2("看涨"), tr2("看跌")});
    bar->addWidget(cbb3);
    const FilterRow optFilter = addFilterRow(optPage, bar, "edtcode", "chkhadSet", "btnQuery");
    edtcode = optFilter.code;
    chkhadSet = optFilter.done;
    btnQuery = optFilter.query;
    bar->addStretch();
    // Columns 0 and 1 hold the code and the exchange, followed by one pair per kCellTypes entry.
    // For example, type '6' adds "offsetType6" and "Type6Num" at columns 8 and 9.
    QStringList columns{QStringLiteral("Code"), QStringLiteral("ExchType")};
    QStringList headers{tr2("合约代码"), tr2("交易类别")};
    for (char t : kCellTypes) {
        columns << QStringLiteral("offsetType") + QChar::fromLatin1(t) << QStringLiteral("Type") + QChar::fromLatin1(t) + QStringLiteral("Num");
        headers << HedgeTypeText(t) << tr2("数量");
    }
    AdvGrid_SetOpt = settingGrid(optPage, "AdvGrid_SetOpt", columns, headers);
    auto* ov = new QVBoxLayout(optPage);
    ov->addLayout(bar);
    ov->addWidget(AdvGrid_SetOpt, 1);
    pages->addTab(optPage, tr2("期权对冲查询及设置"));

    // The futures page.
    auto* futPage = new QWidget(pages);
    auto* fbar = new QHBoxLayout;
    fbar->addWidget(new QLabel(tr2("交易所："), futPage));
    cbb4 = namedBox(futPage, "cbb4");
    // This box has a single item. AdvGrid_SetFH_Fill and SetFHDblClick use "F2" directly and never
    // read this box.
    cbb4->addItem(tr2("大连"));
    fbar->addWidget(cbb4);
    fbar->addWidget(new QLabel(tr2("品 种："), futPage));
    cbb5 = namedBox(futPage, "cbb5");
    fbar->addWidget(cbb5);
    const FilterRow futFilter = addFilterRow(futPage, fbar, "edtcode2", "chkhadSet2", "btnQuery2");
    edtcode2 = futFilter.code;
    chkhadSet2 = futFilter.done;
    btnQuery2 = futFilter.query;
    fbar->addWidget(new QLabel(tr2("*月均价合约不支持品种层级对冲"), futPage));
    fbar->addStretch();
    AdvGrid_SetFH = settingGrid(futPage, "AdvGrid_SetFH",
                                {QStringLiteral("Code"), QStringLiteral("ExchType"), QStringLiteral("offsetType7"), QStringLiteral("Type7Num")},
                                {tr2("合约代码"), tr2("交易类别"), HedgeTypeText('7'), tr2("数量")});
    auto* fv = new QVBoxLayout(futPage);
    fv->addLayout(fbar);
    fv->addWidget(AdvGrid_SetFH, 1);
    pages->addTab(futPage, tr2("期货对冲查询及设置"));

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
    for (QWidget* grid : std::initializer_list<QWidget*>{AdvGrid_SetOpt, AdvGrid_SetFH, AdvColumn_OptSetResults, AdvColumn_OptSetFlows}) {
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addAction(refresh);
    }

    auto* v = new QVBoxLayout(this);
    v->addWidget(pages);
    // Turns a member function into a slot that runs it inside logsys::guarded under the given
    // method name.
    const auto guarded = [this](const char* method, void (TfrmOptOffsetSet::*f)()) {
        return [this, method, f] { logsys::guarded("TfrmOptOffsetSet", method, [&] { (this->*f)(); }); };
    };
    // The code filter and the "完成设置合约" box are read only when a fill runs. Typing in edtcode alone
    // changes nothing until "查询" is clicked.
    connect(btnQuery, &QPushButton::clicked, this, guarded("btnQueryClick", &TfrmOptOffsetSet::AdvGrid_SetOpt_Fill));
    // The chain runs cbb1 to fillProducts, fillSeries and then AdvGrid_SetOpt_Fill. Products and
    // series are refilled with their signals blocked, so one exchange change fills the grid once.
    connect(cbb1, &QComboBox::currentIndexChanged, this, guarded("cbb1Change", &TfrmOptOffsetSet::fillProducts));
    connect(cbb2, &QComboBox::currentIndexChanged, this, guarded("cbb2Change", &TfrmOptOffsetSet::fillSeries));
    connect(cbbopt, &QComboBox::currentIndexChanged, this, guarded("cbboptChange", &TfrmOptOffsetSet::AdvGrid_SetOpt_Fill));
    connect(cbb3, &QComboBox::currentIndexChanged, this, guarded("cbb3Change", &TfrmOptOffsetSet::AdvGrid_SetOpt_Fill));
    connect(chkhadSet, &QCheckBox::toggled, this, guarded("chkhadSetClick", &TfrmOptOffsetSet::AdvGrid_SetOpt_Fill));
    connect(btnQuery2, &QPushButton::clicked, this, guarded("btnQuery2Click", &TfrmOptOffsetSet::AdvGrid_SetFH_Fill));
    connect(cbb5, &QComboBox::currentIndexChanged, this, guarded("cbb5Change", &TfrmOptOffsetSet::AdvGrid_SetFH_Fill));
    connect(chkhadSet2, &QCheckBox::toggled, this, guarded("chkhadSet2Click", &TfrmOptOffsetSet::AdvGrid_SetFH_Fill));
    connect(AdvGrid_SetOpt, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        logsys::guarded("TfrmOptOffsetSet", "AdvGrid_SetOptDblClickCell", [&] { SetOptDblClick(row); });
    });
    connect(AdvGrid_SetFH, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        logsys::guarded("TfrmOptOffsetSet", "AdvGrid_SetFHDblClickCell", [&] { SetFHDblClick(row); });
    });
    connect(AdvColumn_OptSetResults, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        logsys::guarded("TfrmOptOffsetSet", "AdvColumn_OptSetResultsDblClickCell", [&] { ResultsDblClick(i.row()); });
    });
    // The setting pages ask for the settings again, the flow page for the flow.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        logsys::guarded("TfrmOptOffsetSet", "pcOffsetChange", [&] {
            // Tab 1 is the futures page, whose products are filled if still empty. This happens
            // before the login check because it needs no connection. Tab 3 asks for the flow, and
            // every other tab asks for the results.
            if (index == 1 && cbb5->count() == 0) fillFutureProducts();
            if (!loggedIn()) return;
            const auto& query = index == 3 ? ports_.QueryFlows : ports_.QueryResults;
            if (query) query();
        });
    });
    // Unlike Refresh, these first queries run without the login check. The product boxes and both
    // grids are then filled from the ports.
    if (ports_.QueryFlows) ports_.QueryFlows();
    if (ports_.QueryResults) ports_.QueryResults();
    fillProducts();
    fillFutureProducts();
}

// The futures page's products; filled again when the page is shown while
// still empty (the window was opened before the contracts had come in).
void TfrmOptOffsetSet::fillFutureProducts() {
    // An empty cbb5 means the futures contracts had not arrived when the products were last
    // filled. Products keep first-seen order with duplicates removed. The grid is refilled even
    // when the box was already filled.
    if (ports_.FuturesContracts && cbb5->count() == 0) {
        QStringList products;
        for (const HedgeContract& c : ports_.FuturesContracts())
            if (!products.contains(c.Product)) products << c.Product;
        // Signals are blocked so adding products does not run AdvGrid_SetFH_Fill through cbb5's
        // connection. The grid fill happens once, below.
        const QSignalBlocker quiet(cbb5);
        cbb5->addItems(products);
    }
    AdvGrid_SetFH_Fill();
}

bool TfrmOptOffsetSet::loggedIn() {
    // An unset LoggedIn port counts as logged in. A false answer warns and returns false, so
    // callers stop before sending anything.
    if (!ports_.LoggedIn || ports_.LoggedIn()) return true;
    prompts_.warn(tr2("操作提示"), tr2("交易服务器断开连接，请稍候重试！"));
    return false;
}

void TfrmOptOffsetSet::Refresh() {
    if (!loggedIn()) return;
    if (ports_.QueryFlows) ports_.QueryFlows();
    if (ports_.QueryResults) ports_.QueryResults();
}

void TfrmOptOffsetSet::Refill() {
    AdvGrid_SetOpt_Fill();
    AdvGrid_SetFH_Fill();
}

QString TfrmOptOffsetSet::exchangeCode() const {
    const int i = cbb1->currentIndex();
    // Index -1, from an empty box, yields an empty code.
    return i >= 0 && i < 6 ? QString::fromLatin1(kCodes[i]) : QString();
}

// Returns the distinct series of one product on one exchange in first-seen order, or an empty list
// if no Contracts port is set.
QStringList TfrmOptOffsetSet::seriesOf(const QString& exchange, const QString& product) const {
    QStringList out;
    if (ports_.Contracts)
        for (const HedgeContract& c : ports_.Contracts(exchange))
            if (c.Product == product && !out.contains(c.Series)) out << c.Series;
    return out;
}

// The exchange chose the products, the product the series; each refills what follows.
void TfrmOptOffsetSet::fillProducts() {
    // Products are collected in first-seen order without duplicates. After the refill, cbb2's
    // current item is the first product, or none if the list is empty.
    QStringList products;
    if (ports_.Contracts)
        for (const HedgeContract& c : ports_.Contracts(exchangeCode()))
            if (!products.contains(c.Product)) products << c.Product;
    {
        const QSignalBlocker quiet(cbb2);
        cbb2->clear();
        cbb2->addItems(products);
    }
    fillSeries();
}

void TfrmOptOffsetSet::fillSeries() {
    {
        const QSignalBlocker quiet(cbbopt);
        cbbopt->clear();
        // The series are read from cbb2's current text, which after fillProducts is the first
        // product. An empty product gives an empty series list, and the grid then shows no
        // contract rows.
        cbbopt->addItems(seriesOf(exchangeCode(), cbb2->currentText()));
    }
    AdvGrid_SetOpt_Fill();
}

void TfrmOptOffsetSet::AdvGrid_SetOpt_Fill() {
    const QString exchange = exchangeCode();
    const QString product = cbb2->currentText();
    const QString series = cbbopt->currentText();
    const QString filter = edtcode->text().trimmed();
    // '\0' stands for "全部" and disables the option-type filter.
    const char kind = cbb3->currentIndex() == 1 ? '1' : cbb3->currentIndex() == 2 ? '2' : '\0';
    const bool onlySet = chkhadSet->isChecked();
    const bool dalian = exchange == QLatin1String("F2");
    const std::vector<HedgeSetting> settings = ports_.Settings ? ports_.Settings() : std::vector<HedgeSetting>{};
    // Guangzhou has neither the type-2 nor the type-6 columns, Dalian no type 2, the others no type 6.
    for (int c : {6, 7}) AdvGrid_SetOpt->setColumnHidden(c, dalian || exchange == QLatin1String("F6"));
    for (int c : {8, 9}) AdvGrid_SetOpt->setColumnHidden(c, !dalian);

    struct Row {
        HedgeContract contract;
        std::array<const HedgeSetting*, 4> cells{};
        bool productRow = false;
    };
    QVector<Row> rows;
    // Dalian's product row: type 0 of the series, types 1 and 6 of the product.
    if (dalian && filter.isEmpty() && !product.isEmpty()) {
        Row r;
        r.contract = {QStringLiteral("!"), exchange, product, series, '\0'};
        r.productRow = true;
        for (int k = 0; k < 4; ++k)
            r.cells[k] = FindHedgeSetting(settings, exchange, r.contract.Code, kCellTypes[k] == '0' ? series : product, kCellTypes[k]);
        if (!onlySet || r.cells[0] || r.cells[1] || r.cells[3]) rows.push_back(r);
    }
    if (ports_.Contracts)
        for (const HedgeContract& c : ports_.Contracts(exchange)) {
            // A contract must match the chosen product and series exactly. If a type is chosen, it
            // must match that too, and the code filter is a case-insensitive substring match.
            if (c.Product != product || c.Series != series || (kind && c.OptionType != kind)) continue;
            if (!filter.isEmpty() && !c.Code.contains(filter, Qt::CaseInsensitive)) continue;
            Row r;
            r.contract = c;
            bool any = false;
            for (int k = 0; k < 4; ++k) {
                const char type = kCellTypes[k];
                // Types 1 and 6 are kept by series on Dalian.
                const QString code = (type == '1' || type == '6') && dalian ? c.Series : c.Code;
                r.cells[k] = FindHedgeSetting(settings, c.Exchange, code, c.Product, type);
                any = any || r.cells[k];
            }
            if (!onlySet || any) rows.push_back(r);
        }
    // shown_ is rebuilt in the grid's row order, so SetOptDblClick(row) maps a row straight to its
    // contract. The grid and shown_ must be filled together.
    shown_.clear();
    AdvGrid_SetOpt->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const Row& row = rows[r];
        shown_.push_back(row.contract);
        AdvGrid_SetOpt->setItem(r, 0, new QTableWidgetItem(row.contract.Code));
        AdvGrid_SetOpt->setItem(r, 1, new QTableWidgetItem(TBusinessToolKit::ExchangeText(row.contract.Exchange, true)));
        for (int k = 0; k < 4; ++k) setCells(AdvGrid_SetOpt, r, 2 + 2 * k, HedgeCellOf(row.cells[k], row.productRow));
    }
}

void TfrmOptOffsetSet::AdvGrid_SetFH_Fill() {
    const QString product = cbb5->currentText();
    const QString filter = edtcode2->text().trimmed();
    const bool onlySet = chkhadSet2->isChecked();
    const QString dalian = QStringLiteral("F2");
    const std::vector<HedgeSetting> settings = ports_.Settings ? ports_.Settings() : std::vector<HedgeSetting>{};
    QVector<std::pair<HedgeContract, const HedgeSetting*>> rows;
    // The futures product row needs no code filter, a chosen product, and FuturesProductRowAllowed
    // to pass for that product. Every futures lookup uses exchange "F2" and type '7'.
    if (filter.isEmpty() && !product.isEmpty() && FuturesProductRowAllowed(product)) {
        const HedgeSetting* s = FindHedgeSetting(settings, dalian, QStringLiteral("!"), product, '7');
        if (!onlySet || s) rows.push_back({{QStringLiteral("!"), dalian, product, {}, '\0'}, s});
    }
    if (ports_.FuturesContracts)
        for (const HedgeContract& c : ports_.FuturesContracts()) {
            if (c.Product != product || (!filter.isEmpty() && !c.Code.contains(filter, Qt::CaseInsensitive))) continue;
            const HedgeSetting* s = FindHedgeSetting(settings, dalian, c.Code, product, '7');
            if (!onlySet || s) rows.push_back({c, s});
        }
    shownFH_.clear();
    AdvGrid_SetFH->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        shownFH_.push_back(rows[r].first);
        AdvGrid_SetFH->setItem(r, 0, new QTableWidgetItem(rows[r].first.Code));
        AdvGrid_SetFH->setItem(r, 1, new QTableWidgetItem(TBusinessToolKit::ExchangeText(dalian, true)));
        // The row with code "!" is treated as the product row when its cell is built.
        setCells(AdvGrid_SetFH, r, 2, HedgeCellOf(rows[r].second, rows[r].first.Code == QLatin1String("!")));
    }
}

void TfrmOptOffsetSet::SetOptDblClick(int row) {
    // A row outside shown_ does nothing, for example when the click index does not match the last
    // fill.
    if (row < 0 || row >= shown_.size()) return;
    const HedgeContract& c = shown_[row];
    // The exchange check comes before the login check, so an unsupported exchange warns even when
    // disconnected.
    if (!HedgeSettableOn(c.Exchange)) {
        prompts_.warn(tr2("操作提示"), tr2("该交易所暂不支持终端发起对冲设置！"));
        return;
    }
    if (!loggedIn()) return;
    HedgeDialogContext ctx;
    ctx.Exchange = c.Exchange;
    ctx.Code = c.Code;
    ctx.Product = c.Product;
    ctx.Series = c.Series;
    // The editor gets the window's current product and series lists. SeriesOf lets it look up the
    // series of another product on the same exchange.
    for (int i = 0; i < cbb2->count(); ++i) ctx.Products << cbb2->itemText(i);
    for (int i = 0; i < cbbopt->count(); ++i) ctx.WindowSeries << cbbopt->itemText(i);
    ctx.SeriesOf = [this, exchange = c.Exchange](const QString& product) { return seriesOf(exchange, product); };
    TfrmSetOptCode dialog(ctx, prompts_, this);
    if (OnSetDialog) OnSetDialog(dialog);
    // OnSetDialog may act on the dialog before it is shown. If it has already accepted the dialog,
    // exec is skipped and the request is sent at once. Otherwise the dialog runs modally, and the
    // request is sent only if it is accepted.
    if (dialog.result() == QDialog::Accepted || dialog.exec() == QDialog::Accepted) {
        if (ports_.Set) ports_.Set(dialog.Request());
    }
}

void TfrmOptOffsetSet::SetFHDblClick(int row) {
    if (row < 0 || row >= shownFH_.size()) return;
    if (!loggedIn()) return;
    const HedgeContract& c = shownFH_[row];
    HedgeDialogContext ctx;
    ctx.Exchange = QStringLiteral("F2");
    ctx.Code = c.Code;
    ctx.Product = c.Product;
    for (int i = 0; i < cbb5->count(); ++i) ctx.Products << cbb5->itemText(i);
    // The product comes from the futures contract whose code matches case-insensitively. If no
    // contract matches, the product is taken as the code's product letters.
    auto productOf = [this](const QString& code) {
        if (ports_.FuturesContracts)
            for (const HedgeContract& f : ports_.FuturesContracts())
                if (f.Code.compare(code, Qt::CaseInsensitive) == 0) return f.Product;
        return TBusinessToolKit::GetProductLetters(code);
    };
    TfrmSetOptfutCode dialog(ctx, productOf, prompts_, this);
    if (OnSetFutDialog) OnSetFutDialog(dialog);
    if (dialog.result() == QDialog::Accepted || dialog.exec() == QDialog::Accepted) {
        if (ports_.Set) ports_.Set(dialog.Request());
    }
}

void TfrmOptOffsetSet::ResultsDblClick(int row) {
    // Cells are read by column name from the results model. A row without an exchange is ignored
    // before the login check.
    if (row < 0 || row >= results_.rowCount()) return;
    const QString exchange = results_.cellByName(row, QStringLiteral("ExchType")).trimmed();
    if (exchange.isEmpty()) return;
    if (!loggedIn()) return;
    const QString code = results_.cellByName(row, QStringLiteral("futu_code")).trimmed();
    const QString type = results_.cellByName(row, QStringLiteral("offset_type")).trimmed();
    const QString kind = results_.cellByName(row, QStringLiteral("futucode_type")).trimmed();
    const QString series = results_.cellByName(row, QStringLiteral("fopt_expiry")).trimmed();
    const std::optional<COptHedgeCancelReqField> cancel = BuildHedgeCancel(exchange, code, type, kind, series);
    if (!cancel) return;  // a type this terminal does not know is never cancelled on a guess
    const QString question = tr2("交易类别：") + exchange + QStringLiteral("\n") + tr2("合约代码：") + code +
                             QStringLiteral("\n") + tr2("对冲类型：") + type + QStringLiteral("\n") + tr2("合约类别：") +
                             kind + QStringLiteral("\n") + tr2("期权系列：") + series;
    // The cancel is sent only after the user confirms a question that lists all five fields read
    // from the row.
    if (!prompts_.ask(tr2("取消对冲"), question)) return;
    if (ports_.Cancel) ports_.Cancel(*cancel);
}

}  // namespace pravex::options::ui
