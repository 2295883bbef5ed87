/*
 * Wires combining and splitting of positions into the main window after login. The constructor
 * takes the combine button from the position page, appends a trade tab with the
 * combination-holdings grid and a split button, and connects the position page's view boxes and
 * the combination position grid. It adds store and event listeners to the grids guarded by a
 * shared alive flag, which the destructor clears because the grids keep those listeners after this
 * object is gone. Combine and split open modal dialogs filled from grid rows and store records and
 * send their request through FutuCombmarginactionInsert. The view boxes switch the position page
 * between the plain, the combination and the emergency position grids.
 */
#include "app/ui/CombinationWiring.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cstring>

#include "app/ui/MessageBoxPrompts.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/TradePages.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridModel.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/combination/ui/CombinationDialogs.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"
#include "vendor/records/Trades.h"

namespace pravex::app {
namespace {

// Class name passed with each handler name to logsys::guarded.
constexpr const char* kClass = "TfrmComb";

QString tr2(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }
QString tr2(const char* text) { return tr2(QString::fromUtf8(text)); }

// The trade push names a combination code: the trade fills a leg of a combination order.
bool tradeOfCombination(const QByteArray& record) {
    // A payload of any other size is not read as a trade push record.
    if (std::size_t(record.size()) != sizeof(CQhRealPushField)) return false;
    CQhRealPushField r;
    std::memcpy(&r, record.constData(), sizeof r);
    // A non-blank ArbitCode marks the trade as a fill of a combination order.
    return !getField(r.ArbitCode).trimmed().isEmpty();
}

}  // namespace

// prompts is declared before ctx_, so it is built from the parameter. Without a grid set or pages
// the constructor returns early: no tab and no listeners are added, and page_ and combHold_ stay
// null.
CombinationWiring::CombinationWiring(Context context) : prompts(MessageBoxPrompts(&context.main)), ctx_(context) {
    grid::TGridSet* set = ctx_.grids.Set();
    TradePages* pages = ctx_.grids.Pages();
    if (!set || !pages) return;
    btnComb_ = pages->btnComb;
    // The button is the connection's context, so the connection ends when the button is destroyed.
    if (btnComb_)
        QObject::connect(btnComb_, &QPushButton::clicked, btnComb_,
                         [this] { logsys::guarded(kClass, "btnCombClick", [&] { btnCombClick(); }); });
    // The page is a child of the trade tab widget, and its tab is appended after the existing
    // ones.
    page_ = new QWidget(ctx_.main.pcTrade);
    page_->setObjectName(QStringLiteral("tsCombSplit"));
    combHold_ = new grid::TGridView(page_);
    combHold_->setObjectName(QStringLiteral("AdvGridCombHold"));
    combHold_->setGridModel(&set->CombHold());
    auto* split = new QPushButton(tr2("拆分持仓"), page_);
    split->setObjectName(QStringLiteral("btnsplit"));
    QObject::connect(split, &QPushButton::clicked, page_, [this] { logsys::guarded(kClass, "btnsplitClick", [&] { btnsplitClick(); }); });
    auto* bar = new QHBoxLayout;
    bar->addWidget(split);
    bar->addStretch();
    auto* v = new QVBoxLayout(page_);
    v->setContentsMargins(2, 2, 2, 2);
    v->addLayout(bar);
    v->addWidget(combHold_, 1);
    ctx_.main.pcTrade->addTab(page_, tr2("组合/拆分"));
    // Making this tab current asks for the combination holdings, but only while logged in.
    QObject::connect(ctx_.main.pcTrade, &QTabWidget::currentChanged, page_, [this](int index) {
        if (page_ && ctx_.main.pcTrade->widget(index) == page_ && ctx_.main.Session.LoggedIn)
            ctx_.sessions.Trader().QryFutuComholeinfo();
    });

    // The position page's views.
    for (QCheckBox* box : {pages->chkShowArbitCode, pages->chkShowEmgHold})
        if (box)
            QObject::connect(box, &QCheckBox::toggled, page_,
                             [this] { logsys::guarded(kClass, "chkShowArbitCodeClick", [&] { chkShowArbitCodeClick(); }); });
    // The margin-before-discount box has its own handler; the combination and emergency boxes both
    // go to chkShowArbitCodeClick.
    if (pages->chkShowArbitHoldBalance)
        QObject::connect(pages->chkShowArbitHoldBalance, &QCheckBox::toggled, page_, [this] {
            logsys::guarded(kClass, "chkShowArbitHoldBalanceClick", [&] { chkShowArbitHoldBalanceClick(); });
        });
    // The double-click handler gets the row number of the clicked index.
    if (grid::TGridView* arbit = ctx_.grids.ViewOf(QStringLiteral("AdvGridQueryArbitHold")))
        QObject::connect(arbit, &QAbstractItemView::doubleClicked, page_, [this](const QModelIndex& index) {
            logsys::guarded(kClass, "AdvGridQueryArbitHoldDblClickCell", [&] { AdvGridQueryArbitHoldDblClickCell(index.row()); });
        });
    // The combination view box stays hidden while the store has no combination contracts; the
    // store listener shows it once they arrive.
    if (pages->chkShowArbitCode) pages->chkShowArbitCode->setVisible(!ctx_.store.CombContracts().empty());
    // The grids outlive this wiring (a second login makes a new one): the listeners check it is still there.
    ctx_.grids.AddStoreListener([this, alive = alive_](session::Grid grid) {
        // Only updates of the CombHolds grid are handled, and nothing at all after the destructor
        // has cleared the flag.
        if (!*alive || grid != session::Grid::CombHolds) return;
        // The combination contracts came (or the details): the view can be offered, and built when shown.
        TradePages* pages = ctx_.grids.Pages();
        if (pages && pages->chkShowArbitCode && pages->chkShowArbitCode->isHidden() && !ctx_.store.CombContracts().empty())
            pages->chkShowArbitCode->show();
        if (arbitShown()) rebuildArbitHolds();
    });
    ctx_.grids.AddEventListener([this, alive = alive_](session::WindowEvent event, const QByteArray& data) {
        // Window events matter only while the combination view is ticked.
        if (!*alive || !arbitShown()) return;
        if (event == session::WindowEvent::CombinationPageRefresh) {
            queryDetails();
        } else if (event == session::WindowEvent::TradeRow) {
            // A fill of a combination order changes what the combination positions hold
            // (their lots and prices come with the details, their margin with the combinations).
            if (ctx_.main.pcTrade->currentIndex() == kPageHolds && tradeOfCombination(data) && ctx_.main.Session.LoggedIn) {
                // This happens only while the position page is current, the trade names a
                // combination code and the session is logged in.
                ctx_.sessions.Trader().QryFutuComholeinfo();
                queryDetails();
            }
        } else if (event == session::WindowEvent::QuoteUpdated && shownLegs_.contains(fromGbk(data))) {
            // The floating profit follows the legs' last prices.
            rebuildArbitHolds();
            // Rebuilding and refreshing happen only for a quote whose contract is a shown leg;
            // other quotes change nothing here.
            if (grid::TGridSet* set = ctx_.grids.Set()) set->RefreshGrid(session::Grid::CombHolds);
        }
    });
}

// The flag goes false first, so a listener called by the grids from now on returns at once.
CombinationWiring::~CombinationWiring() {
    *alive_ = false;
    // The page goes with the sessions it queries; no page change is told for it.
    const QSignalBlocker quiet(ctx_.main.pcTrade);
    // The page is deleted under the signal blocker, so the tab widget's currentChanged is not
    // emitted while its tab goes away.
    delete page_.data();
}

// One entry per store hold record, with direction and hedge as translated texts. btnCombClick uses
// these entries to fill in a row's hedge and also hands the whole list to the dialog.
QVector<orders::CombPosition> CombinationWiring::positions() const {
    QVector<orders::CombPosition> out;
    for (const data::THoldRecord& h : ctx_.store.GetHoldList()) {
        orders::CombPosition p;
        p.Code = getField(h.ContractCode);
        p.Exchange = getField(h.ExchType);
        p.TradingCode = getField(h.FutuAccount);
        p.DirectionText = tr2(TBusinessToolKit::DirectionText(h.EntrustBS));
        p.HedgeText = tr2(TBusinessToolKit::HedgeText(h.HedgeType));
        p.Total = h.TotalHold;
        p.Available = h.TotalEnable;
        out.push_back(p);
    }
    return out;
}

// Margin-combination-leg answers of exactly the record size become legs; answers of any other size
// are skipped.
QVector<orders::CombLeg> CombinationWiring::legs() const {
    QVector<orders::CombLeg> out;
    for (const QByteArray& b : ctx_.store.Answers(data::AnswerList::MarginCombLeg)) {
        if (std::size_t(b.size()) != sizeof(CFutuMarginCombinationLegField)) continue;
        CFutuMarginCombinationLegField r;
        std::memcpy(&r, b.constData(), sizeof r);
        out.push_back(orders::CombLeg::From(r));
    }
    return out;
}

void CombinationWiring::log(const QString& text) {
    // Written in GBK, and only when the session has an order log.
    if (ctx_.main.Session.OrderLog) ctx_.main.Session.OrderLog->WriteLog(toGbk(text).constData(), 1, 1, 0, 0);
}

void CombinationWiring::send(const orders::CombRequestInput& request) {
    ctx_.sessions.Trader().FutuCombmarginactionInsert(orders::BuildCombRequest(request));
}

// Needs a login and a model on the position grid. With no selected row every cell reads empty, so
// the empty code returns. Subtotal rows, exchanges that cannot combine and rows with no enabled
// lots are refused, the last two with a warning.
void CombinationWiring::btnCombClick() {
    if (!ctx_.main.Session.LoggedIn) return;
    grid::TGridView* view = ctx_.grids.ViewOf(QStringLiteral("AdvGridQueryHold"));
    if (!view || !view->gridModel()) return;
    const int row = view->selectedRow();
    grid::TGridModel* m = view->gridModel();
    // Reads a trimmed cell of the selected row, or an empty string when the row is outside the
    // model.
    const auto cell = [&](const char* name) {
        return row >= 0 && row < m->rowCount() ? m->cellByName(row, QLatin1String(name)).trimmed() : QString();
    };
    const QString code = cell("ContractCode");
    if (code.isEmpty() || code == tr2("买持小计") || code == tr2("卖持小计")) return;
    const QString exchange = TBusinessToolKit::ExchangeText(cell("ExchType"), false);
    if (!orders::CombinableExchange(exchange)) {
        prompts.warn(tr2("操作提示"), tr2("只有大连、中金、广州合约支持组合/拆分！"));
        return;
    }
    if (cell("TotalEnable").toInt() <= 0) {
        prompts.warn(tr2("操作提示"), tr2("当前合约无可用仓位！"));
        return;
    }
    const QVector<orders::CombLeg> known = legs();
    // The leg request is sent before the window opens, and the window gets only the legs known at
    // this moment.
    if (legRequests_.NeedsRequest(exchange, known)) ctx_.sessions.Trader().QryFutuMarginCombinationLeg(exchange, 0);
    orders::CombPosition first;
    first.Code = code;
    first.Exchange = exchange;
    first.TradingCode = cell("FutuAccount");
    first.DirectionText = cell("EntrustBS");
    first.HedgeText = cell("HedgeType");
    first.Available = cell("TotalEnable").toInt();
    first.Total = cell("TotalHold").toInt();
    // The grid may show positions without their hedge: the store's position of this row says it.
    const QVector<orders::CombPosition> all = positions();
    // When the row's hedge is blank, the first store position with the same code, direction and
    // trading account gives the hedge and also replaces the row's available count.
    if (first.HedgeText.isEmpty())
        for (const orders::CombPosition& p : all)
            if (p.Code == first.Code && p.direction() == first.direction() && p.TradingCode == first.TradingCode) {
                first.HedgeText = p.HedgeText;
                first.Available = p.Available;
                break;
            }
    orders::ui::TfrmComb window(first, all, known, prompts, [this](const QString& t) { log(t); }, &ctx_.main);
    if (OnCombWindow) OnCombWindow(window);
    // A window the hook has accepted sends at once. Otherwise the dialog runs modally and sends
    // only when it is accepted.
    if (window.result() != QDialog::Accepted && window.exec() != QDialog::Accepted) return;
    send(window.Request());
}

// Needs a login and the grid. With no selected row both codes read empty and nothing happens. The
// row's exchange field is checked as it stands, with no ExchangeText conversion.
void CombinationWiring::btnsplitClick() {
    if (!ctx_.main.Session.LoggedIn || !combHold_) return;
    grid::TGridModel* m = combHold_->gridModel();
    const int row = combHold_->selectedRow();
    const auto cell = [&](const char* name) {
        return row >= 0 && row < m->rowCount() ? m->cellByName(row, QLatin1String(name)).trimmed() : QString();
    };
    orders::ui::SplitRow r;
    r.Code1 = cell("Code1");
    r.Code2 = cell("Code2");
    if (r.Code1.isEmpty() && r.Code2.isEmpty()) return;
    r.Exchange = cell("Futu_exch_type");
    if (!orders::CombinableExchange(r.Exchange)) {
        prompts.warn(tr2("错误信息"), tr2("只有大连、中金、广州合约支持组合/拆分！"));
        return;
    }
    r.Amount = cell("Amount").toInt();
    r.TypeText = cell("Type");
    r.DirectionText = cell("BS");
    r.TradingCode = cell("Futu_account");
    r.HedgeText = cell("HedgeType");
    r.HedgeText2 = cell("HedgeType2");
    orders::ui::Tfrmsplit window(r, prompts, [this](const QString& t) { log(t); }, &ctx_.main);
    if (OnSplitWindow) OnSplitWindow(window);
    if (window.result() != QDialog::Accepted && window.exec() != QDialog::Accepted) return;
    send(window.Request());
}

bool CombinationWiring::arbitShown() const {
    TradePages* pages = ctx_.grids.Pages();
    return pages && pages->chkShowArbitCode && pages->chkShowArbitCode->isChecked();
}

// Only the leg codes of the store's combination holdings are kept, and the set is replaced as a
// whole; quote events are filtered by it.
void CombinationWiring::rebuildArbitHolds() {
    QSet<QString> legs;
    for (const data::TCombHoldRecord& h : ctx_.store.DealHoldFloat()) {
        legs.insert(getField(h.Leg1Code));
        legs.insert(getField(h.Leg2Code));
    }
    shownLegs_ = legs;
}

// Only the details query is sent; the combination positions are rebuilt when the store listener
// sees their answer.
void CombinationWiring::queryDetails() {
    if (!ctx_.main.Session.LoggedIn) return;
    ctx_.sessions.Trader().QryInvestorpositiondetail();
}

// The combination box wins: when it is ticked only the combination grid shows, whatever the
// emergency box says. Otherwise the emergency box chooses between the emergency grid and the plain
// grid. Each special view disables the other view's box.
void CombinationWiring::chkShowArbitCodeClick() {
    TradePages* pages = ctx_.grids.Pages();
    grid::TGridView* hold = ctx_.grids.ViewOf(QStringLiteral("AdvGridQueryHold"));
    grid::TGridView* arbit = ctx_.grids.ViewOf(QStringLiteral("AdvGridQueryArbitHold"));
    grid::TGridView* emergency = ctx_.grids.ViewOf(QStringLiteral("AdvGridEmergencyHold"));
    if (!pages || !hold || !arbit || !emergency) return;
    const bool combined = pages->chkShowArbitCode->isChecked();
    const bool emergencyOn = !combined && pages->chkShowEmgHold->isChecked();
    hold->setVisible(!combined && !emergencyOn);
    arbit->setVisible(combined);
    emergency->setVisible(emergencyOn);
    // Both special views show positions whole: no hedge split, no subtotals, no position tools.
    const bool special = combined || emergencyOn;
    if (ctx_.main.chkQryHoldByAction) ctx_.main.chkQryHoldByAction->setEnabled(!special);
    pages->chkShowTotalHolds->setEnabled(!special);
    pages->chkShowEmgHold->setEnabled(!combined);
    pages->chkShowArbitCode->setEnabled(!emergencyOn);
    pages->pnlHoldTool->setVisible(!special);
    pages->chkShowArbitHoldBalance->setVisible(combined);
    if (combined) {
        // Nothing shows until the details come.
        ctx_.store.ClearHolddetail();
        rebuildArbitHolds();
        if (grid::TGridSet* set = ctx_.grids.Set()) set->RefreshGrid(session::Grid::CombHolds);
        queryDetails();
    } else if (emergencyOn && ctx_.main.Session.LoggedIn) {
        // The emergency positions are asked for only while logged in.
        ctx_.sessions.Trader().ReqReqFuncFuemgholdSumQry();
    }
}

// The legs are rebuilt first, then the grid set is told whether to show the margin before the
// discount.
void CombinationWiring::chkShowArbitHoldBalanceClick() {
    TradePages* pages = ctx_.grids.Pages();
    grid::TGridSet* set = ctx_.grids.Set();
    if (!pages || !set) return;
    rebuildArbitHolds();
    set->SetArbitHoldBeforeDiscount(pages->chkShowArbitHoldBalance->isChecked());
}

// Rows outside the model are ignored. The code is split into its two legs, and a leg's last price
// counts only when the store has a quote above zero. When CloseCombinationText gives no text, or
// no ToOrderEntry hook is set, nothing is handed on.
void CombinationWiring::AdvGridQueryArbitHoldDblClickCell(int row) {
    grid::TGridView* arbit = ctx_.grids.ViewOf(QStringLiteral("AdvGridQueryArbitHold"));
    grid::TGridModel* m = arbit ? arbit->gridModel() : nullptr;
    if (!m || row < 0 || row >= m->rowCount()) return;
    const auto cell = [&](const char* name) { return m->cellByName(row, QLatin1String(name)).trimmed(); };
    const QString code = cell("ContractCode");
    const orders::CombCodeParts parts = orders::CombinationCodeOf(code);
    const auto last = [&](const QString& leg) -> std::optional<double> {
        const std::optional<data::TQuoteRecord> q = ctx_.store.GetMarketDataInfo(toGbk(leg), false);
        if (!q) return std::nullopt;
        const double price = q->LastPrice;  // a copy: the packed field must not be bound to a reference
        return price > 0 ? std::optional<double>(price) : std::nullopt;
    };
    const std::optional<QString> text = orders::CloseCombinationText(code, cell("EntrustBS"), cell("HedgeType"),
                                                                     cell("TotalHold").toInt(), last(parts.Leg1),
                                                                     last(parts.Leg2));
    if (text && ToOrderEntry) ToOrderEntry(*text);
}

}  // namespace pravex::app
