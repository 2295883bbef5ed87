/*
 * Builds the option chain window (TfrmTQuote) with ports onto the store, the quote session, the
 * quote area and the order panel. It then moves the quote area's option board into a QMainWindow
 * page, with the chain in a left dock beside it, and puts the board back on destruction. Quote
 * updates feed the chain, contract-board answers rebuild its series lists, and two actions show
 * it. The depth check box and code selection in the quote area are routed back to it. Whether the
 * dock floats decides if the option board is covered by the chain.
 */
#include "app/ui/OptionChainWiring.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSplitter>
#include <QMainWindow>
#include <QTableView>
#include <QTabWidget>

#include "app/ui/OrderPanel.h"
#include "app/ui/QuoteArea.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "options/ChainColumns.h"
#include "options/ui/TfrmTQuote.h"
#include "orders/EntrustTicket.h"
#include "quotes/QuoteColumns.h"
#include "session/CMdMode.h"

namespace pravex::app {

namespace {
constexpr const char* kClass = "TfrmMain";
// The size given to the dock each time it becomes floating.
constexpr int kFloatingWidth = 1130, kFloatingHeight = 420;
}  // namespace

OptionChainWiring::OptionChainWiring(Context context) : ctx_(std::move(context)) {
    // Shared with the nowMs port, so that port keeps its clock without relying on this object. It
    // counts milliseconds from construction.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    options::ui::TfrmTQuote::Ports ports;
    data::TBasicInfo_Impl& store = ctx_.store;
    ports.quote = [&store](const QString& code) -> std::optional<data::TQuoteRecord> {
        // An empty code returns nothing without a store lookup; codes are passed through toGbk for
        // the store.
        if (code.isEmpty()) return std::nullopt;
        return store.GetMarketDataInfo(toGbk(code), false);
    };
    session::CMdMode& md = ctx_.md;
    ports.subscribeVisible = [&md](const QString& codes) { md.ReqSubTMarketData(codes); };
    ports.keepSubscribed = [&md](const QString& code) { md.ReqSubHold(code); };
    ports.boardCode = [this] { return takeBoardCode(); };
    ports.clicked = [this](const QString& code) {
        quotes::QuotePage& page = ctx_.quotes.Page();
        // Clicking the code already in the depth panel changes nothing. An unknown contract gives
        // a tick of 0.
        if (page.depth().code() == code) return;
        double tick = 0;
        if (const std::optional<data::TContractRecord> c = ctx_.store.GetFutuContract(toGbk(code))) tick = c->PriceTick;
        page.depth().SetLevelCode(code, ctx_.store.GetMarketDataInfo(toGbk(code), false), page.depthOpen(), tick);
        if (ctx_.quotes.Depth()) ctx_.quotes.Depth()->refresh();
    };
    ports.doubleClicked = [this](const options::ChainDoubleClick& d) {
        // Plug-ins see the double click first; if one takes it, the ticket is left alone.
        if (ctx_.pluginsFirst && ctx_.pluginsFirst(d.pluginMessage)) return;
        OrderPanel* o = ctx_.orders ? ctx_.orders() : nullptr;
        if (!o) return;
        // A trade tab past index 6 is switched to the first before the ticket is filled.
        if (ctx_.main.pcTrade && ctx_.main.pcTrade->currentIndex() > 6) ctx_.main.pcTrade->setCurrentIndex(0);
        ApplyQuoteFill(o->Ticket(), d.code, d.fill, false);
    };
    ports.link = [this](const QString& code) -> std::optional<quotes::LinkLine> {
        const std::optional<orders::PriceLinkEntry> e = ctx_.quotes.PriceLinks().find(code);
        // Codes without a price link entry give no link line.
        if (!e) return std::nullopt;
        return quotes::LinkLine{e->buyVolume, e->sellVolume, e->offset};
    };
    ports.tick = [&store](const QString& code) {
        const std::optional<data::TContractRecord> c = store.GetFutuContract(toGbk(code));
        return c ? c->PriceTick : 0.0;
    };
    ports.usePriceLink = [this] { return ctx_.quotes.Settings().usePriceLink; };
    ports.askQuote = [this](const QString& code) {
        if (ctx_.askQuote) ctx_.askQuote(code);
    };
    ports.nowMs = [clock] { return std::int64_t(clock->elapsed()); };
    ports.userDir = ctx_.userDir;
    ports.stayOnTop = [this] { return ctx_.main.StayOnTop(); };

    // The chain is created without a parent. The dock holds it later, and the destructor deletes
    // it.
    chain_ = new options::ui::TfrmTQuote(std::move(ports));
    ApplyFlash();
    placeIntoOptionPage();

    std::weak_ptr<bool> alive = alive_;
    ctx_.grids.AddEventListener([this, alive](session::WindowEvent event, const QByteArray& data) {
        if (alive.expired() || event != session::WindowEvent::QuoteUpdated || !chain_) return;
        // Only QuoteUpdated events reach the chain; their data is read as Latin-1 and trimmed to a
        // code.
        logsys::guarded("TfrmTQuote", "UpdateTPriceGrid", [&] { chain_->OnQuote(QString::fromLatin1(data).trimmed()); });
    });
    ctx_.grids.AddGridListener([this, alive](session::Grid grid) {
        if (alive.expired() || grid != session::Grid::ContractBoards) return;
        logsys::guarded(kClass, "IsEndQueryBailInfo", [&] {
            // A contract-board answer rebuilds the series lists and shows the chain without
            // bringing its page to the front.
            BuildOptionSeriesLists();
            btnTPriceFormClick(false);
        });
    });
    for (const char* name : {"mniTPrice", "btnTPriceForm"}) {
        if (auto* a = ctx_.main.findChild<QAction*>(QLatin1String(name))) {
            a->setEnabled(true);
            a->setToolTip(GetTransInfo(QStringLiteral("期权链")));
            // The chain is the context, so these actions stop working once the chain is deleted.
            QObject::connect(a, &QAction::triggered, chain_.data(), [this, alive] {
                if (!alive.expired()) logsys::guarded(kClass, "btnTPriceFormClick", [&] { btnTPriceFormClick(true); });
            });
        }
    }
    // Opening the depth panel refreshes it from the board in front, which
    // lies under the docked chain: the chain's own row takes it back.
    if (QCheckBox* box = ctx_.quotes.ShowLevelPriceBox())
        QObject::connect(box, &QCheckBox::toggled, chain_.data(), [this, alive](bool on) {
            if (alive.expired() || !on) return;
            logsys::guarded(kClass, "chkShowLevelPriceClick", [&] { RepeatChainClick(); });
        });
    // The destructor clears this callback.
    ctx_.quotes.OnCodeSelected = [this, alive](const QString& code) {
        if (!alive.expired()) LocateChainCode(code);
    };
    // Built once from the contracts already stored; later contract-board answers rebuild it.
    BuildOptionSeriesLists();
}

// Works only for a docked, visible chain with a valid current row. It repeats the click on the
// last-price cell of whichever side, put or call, the board has current, and returns whether it
// clicked.
bool OptionChainWiring::RepeatChainClick() {
    if (!chain_ || !Docked() || !chain_->isVisible()) return false;
    const options::ChainBoard& board = chain_->board();
    if (!board.valid(board.currentRow())) return false;
    chain_->AdvGridTOptionClickCell(board.currentRow(), board.putSide() ? options::col::PLastPrice : options::col::CLastPrice);
    return true;
}

OptionChainWiring::~OptionChainWiring() {
    *alive_ = false;
    ctx_.quotes.OnCodeSelected = nullptr;  // taking the page out changes the page in front
    // The view is unparented before its page is removed, because deleting page_ would delete it
    // otherwise. It goes back to the same index under the translated "期权" caption, and the tab in
    // front is kept. The chain is deleted before page_, which would otherwise delete it through
    // the dock.
    logsys::guarded(kClass, "FormDestroy", [&] {
        // The option board goes back to its own page; the chain saves its look.
        quotes::ui::QuoteBoardsWidget* boards = ctx_.quotes.Boards();
        QTableView* view = boards ? boards->view(quotes::kBoardOption) : nullptr;
        if (boards && page_ && view) {
            const int current = boards->currentIndex();
            const int at = boards->indexOf(page_);
            view->setParent(nullptr);
            boards->removeTab(at);
            boards->insertTab(at, view, GetTransInfo(QStringLiteral("期权")));
            boards->setCurrentIndex(current);
        }
        delete chain_.data();
        delete page_.data();
    });
}

// Nothing happens without boards or when the option view is not a tab. The view becomes the new
// page's central widget, and the page takes the view's old index and caption. The dock can move
// and float but not close, and it docks only on the left.
void OptionChainWiring::placeIntoOptionPage() {
    quotes::ui::QuoteBoardsWidget* boards = ctx_.quotes.Boards();
    if (!boards) return;
    QTableView* view = boards->view(quotes::kBoardOption);
    const int at = boards->indexOf(view);
    if (at < 0) return;
    const int current = boards->currentIndex();
    const QString caption = boards->tabText(at);
    boards->removeTab(at);
    page_ = new QMainWindow;
    page_->setObjectName(QStringLiteral("tsFutuOption"));
    page_->setCentralWidget(view);
    dock_ = new QDockWidget(GetTransInfo(QStringLiteral("期权链")), page_);
    dock_->setObjectName(QStringLiteral("pnlOptionDock"));
    dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock_->setAllowedAreas(Qt::LeftDockWidgetArea);
    dock_->setWidget(chain_);
    page_->addDockWidget(Qt::LeftDockWidgetArea, dock_);
    QObject::connect(dock_.data(), &QDockWidget::topLevelChanged, dock_.data(), [this](bool floating) {
        if (floating && dock_) dock_->resize(kFloatingWidth, kFloatingHeight);
    });
    boards->insertTab(at, page_, caption);
    boards->setCurrentIndex(current);
    std::weak_ptr<bool> alive = alive_;
    // The first time the page comes to the front, the splitter is fitted once; pageSeen_ keeps
    // later switches from fitting it again.
    QObject::connect(boards, &QTabWidget::currentChanged, page_.data(), [this, alive](int) {
        if (alive.expired() || pageSeen_ || !page_ || ctx_.quotes.Boards()->currentWidget() != page_) return;
        pageSeen_ = true;
        logsys::guarded(kClass, "pcPriceChange", [&] { FitDockedChain(); });
    });
}

void OptionChainWiring::FitDockedChain() {
    QSplitter* split = ctx_.main.splMain;
    // Needs a docked, visible chain and a splitter with exactly two panes.
    if (!chain_ || !Docked() || !split || split->count() != 2 || !chain_->isVisible()) return;
    // The page may just have come to the front: measure it laid out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QTableView* grid = chain_->grid();
    // Example: with 20 rows wanted at 20 px each and a viewport 300 px high, 100 px are missing. A
    // lower pane of 250 px with a 200 px minimum gives only 50 px. A row height of 0 is counted as
    // 1.
    const int missing = kChainRowsWanted * std::max(1, grid->verticalHeader()->defaultSectionSize()) -
                        grid->viewport()->height();
    const QList<int> sizes = split->sizes();
    const int give = std::min(missing, sizes.value(1) - kMinLowerHeight);
    if (give <= 0) return;
    split->setSizes({sizes.value(0) + give, sizes.value(1) - give});
    // Lays the new sizes out right away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void OptionChainWiring::BuildOptionSeriesLists() {
    if (!chain_) return;
    options::OptionIndex index;
    // Rebuilt from every stored contract, replacing the chain's previous index.
    index.BuildFromTable(ctx_.store.Contracts());
    chain_->SetOptions(std::move(index));
}

// Always shows the dock. Only a user's click brings the page to the front and fits the splitter,
// and a floating dock is raised instead.
void OptionChainWiring::btnTPriceFormClick(bool userClicked) {
    if (!chain_ || !dock_) return;
    dock_->show();
    // The docked chain takes most of the option page.
    if (!dock_->isFloating() && page_)
        page_->resizeDocks({dock_.data()}, {std::max(400, page_->width() * 3 / 4)}, Qt::Horizontal);
    chain_->cbbCodeSeriesChange(false);
    quotes::ui::QuoteBoardsWidget* boards = ctx_.quotes.Boards();
    if (userClicked && !dock_->isFloating() && boards && page_) {
        boards->setCurrentWidget(page_);
        FitDockedChain();
    }
    if (dock_->isFloating()) dock_->raise();
}

void OptionChainWiring::ApplyFlash() {
    if (chain_) chain_->setFlash(ctx_.quotes.Settings().flash.on, ctx_.quotes.Settings().flash.durationMs);
}

bool OptionChainWiring::Docked() const { return dock_ && !dock_->isFloating(); }

void OptionChainWiring::SetFloating(bool floating) {
    if (!dock_) return;
    dock_->setFloating(floating);
    // Resized here as well as in the topLevelChanged handler, both to the same floating size.
    if (floating) dock_->resize(kFloatingWidth, kFloatingHeight);
}

// Returns false when the chain is hidden, or when it is docked and its page is not in front.
bool OptionChainWiring::LocateChainCode(const QString& code) {
    if (!chain_ || !chain_->isVisible()) return false;
    quotes::ui::QuoteBoardsWidget* boards = ctx_.quotes.Boards();
    if (Docked() && (!boards || boards->currentWidget() != page_)) return false;
    return chain_->LocateChainCode(code);
}

QString OptionChainWiring::takeBoardCode() const {
    quotes::QuotePage& page = ctx_.quotes.Page();
    const int b = page.frontBoard();
    // No front board and the arbitrage board both give an empty code.
    if (b < 0 || b == quotes::kBoardArbit) return QString();
    // The option board lies under the docked chain.
    if (b == quotes::kBoardOption && Docked()) return QString();
    const quotes::QuoteBoard& board = page.grid().board(b);
    const int row = board.currentRow();
    // A trimmed code from the board's current row, or empty when that row is not valid.
    return board.valid(row) ? board.text(row, quotes::tag::Code).trimmed() : QString();
}

}  // namespace pravex::app
