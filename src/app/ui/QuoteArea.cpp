/*
 * Builds and runs the quote area shown after login. QuoteArea owns a QuotePage fed by a
 * store-backed quote source and a market-data subscriber. It puts the board tabs and depth frame
 * into the main window's price panel in place of its placeholder, and routes quotes, double clicks
 * and popup-menu commands between the page, the widgets and the order ticket. Grid events reach
 * the port, whose quote hook refreshes the depth frame and the ticket; contract-board updates
 * rebuild the exchange boards. A shared alive flag guards callbacks that may outlive the object,
 * and a re-armed single-shot timer drives the market open/close sounds.
 */
#include "app/ui/QuoteArea.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QTableView>
#include <QTabWidget>
#include <QTime>
#include <QTimer>

#include "app/ui/OrderPanel.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/EntrustChoices.h"
#include "orders/EntrustTicket.h"
#include "orders/TradePreferences.h"
#include "orders/ui/EntrustInputPanel.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "quotes/SelfSelectEditor.h"
#include "quotes/SelfSelectList.h"
#include "quotes/ui/SelfPriceSelectDialog.h"
#include "quotes/ui/LevelPriceFrameWidget.h"
#include "quotes/ui/QtMarketSoundOut.h"
#include "quotes/ui/QuoteBoardsWidget.h"
#include "session/CMdMode.h"

namespace pravex::app {

namespace {
// Class name passed to logsys::guarded for every handler this file wraps, so their log lines carry
// the main window's name.
constexpr const char* kClass = "TfrmMain";
// Width of the depth frame while it is shown; ShowLevelPrice sets width 0 when it is closed.
constexpr int kDepthWidth = 175;
constexpr int kMinPriceHeight = 150;  // the main window's own minimum
// Delay before the next sound check after a check that found no event.
constexpr int kQuotationPeriodMs = 500;
}  // namespace

// Copies the flash, price-link, depth and sound fields of the preferences one to one; no value is
// checked or clamped here.
QuoteAreaSettings ReadQuoteAreaSettings(const orders::TradePreferences& prefs) {
    QuoteAreaSettings s;
    s.flash.on = prefs.UseHQFlash;
    s.flash.durationMs = prefs.FlashShowTime;
    s.flash.quotationNet = prefs.UseQuotationNet;
    s.usePriceLink = prefs.UsePriceLink;
    s.showLevelPrice = prefs.ShowLevelPrice;
    s.sound.on = prefs.Quotation.UseQuoSound;
    s.sound.openTimes = prefs.Quotation.Open;
    s.sound.closeTimes = prefs.Quotation.Close;
    s.sound.openSound = prefs.Quotation.OpenSound;
    s.sound.closeSound = prefs.Quotation.CloseSound;
    return s;
}

// The steps run in a fixed order: contract, then an emptied price, side and offset, price, volume,
// and last the maximum-volume query. The query runs only once code, direction, offset and price
// are all filled.
void ApplyQuoteFill(orders::TEntrustTicket& ticket, const QString& code, const quotes::FillResult& fill, bool fromDepth) {
    // Read before any change, so RefreshCodeInfo gets the hedge box as the user left it.
    const char hedge = ticket.panel().hedgeChecked ? '1' : '0';
    // The code box may hold "code|..." text; only the part before the first '|' is compared,
    // trimmed and ignoring case.
    const bool sameCode = QString::compare(ticket.panel().code.section(QLatin1Char('|'), 0, 0).trimmed(), code,
                                           Qt::CaseInsensitive) == 0;
    // Saved before the contract reload, so a fill without a volume can put the user's volume back.
    const QString keptVolume = ticket.panel().volume;
    // A board click always reloads the contract. A depth click reloads it only when the codes
    // differ. For example, ticket "rb2410" and depth "RB2410" count as the same, and nothing is
    // reloaded.
    if (!fromDepth || !sameCode) {
        // Loading the contract fills the trading codes and the quote fields.
        ticket.cbbEntrustCodeChange(code);
        ticket.RefreshCodeInfo(code, false, hedge);
    }
    if (fromDepth && fill.side == quotes::FillSide::None) return;  // last/open/settlement: only the contract
    // The price box is emptied before side and offset change, so those changes run with no price
    // in place; the fill's price is set after them.
    ticket.edtEntrustPriceChange(QString(), false);
    if (fill.side != quotes::FillSide::None) {
        ticket.cbbEntrustBSChange(fill.side == quotes::FillSide::Buy ? orders::kBuyItem : orders::kSellItem);
        // Any sided fill sets the offset to the open item, whatever it was before.
        ticket.cbbEntrustKPChange(orders::kOpenItem);
    }
    ticket.edtEntrustPriceChange(fill.price, false);
    // Other columns than bid and ask leave the volume as it was.
    ticket.edtEntrustAmountChange(fill.volume ? *fill.volume : keptVolume);
    const orders::EntrustPanel& p = ticket.panel();
    // Skipped when any of the four fields is empty. For example, a fill with an empty price never
    // queries the maximum volume.
    if (!p.code.trimmed().isEmpty() && !p.direction.isEmpty() && !p.offset.isEmpty() && !p.price.isEmpty())
        ticket.QueryMaxEntrustAmount();
    // Runs on every path past the early return above, including fills with no side.
    ticket.UpdateProductPriceState();
}

// Members are built in declaration order: page_ over source_ and subscriber_, port_ over page_, so
// ctx_ must be initialised first.
QuoteArea::QuoteArea(Context context)
    : ctx_(std::move(context)), source_(ctx_.store), subscriber_(ctx_.md),
      page_(source_, subscriber_, SystemClock::instance()), port_(page_), market_(ctx_.store) {
    // Price links come from DefaultAmount.csv in the user folder. The page sees them through this
    // lookup, either as an exact match or through the table's own find.
    links_.load(QDir(ctx_.userDir).filePath(QStringLiteral("DefaultAmount.csv")));
    page_.setLinkLookup([this](const QString& code, bool exact) -> std::optional<quotes::LinkLine> {
        const std::optional<orders::PriceLinkEntry> e = exact ? links_.findExact(code) : links_.find(code);
        if (!e) return std::nullopt;
        return quotes::LinkLine{e->buyVolume, e->sellVolume, e->offset};
    });

    // Preferences come from the live ticket when the order panel exists; otherwise they are loaded
    // from the user and program folders.
    orders::TEntrustTicket* t = ticket();
    const orders::TradePreferences prefs =
        t ? t->preferences() : orders::LoadTradeConfig({ctx_.userDir, ctx_.programDir}, ctx_.english);
    settings_ = ReadQuoteAreaSettings(prefs);
    page_.setUsePriceLink(settings_.usePriceLink);
    page_.grid().setEnglish(ctx_.english);
    // A label the pack does not translate takes its short Chinese form.
    page_.depth().setTranslate([](const QString& text, const QString& fallback) {
        // GetTransInfo returning its input unchanged is taken as "not translated".
        const QString t = GetTransInfo(text);
        return t == text ? fallback : t;
    });

    // The widgets must exist before their layouts load and before any signal below connects to
    // boards_.
    placeWidgets();
    boards_->loadLayouts(ctx_.userDir, ctx_.english);
    // Each lambda below holds a weak copy of alive_. The destructor resets it, so late signals or
    // grid callbacks do nothing once this object is gone.
    std::weak_ptr<bool> alive = alive_;
    if (orders::TEntrustTicket* t = ticket())
        QObject::connect(t, &orders::TEntrustTicket::codeChosen, boards_.data(), [this, alive](const QString& code) {
            if (!alive.expired()) logsys::guarded(kClass, "SelectQuoteCode", [&] { SelectQuoteCode(code); });
        });
    // Connected after the boards' own handler, which has made the page the front one.
    QObject::connect(boards_.data(), &QTabWidget::currentChanged, boards_.data(), [this, alive](int page) {
        if (!alive.expired()) logsys::guarded(kClass, "pgcPriceChange", [&] { pgcPriceChange(page); });
    });

    // Quotes reach the boards, the depth frame and the ticket's follow price.
    port_.setQuoteHook([this](const QString& code) { onQuote(code); });
    // Every window event from the grids goes to the port, which updates the page and calls the
    // quote hook above.
    ctx_.grids.AddEventListener([this, alive](session::WindowEvent event, const QByteArray& data) {
        if (alive.expired()) return;
        port_.Notify(event, data);
    });
    // Only ContractBoards updates rebuild the exchange boards; other grids are ignored.
    ctx_.grids.AddGridListener([this, alive](session::Grid grid) {
        if (alive.expired() || grid != session::Grid::ContractBoards) return;
        FillExchangeBoards();
    });

    // The lists of the account folder and whatever contracts the store holds already.
    page_.LoadSelfSelectList(ctx_.userDir, 1);
    page_.grid().LoadListBoard(quotes::kBoardOption,
                               quotes::ParseList(quotes::ReadListFile(
                                   quotes::ListFilePath(ctx_.userDir, quotes::ListMode::Option))));
    page_.LoadSelfSelectList(ctx_.userDir, 0);
    boards_->reloadBoard(quotes::kBoardArbit);
    boards_->reloadBoard(quotes::kBoardOption);
    boards_->reloadBoard(quotes::kBoardSelect);
    // Also subscribes the rows now visible on the front board.
    FillExchangeBoards();

    soundOut_ = std::make_unique<quotes::ui::QtMarketSoundOut>();
    // The clock callback names the exchange "F<n>" for the context's clock; with no clock it uses
    // the local time of day in ms.
    sound_ = std::make_unique<quotes::MarketSound>(*soundOut_, SystemClock::instance(), [this](int exchange) {
        // The exchanges' own clocks, as the counter reported them at login.
        if (ctx_.exchangeMillisOfDay) return ctx_.exchangeMillisOfDay(QStringLiteral("F%1").arg(exchange));
        return QTime::currentTime().msecsSinceStartOfDay();
    });
    sound_->setSettings(settings_.sound);
    // Parented to boards_, so the timer is deleted with the widgets. It is single shot and
    // re-armed by each tmrQuotationTimer run.
    tmrQuotation_ = new QTimer(boards_.data());
    tmrQuotation_->setSingleShot(true);
    QObject::connect(tmrQuotation_.data(), &QTimer::timeout, boards_.data(), [this, alive] {
        if (!alive.expired()) logsys::guarded(kClass, "tmrQuotationTimer", [&] { tmrQuotationTimer(); });
    });
    // The timer starts only with sound on; ApplyPreferences starts or stops it later.
    if (settings_.sound.on) tmrQuotation_->start(kQuotationPeriodMs);
}

// Marks the object dead first, so callbacks fired during teardown are ignored.
QuoteArea::~QuoteArea() {
    *alive_ = false;
    alive_.reset();
    // Layouts are saved only if the boards widget still exists; the QPointer is null once Qt has
    // deleted it.
    if (boards_) logsys::guarded(kClass, "SaveGridStyle", [&] { boards_->saveLayouts(ctx_.userDir); });
    logsys::guarded(kClass, "~QuoteArea", [&] { restorePlaceholder(); });
}

// Null when no order-panel getter was given or it returns null.
orders::TEntrustTicket* QuoteArea::ticket() const {
    OrderPanel* o = ctx_.orders ? ctx_.orders() : nullptr;
    return o ? &o->Ticket() : nullptr;
}

void QuoteArea::focusPanel(const QString& boxName) const {
    OrderPanel* o = ctx_.orders ? ctx_.orders() : nullptr;
    orders::ui::TEntrustInputPanel* p = o ? o->Panel() : nullptr;
    // The box is found by object name among the input panel's children; nothing happens if any
    // link in the chain is missing.
    if (QWidget* box = p ? p->findChild<QWidget*>(boxName) : nullptr) box->setFocus();
}

// The placeholder leaves the layout, hidden and renamed, and boards_ takes the name "pcPrice" and
// the main window's pcPrice pointer. Code using main.pcPrice then reaches the live boards;
// restorePlaceholder undoes each step.
void QuoteArea::placeWidgets() {
    TfrmMain& main = ctx_.main;
    pnlPrice_ = main.pnlPrice;
    QLayout* layout = main.pnlPrice->layout();
    placeholder_ = main.pcPrice;
    if (placeholder_) {
        layout->removeWidget(placeholder_);
        placeholder_->hide();
        placeholder_->setObjectName(QStringLiteral("pcPricePlaceholder"));
    }
    row_ = new QWidget(main.pnlPrice);
    row_->setObjectName(QStringLiteral("pnlQuoteRow"));
    auto* rowLayout = new QHBoxLayout(row_);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    boards_ = new quotes::ui::QuoteBoardsWidget(page_, row_);
    boards_->setObjectName(QStringLiteral("pcPrice"));
    boards_->setTabPosition(QTabWidget::South);
    depth_ = new quotes::ui::LevelPriceFrameWidget(page_.depth(), row_);
    // Stretch 1 gives the boards all spare width; the depth frame keeps its fixed width.
    rowLayout->addWidget(boards_, 1);
    rowLayout->addWidget(depth_);
    layout->addWidget(row_);
    main.pcPrice = boards_;

    chkShowLevelPrice_ = new QCheckBox(GetTransInfo(QStringLiteral("行情盘口")), boards_);
    chkShowLevelPrice_->setObjectName(QStringLiteral("chkShowLevelPrice"));
    boards_->setCornerWidget(chkShowLevelPrice_, Qt::BottomRightCorner);
    QObject::connect(chkShowLevelPrice_.data(), &QCheckBox::toggled, boards_.data(), [this](bool on) {
        logsys::guarded(kClass, "chkShowLevelPriceClick", [&] { ShowLevelPrice(on); });
    });

    // Flash and handlers are set before the first ShowLevelPrice, which may click the front board.
    boards_->setFlash(settings_.flash);
    boards_->setDoubleClickHandler([this](const QString& code, const quotes::FillResult& fill) {
        logsys::guarded(kClass, "AdvGridPrice_SelectDblClickCell", [&] { onBoardDoubleClick(code, fill); });
    });
    // A click on a board row refreshes the depth frame.
    QObject::connect(boards_.data(), &quotes::ui::QuoteBoardsWidget::quoteClicked, depth_.data(),
                     [this](const QString&) { depth_->refresh(); });
    depth_->setDoubleClickHandler([this](int row) {
        logsys::guarded(kClass, "LevelPriceDblClick", [&] { onDepthDoubleClick(row); });
    });
    // toggled fires only on a change. With the setting off, only the explicit call below closes
    // the frame; with it on, ShowLevelPrice runs twice.
    chkShowLevelPrice_->setChecked(settings_.showLevelPrice);
    ShowLevelPrice(settings_.showLevelPrice);
    buildMenu();
}

void QuoteArea::OfferCombinationBoard(bool on) {
    // indexOf gives -1 when the view is not a tab, and then no tab changes.
    const int page = boards_->indexOf(boards_->view(quotes::kBoardArbit));
    if (page >= 0) boards_->setTabVisible(page, on);
    // Its list editor on the main menu goes with the page.
    if (auto* item = ctx_.main.findChild<QAction*>(QStringLiteral("mniNSelfArbiPriceSelect"))) item->setVisible(on);
}

bool QuoteArea::ShowPage(int page) {
    // Hidden tabs are refused, so a hidden combination board cannot be brought to the front here.
    if (page < 0 || page >= boards_->count() || !boards_->isTabVisible(page)) return false;
    boards_->setCurrentIndex(page);
    return true;
}

// Actions get object names, so PriceConfigMenu can show or hide them by name; each one runs inside
// logsys::guarded.
void QuoteArea::buildMenu() {
    pmPriceConfig_ = new QMenu(boards_);
    pmPriceConfig_->setObjectName(QStringLiteral("pmPriceConfig"));
    const auto add = [this](const char* name, const char* text, std::function<void()> run) {
        QAction* a = pmPriceConfig_->addAction(GetTransInfo(QString::fromUtf8(text)));
        a->setObjectName(QLatin1String(name));
        QObject::connect(a, &QAction::triggered, pmPriceConfig_.data(),
                         [name, run = std::move(run)] { logsys::guarded(kClass, name, run); });
    };
    add("NPriceConfig", "行情设置", [this] {
        const int b = page_.frontBoard();
        // The front board picks the editor mode: the arbitrage board gives 1, the option board 6,
        // and any other board 0.
        OpenSelfSelectDialog(b == quotes::kBoardArbit ? 1 : b == quotes::kBoardOption ? 6 : 0);
    });
    add("NAddToSelect", "加入自选", [this] { NAddToSelectClick(); });
    add("mniSelectHoldCode", "持仓入自选", [this] { mniSelectHoldCodeClick(); });
    add("mniNDeleteCode", "删除自选", [this] { mniNDeleteCodeClick(); });
    add("mniAskQuote", "询价", [this] {
        if (AskQuote) AskQuote(FrontBoardCode());
    });
    // The main window's "总在最前", ticked as the main window is.
    QAction* onTop = pmPriceConfig_->addAction(GetTransInfo(QStringLiteral("总在最前")));
    onTop->setObjectName(QStringLiteral("mniStayOnTop"));
    onTop->setCheckable(true);
    // The tick is copied once, when the menu is built.
    onTop->setChecked(ctx_.main.StayOnTop());
    QObject::connect(onTop, &QAction::triggered, pmPriceConfig_.data(), [this](bool on) {
        logsys::guarded(kClass, "mniStayOnTopClick", [&] { ctx_.main.SetStayOnTop(on); });
    });
    // The main menu's list editors: "自选普通行情" and "自选组合行情".
    struct ListEditorItem {
        const char* name;
        const char* method;
        int mode;
    };
    // Items are looked up on the main window. Missing ones are skipped; found ones are enabled and
    // open the editor in their mode.
    for (const ListEditorItem& e : {ListEditorItem{"NSelfPriceSelect", "NSelfPriceSelectClick", 0},
                                    ListEditorItem{"mniNSelfArbiPriceSelect", "mniNSelfArbiPriceSelectClick", 1}}) {
        QAction* item = ctx_.main.findChild<QAction*>(QLatin1String(e.name));
        if (!item) continue;
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, pmPriceConfig_.data(),
                         [this, e] { logsys::guarded(kClass, e.method, [&] { OpenSelfSelectDialog(e.mode); }); });
    }
    // Every board view gets the same popup menu, made visible per board by PriceConfigMenu.
    for (int b = 0; b < quotes::kBoardCount; ++b) {
        QTableView* view = boards_->view(b);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(view, &QWidget::customContextMenuRequested, pmPriceConfig_.data(), [this, b, view](const QPoint& at) {
            logsys::guarded(kClass, "AdvGridPrice_SelectRightClickCell", [&] {
                // A right click does what a click does, then offers the menu.
                const QModelIndex i = view->indexAt(at);
                if (i.isValid()) {
                    view->setCurrentIndex(i);
                    // Page rows are one-based, so view row 0 is page row 1.
                    page_.Click(b, i.row() + 1);
                    depth_->refresh();
                }
                // The menu opens even when the click misses every row.
                PriceConfigMenu(b)->popup(view->viewport()->mapToGlobal(at));
            });
        });
    }
}

// For example, on an exchange board only NAddToSelect of these four is shown; on the self-selected
// board, all except NAddToSelect are shown. The ask-quote and stay-on-top items are never hidden
// here.
QMenu* QuoteArea::PriceConfigMenu(int board) {
    const bool self = board == quotes::kBoardSelect;
    const bool comb = board == quotes::kBoardArbit;
    const auto show = [this](const char* name, bool on) {
        if (QAction* a = pmPriceConfig_->findChild<QAction*>(QLatin1String(name))) a->setVisible(on);
    };
    show("NPriceConfig", self || comb || board == quotes::kBoardOption);
    show("NAddToSelect", !self);
    show("mniSelectHoldCode", self);
    show("mniNDeleteCode", self);
    return pmPriceConfig_;
}

// Mode 6 reloads the option list file and resubscribes the visible quotes. Other modes reload the
// self-select list: mode 1 into the arbitrage board, any other mode into the self-selected board.
void QuoteArea::reloadList(int mode) {
    if (mode == 6) {
        page_.grid().LoadListBoard(quotes::kBoardOption,
                                   quotes::ParseList(quotes::ReadListFile(
                                       quotes::ListFilePath(ctx_.userDir, quotes::ListMode::Option))));
        boards_->reloadBoard(quotes::kBoardOption);
        page_.SubscribeVisibleQuotes();
        return;
    }
    page_.LoadSelfSelectList(ctx_.userDir, mode);
    boards_->reloadBoard(mode == 1 ? quotes::kBoardArbit : quotes::kBoardSelect);
}

QString QuoteArea::FrontBoardCode() {
    const int b = page_.frontBoard();
    // An empty string is returned for no front board, or for a current row the board does not
    // hold.
    if (b < 0 || b >= quotes::kBoardCount) return {};
    const quotes::QuoteBoard& board = page_.grid().board(b);
    const int row = board.currentRow();
    return board.valid(row) ? board.text(row, quotes::tag::Code).trimmed() : QString();
}

bool QuoteArea::SelectQuoteCode(const QString& code) {
    const int b = page_.frontBoard();
    bool selected = false;
    // The arbitrage board never takes the selection. The view row is the page row minus one,
    // keeping the current column, or column 0 when there is none.
    if (b >= 0 && b != quotes::kBoardArbit && page_.grid().SelectBoardRow(b, code)) {
        QTableView* view = boards_->view(b);
        const int row = page_.grid().board(b).currentRow() - 1;
        view->setCurrentIndex(view->model()->index(row, std::max(0, view->currentIndex().column())));
        selected = true;
    }
    // Called whether or not a row was found.
    if (OnCodeSelected) OnCodeSelected(code);
    return selected;
}

void QuoteArea::ShowInDepth(const QString& code) {
    // Empty codes and the code already shown are skipped. The tick stays 0 when the store has no
    // contract record; the store is queried by the GBK form of the code.
    if (code.isEmpty() || page_.depth().code() == code) return;
    double tick = 0;
    if (const std::optional<data::TContractRecord> c = ctx_.store.GetFutuContract(toGbk(code))) tick = c->PriceTick;
    page_.depth().SetLevelCode(code, ctx_.store.GetMarketDataInfo(toGbk(code), false), page_.depthOpen(), tick);
    if (depth_) depth_->refresh();
}

void QuoteArea::pgcPriceChange(int page) {
    // Pages outside 1..7 are ignored. The code selected is the current row of the self-selected
    // board, not of the new page.
    if (page < 1 || page > 7) return;
    const quotes::QuoteBoard& self = page_.grid().board(quotes::kBoardSelect);
    const int row = self.currentRow();
    if (self.valid(row)) SelectQuoteCode(self.text(row, quotes::tag::Code).trimmed());
}

bool QuoteArea::NAddToSelectClick() {
    const int b = page_.frontBoard();
    // Boards below kBoardF1 and the arbitrage board are refused. The Normal list file is read,
    // edited and written, then list mode 0 is reloaded; a false step stops the chain.
    if (b < quotes::kBoardF1 || b == quotes::kBoardArbit) return false;
    const quotes::QuoteBoard& board = page_.grid().board(b);
    const int row = board.currentRow();
    if (!board.valid(row)) return false;
    const QString path = quotes::ListFilePath(ctx_.userDir, quotes::ListMode::Normal);
    QStringList lines = quotes::ReadListFile(path);
    if (!quotes::AddToSelect(lines, board.text(row, quotes::tag::Code).trimmed(),
                             board.text(row, quotes::tag::CodeName).trimmed()))
        return false;
    if (!quotes::WriteListFile(path, lines)) return false;
    reloadList(0);
    return true;
}

bool QuoteArea::mniNDeleteCodeClick() {
    // Always works on the self-selected board, whichever board is in front.
    const quotes::QuoteBoard& board = page_.grid().board(quotes::kBoardSelect);
    const int row = board.currentRow();
    if (!board.valid(row)) return false;
    const QString path = quotes::ListFilePath(ctx_.userDir, quotes::ListMode::Normal);
    QStringList lines = quotes::ReadListFile(path);
    if (!quotes::DeleteFromSelect(lines, board.text(row, quotes::tag::Code).trimmed())) return false;
    if (!quotes::WriteListFile(path, lines)) return false;
    reloadList(0);
    return true;
}

int QuoteArea::mniSelectHoldCodeClick() {
    std::vector<quotes::HoldCode> holds;
    // Each position adds its code, and the contract name or an empty name when the source has no
    // such contract.
    for (const data::THoldRecord& h : ctx_.store.GetHoldList()) {
        const QString code = getField(h.ContractCode);
        const std::optional<data::TContractRecord> c = source_.Contract(code);
        holds.push_back({code, c ? getField(c->ContractName) : QString()});
    }
    const QString path = quotes::ListFilePath(ctx_.userDir, quotes::ListMode::Normal);
    QStringList lines = quotes::ReadListFile(path);
    const int added = quotes::AddHoldsToSelect(lines, holds);
    // The file is written and reloaded only when something was added; the count is returned even
    // if writing fails.
    if (added > 0 && quotes::WriteListFile(path, lines)) reloadList(0);
    return added;
}

bool QuoteArea::OpenSelfSelectDialog(int mode) {
    // Mode 1 maps to Combination, 6 to Option, and any other value to Normal; the reload after OK
    // uses the same mapping.
    const quotes::ListMode m = mode == 1 ? quotes::ListMode::Combination
                               : mode == 6 ? quotes::ListMode::Option
                                           : quotes::ListMode::Normal;
    const QString userDir = ctx_.userDir;
    // The editor's callback reads the first field of each line of F<n>AC.dat in the user folder.
    quotes::SelfSelectEditor editor(m, source_.Contracts(), [userDir](int n) {
        QStringList codes;
        for (const QString& line : quotes::ReadListFile(QDir(userDir).filePath(QStringLiteral("F%1AC.dat").arg(n))))
            codes << quotes::FirstField(line);
        return codes;
    });
    editor.setWorking(quotes::ReadListFile(quotes::ListFilePath(userDir, m)));
    quotes::ui::SelfPriceSelectDialog dialog(editor, userDir, &ctx_.main);
    // Runs before exec, so a test can drive the modal dialog.
    if (OnSelfSelectDialog) OnSelfSelectDialog(dialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    reloadList(mode == 1 ? 1 : mode == 6 ? 6 : 0);
    return true;
}

void QuoteArea::restorePlaceholder() {
    // When the main window is being destroyed its panel is gone already, and
    // the boards with it.
    if (!pnlPrice_) return;
    TfrmMain& main = ctx_.main;
    // The pointer reverts only if it still points at these boards.
    if (main.pcPrice == boards_.data()) main.pcPrice = placeholder_.data();
    pnlPrice_->setMinimumHeight(kMinPriceHeight);
    // The widgets read the page, which goes with this object.
    delete row_.data();
    if (placeholder_) {
        placeholder_->setObjectName(QStringLiteral("pcPrice"));
        pnlPrice_->layout()->addWidget(placeholder_);
        placeholder_->show();
    }
}

void QuoteArea::ShowLevelPrice(bool on) {
    // The page's flag is set first; onQuote and ShowInDepth read it.
    page_.setDepthOpen(on);
    depth_->setFixedWidth(on ? kDepthWidth : 0);
    depth_->setVisible(on);
    // The open frame keeps the quote panel tall enough for its last row, "昨结".
    if (pnlPrice_)
        pnlPrice_->setMinimumHeight(on ? std::max(kMinPriceHeight, quotes::ui::LevelPriceFrameWidget::kMinFullHeight)
                                       : kMinPriceHeight);
    if (!on) return;
    // Repeat the click on the current row of the board in front, which refreshes the frame.
    const int b = page_.frontBoard();
    if (b < 0) return;
    const int row = page_.grid().board(b).currentRow();
    // currentRow is already one-based, as page_.Click expects.
    if (page_.grid().board(b).valid(row)) page_.Click(b, row);
    depth_->refresh();
}

void QuoteArea::FillExchangeBoards() {
    page_.grid().FillExchangeBoards();
    // Boards 1 to 6 are reloaded. Only the front board's visible rows are refreshed, and only the
    // visible quotes are subscribed.
    for (int n = 1; n <= 6; ++n) boards_->reloadBoard(n);
    const int front = page_.frontBoard();
    if (front >= 0) page_.grid().RefreshVisibleRows(front);
    page_.SubscribeVisibleQuotes();
}

void QuoteArea::onQuote(const QString& code) {
    // The depth frame refreshes only while open and showing this code. The ticket gets the quote
    // only when its code box, before '|', matches ignoring case and the market has facts for the
    // code.
    if (page_.depthOpen() && page_.depth().code() == code) depth_->refresh();
    orders::TEntrustTicket* t = ticket();
    if (!t) return;
    if (QString::compare(t->panel().code.section(QLatin1Char('|'), 0, 0).trimmed(), code, Qt::CaseInsensitive) != 0)
        return;
    if (const std::optional<orders::QuoteFacts> q = market_.quote(code)) t->QuoteArrived(code, *q);
}

void QuoteArea::onBoardDoubleClick(const QString& code, const quotes::FillResult& fill) {
    // Plug-ins get the click first; true leaves the order panel untouched.
    if (ctx_.pluginsFirst && ctx_.pluginsFirst(code, fill.side)) return;
    orders::TEntrustTicket* t = ticket();
    if (!t) return;
    // A trade tab past index 6 is reset to the first tab before the fill.
    if (ctx_.main.pcTrade && ctx_.main.pcTrade->currentIndex() > 6) ctx_.main.pcTrade->setCurrentIndex(0);
    ApplyQuoteFill(*t, code, fill, false);
    const orders::EntrustPanel& e = t->panel();
    // Focus goes to the account box when the contract has more than one trading code and the
    // exchange is not "F4"; otherwise it goes to the price box.
    const bool pickCode = e.tradingCodeItems.size() > 1 && e.exchange != QLatin1String("F4");
    focusPanel(pickCode ? QStringLiteral("cbbFutuAccount") : QStringLiteral("edtEntrustPrice"));
}

void QuoteArea::onDepthDoubleClick(int row) {
    const quotes::TLevelPriceFrame& depth = page_.depth();
    // Ignored with price links off or no code in the frame.
    if (!settings_.usePriceLink || depth.code().isEmpty()) return;
    // The threshold here is 4, unlike the 6 used for board clicks.
    if (ctx_.main.pcTrade && ctx_.main.pcTrade->currentIndex() > 4) ctx_.main.pcTrade->setCurrentIndex(0);
    // Only generic order entry takes a combination.
    const bool generic = ctx_.main.btnCommEntrust && ctx_.main.btnCommEntrust->isChecked();
    // A code holding '&' is a combination and needs the generic-entry button checked.
    if (depth.code().contains(QLatin1Char('&')) && !generic) {
        if (ctx_.main.ShowMessage)
            ctx_.main.ShowMessage(GetTransInfo(QStringLiteral("操作提示")), GetTransInfo(QStringLiteral("请先打开通用委托界面！")));
        return;
    }
    // Plug-ins get the level's generic-order text before the page works out the fill.
    if (ctx_.depthPluginsFirst && ctx_.depthPluginsFirst(depth.GenericOrderMessage(row))) return;
    // The page may give no fill for the row; then the ticket is left as it is.
    const std::optional<quotes::FillResult> fill = page_.DepthDoubleClick(row);
    orders::TEntrustTicket* t = ticket();
    if (!fill || !t) return;
    ApplyQuoteFill(*t, page_.depth().code(), *fill, true);
    focusPanel(QStringLiteral("edtEntrustPrice"));
}

void QuoteArea::ApplyPreferences(const orders::TradePreferences& prefs) {
    settings_ = ReadQuoteAreaSettings(prefs);
    page_.setUsePriceLink(settings_.usePriceLink);
    if (boards_) boards_->setFlash(settings_.flash);
    sound_->setSettings(settings_.sound);
    // The timer is started only if idle, so a pending longer wait is not cut short.
    if (!settings_.sound.on) tmrQuotation_->stop();
    else if (!tmrQuotation_->isActive()) tmrQuotation_->start(kQuotationPeriodMs);
}

void QuoteArea::tmrQuotationTimer() {
    // A check with an event asks for its own delay, nextCheckMs; with sound off, no next check is
    // scheduled.
    const quotes::MarketCheck c = sound_->Tick();
    // Within a minute after a hit the check pauses; the timer never waits on the sound.
    if (settings_.sound.on) tmrQuotation_->start(c.event == quotes::MarketEvent::None ? kQuotationPeriodMs : c.nextCheckMs);
}

}  // namespace pravex::app
