/*
 * Shows the option chain of one series: a bar of combos (exchange, product, option kind, series)
 * that refill each other in a cascade, a grid over a ChainBoard through ChainTableModel with a
 * two-row header, and a side panel with the details of the underlying and of the selected option.
 * Every outside need, such as quotes, the clock, subscriptions, links and the user directory, goes
 * through the Ports callbacks, each checked for being set before use. OnQuote updates only the
 * underlying detail, the band and the row that changed. Scrolling and resizing restart a
 * single-shot timer, so the visible rows are subscribed once the view rests. The look is loaded
 * from the user directory when created, and column widths are saved back when destroyed and before
 * the style dialog opens.
 */
#include "options/ui/TfrmTQuote.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <tuple>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "options/ChainDetail.h"
#include "options/ui/ChainHeaderView.h"
#include "options/ui/ChainTableModel.h"
#include "options/ui/TfrmTStyleConfig.h"
#include "quotes/ui/QuoteColorsUi.h"
#include "quotes/ui/ResizeReportingView.h"

namespace pravex::options::ui {

namespace {
constexpr const char* kClass = "TfrmTQuote";
// Rest time after the last scroll or resize; each new event restarts the single-shot timer, so
// only the final position is subscribed.
constexpr int kSubscribeRestMs = 150;
// The detail grids split this width minus 24 pixels into four columns: (240 - 24) / 4 = 54 pixels
// each.
constexpr int kDetailWidth = 240;
constexpr int kDetailColor = 2039583;  // dark grey
// The order matters: cbb1Change turns index e into the product key "F" followed by e, so index 2
// asks for "F2", while index 0 asks for every product.
const char* const kExchanges[] = {"全部", "郑州", "大连", "上海", "中金", "能源", "广州"};

QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// A read-only four-column grid with a fixed height of 20 pixels per row plus 4, so 8 rows take 164
// pixels and need no scroll bar.
QTableWidget* detailGrid(QWidget* parent, const char* name, int rows) {
    auto* g = new QTableWidget(rows, 4, parent);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setShowGrid(false);
    g->setFixedHeight(rows * 20 + 4);
    for (int c = 0; c < 4; ++c) g->setColumnWidth(c, (kDetailWidth - 24) / 4);
    g->setStyleSheet(QStringLiteral("QTableWidget { background: %1; color: yellow; border: none; }")
                         .arg(WinQColor(kDetailColor).name()));
    return g;
}

template <std::size_t N>
void labelCells(QTableWidget* g, const std::array<DetailCell, N>& cells) {
    // Labels go one column to the left of the DetailCell column, so each value sits to the right
    // of its label.
    for (const DetailCell& d : cells) g->setItem(d.row, d.column - 1, new QTableWidgetItem(tr2(d.label)));
}

template <std::size_t N, std::size_t M>
void fillCells(QTableWidget* g, const std::array<DetailCell, N>& cells, const std::array<QString, M>& texts,
               const std::function<quotes::FontColor(int)>& color) {
    // Each cell needs exactly one text, and the counts are checked at compile time.
    static_assert(N == M);
    for (std::size_t i = 0; i < N; ++i) {
        auto* item = new QTableWidgetItem(texts[i]);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // With no colour function, or for Styled, the text is yellow like the panel.
        const quotes::FontColor f = color ? color(int(i)) : quotes::FontColor::Styled;
        item->setForeground(f == quotes::FontColor::Styled ? QColor(Qt::yellow)
                                                           : quotes::ui::FontColorValue(f).value<QColor>());
        g->setItem(cells[i].row, cells[i].column, item);
    }
}
}  // namespace

TfrmTQuote::TfrmTQuote(Ports ports, QWidget* parent) : QWidget(parent), ports_(std::move(ports)) {
    setObjectName(QStringLiteral("frmTQuote"));
    setWindowTitle(tr2("期权链"));
    buildWidgets();
    subscribeTimer_.setSingleShot(true);
    subscribeTimer_.setInterval(kSubscribeRestMs);
    connect(&subscribeTimer_, &QTimer::timeout, this, [this] {
        logsys::guarded(kClass, "AdvGridTOptionTopLeftChanged", [&] { SubscribeVisibleRows(); });
    });
    // While flashing, the viewport is repainted on every tick, so cells whose flash time has run
    // out are drawn again in their normal colours.
    connect(&flashTimer_, &QTimer::timeout, this, [this] { grid_->viewport()->update(); });
    // The look is loaded after buildWidgets because it styles model_, header_ and grid_; the
    // series combo is still empty, so the call below clears the board and both details.
    LoadChainStyle();
    cbbCodeSeriesChange(false);
}

TfrmTQuote::~TfrmTQuote() {
    logsys::guarded(kClass, "FormDestroy", [&] {
        // Without a user directory nothing is saved.
        if (ports_.userDir.isEmpty()) return;
        for (int c = 0; c < col::Count; ++c)
            if (!grid_->isColumnHidden(c)) style_.widths[std::size_t(c)] = grid_->columnWidth(c);
        SaveChainStyle(ChainStylePath(ports_.userDir), style_);
    });
}

void TfrmTQuote::buildWidgets() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlCodeSeries"));
    top->setFixedHeight(25);
    auto* bar = new QHBoxLayout(top);
    bar->setContentsMargins(4, 0, 4, 0);
    // Adds a translated label and a combo sized to its contents, then returns the combo.
    const auto box = [&](const char* label, const char* name) {
        bar->addWidget(new QLabel(tr2(label), top));
        auto* b = new QComboBox(top);
        b->setObjectName(QLatin1String(name));
        b->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        bar->addWidget(b);
        return b;
    };
    cbb1_ = box("交易所：", "cbb1");
    for (const char* e : kExchanges) cbb1_->addItem(tr2(e));
    cbb2_ = box("品种：", "cbb2");
    cbbSerialOptions_ = box("期权类型：", "cbbSerialOptions");
    cbbCodeSeries_ = box("合约系列：", "cbbCodeSeries");
    btnFastFlat_ = new QPushButton(tr2("定位平值期权"), top);
    btnFastFlat_->setObjectName(QStringLiteral("btnFastFlat"));
    bar->addWidget(btnFastFlat_);
    bar->addStretch(1);
    outer->addWidget(top);
    // Wraps a handler so it runs under logsys::guarded with the class and method name; the name is
    // kept as a pointer, and string literals outlive the connection.
    const auto guard = [this](const char* method, std::function<void()> run) {
        return [method, run = std::move(run)] { logsys::guarded(kClass, method, run); };
    };
    // The combos react to activated, which Qt emits only for user choices; when cascading, the
    // change methods call each other directly.
    connect(cbb1_, &QComboBox::activated, this, guard("cbb1Change", [this] { cbb1Change(); }));
    connect(cbb2_, &QComboBox::activated, this, guard("cbb2Change", [this] { cbb2Change(); }));
    connect(cbbSerialOptions_, &QComboBox::activated, this,
            guard("cbbSerialOptionsChange", [this] { cbbSerialOptionsChange(); }));
    // A series the user chose passes true, so the contract on the board does not override it.
    connect(cbbCodeSeries_, &QComboBox::activated, this,
            guard("cbbCodeSeriesChange", [this] { cbbCodeSeriesChange(true); }));
    connect(btnFastFlat_, &QPushButton::clicked, this, guard("btnFastFlatClick", [this] { btnFastFlatClick(); }));

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    outer->addLayout(body, 1);
    auto* view = new quotes::ui::ResizeReportingView(this);
    grid_ = view;
    grid_->setObjectName(QStringLiteral("AdvGridTOption"));
    // The model reads board_ directly and is parented to the grid.
    model_ = new ChainTableModel(board_, grid_);
    header_ = new ChainHeaderView(grid_);
    header_->setChainModel(model_);
    grid_->setHorizontalHeader(header_);
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Qt selection is off; the board's colours mark the current row, and rowChanged repaints it.
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    grid_->setTextElideMode(Qt::ElideNone);
    QPalette pal = grid_->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Window, Qt::black);
    grid_->setPalette(pal);
    grid_->setStyleSheet(QStringLiteral("QTableView { gridline-color: maroon; }"));
    // Columns from CPreSquarePrice on are hidden, and only the columns before it take widths from
    // the style.
    for (int c = col::CPreSquarePrice; c < col::Count; ++c) grid_->hideColumn(c);
    body->addWidget(grid_, 1);
    // Resizing and scrolling only restart the timer.
    view->onResize = [this] { scheduleSubscription(); };
    connect(grid_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleSubscription(); });
    connect(grid_, &QTableView::clicked, this, [this](const QModelIndex& i) {
        logsys::guarded(kClass, "AdvGridTOptionClickCell", [&] { AdvGridTOptionClickCell(i.row(), i.column()); });
    });
    connect(grid_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        logsys::guarded(kClass, "AdvGridTOptionDblClickCell", [&] { AdvGridTOptionDblClickCell(i.row(), i.column()); });
    });
    // A double click on a header section fits that column to its contents.
    connect(header_, &QHeaderView::sectionDoubleClicked, this, [this](int c) { grid_->resizeColumnToContents(c); });

    pmTStyle_ = new QMenu(this);
    pmTStyle_->setObjectName(QStringLiteral("pmTStyle"));
    QAction* ask = pmTStyle_->addAction(tr2("询价"));
    ask->setObjectName(QStringLiteral("mniAskQuote"));
    connect(ask, &QAction::triggered, this, guard("mniAskQuoteClick", [this] { mniAskQuoteClick(); }));
    QAction* look = pmTStyle_->addAction(tr2("外观自定义"));
    look->setObjectName(QStringLiteral("mniStyleConfig"));
    connect(look, &QAction::triggered, this, guard("mniStyleConfigClick", [this] { mniStyleConfigClick(); }));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is in viewport coordinates, so it is mapped from the viewport to place the menu
    // at the click.
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmTStyle_->popup(grid_->viewport()->mapToGlobal(at));
    });

    // A low window keeps its chain rows and scrolls the panel instead.
    auto* scroller = new QScrollArea(this);
    scroller->setFixedWidth(kDetailWidth);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel is resized to the scroller's width, and a vertical scroll bar appears only when
    // the window is lower than both grids.
    scroller->setWidgetResizable(true);
    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("pnlCodeDetail"));
    detail->setAutoFillBackground(true);
    QPalette dp = detail->palette();
    dp.setColor(QPalette::Window, WinQColor(kDetailColor));
    dp.setColor(QPalette::WindowText, Qt::yellow);
    detail->setPalette(dp);
    auto* side = new QVBoxLayout(detail);
    side->setContentsMargins(4, 4, 4, 4);
    // A caption with its code label, then the grid of values.
    const auto section = [&](const char* caption, const char* labelName, const char* gridName, int rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(tr2(caption), detail));
        auto* label = new QLabel(detail);
        label->setObjectName(QLatin1String(labelName));
        line->addWidget(label, 1);
        side->addLayout(line);
        QTableWidget* g = detailGrid(detail, gridName, rows);
        side->addWidget(g);
        return std::pair{label, g};
    };
    // The underlying grid has 4 rows and the option grid 8; these counts must cover every row used
    // in kUnderlyingCells and kOptionCells.
    std::tie(lblSubjectMatter_, underlyingGrid_) = section("标的物合约：", "lbl_SubjectMatter", "AdvGrid_TCodeDetailMes", 4);
    labelCells(underlyingGrid_, kUnderlyingCells);
    std::tie(lblCode_, optionGrid_) = section(" 合约：", "lblCode", "AdvGrid_TCodeDetail", 8);
    labelCells(optionGrid_, kOptionCells);
    side->addStretch(1);
    scroller->setWidget(detail);
    scroller->setPalette(dp);
    body->addWidget(scroller);
}

void TfrmTQuote::LoadChainStyle() {
    // Without a user directory the built-in design is used; otherwise the file is read, with the
    // same argument as the design.
    style_ = ports_.userDir.isEmpty() ? ChainStyle::Design(0x808080)
                                      : options::LoadChainStyle(ChainStylePath(ports_.userDir), 0x808080);
    model_->setStyle(style_);
    header_->setColors(WinQColor(style_.headerBackground), WinQColor(style_.headerFont.color));
    grid_->setFont(ChainQFont(style_.font));
    header_->setFont(ChainQFont(style_.headerFont));
    // The header is fixed at two rows high, which matches ChainHeaderView's two-row painting.
    header_->setFixedHeight(2 * style_.fixedRowHeight());
    grid_->verticalHeader()->setDefaultSectionSize(style_.rowHeight());
    // Only the columns before CPreSquarePrice take widths from the style.
    for (int c = 0; c < col::CPreSquarePrice; ++c) grid_->setColumnWidth(c, style_.widths[std::size_t(c)]);
    grid_->viewport()->update();
}

void TfrmTQuote::SetOptions(OptionIndex index) {
    index_ = std::move(index);
    // New contracts force a rebuild even if the same series stays selected, because
    // cbbCodeSeriesChange otherwise returns early for an unchanged series.
    forceRebuild_ = true;
    cbb1Change();
}

QString TfrmTQuote::product() const {
    const QString p = cbb2_->currentText().trimmed();
    // The "全部" entry maps to an empty product.
    return p == tr2("全部") ? QString() : p;
}

OptionKind TfrmTQuote::kind() const {
    // Index 1 is "系列期权" as filled in cbb2Change; anything else, including -1 for an empty combo,
    // counts as regular.
    return cbbSerialOptions_->currentIndex() == 1 ? OptionKind::Serial : OptionKind::Regular;
}

void TfrmTQuote::cbb1Change() {
    const int e = cbb1_->currentIndex();
    cbb2_->clear();
    // Only index 0, or -1 with nothing chosen, gets a leading "全部" product entry and an empty
    // exchange key.
    if (e <= 0) cbb2_->addItem(tr2("全部"));
    cbb2_->addItems(index_.ProductsOf(e <= 0 ? QString() : QStringLiteral("F%1").arg(e)));
    cbb2_->setCurrentIndex(0);
    cbb2Change();
}

void TfrmTQuote::cbb2Change() {
    cbbSerialOptions_->clear();
    // The kind combo is refilled every time, so any product change resets the kind to regular.
    cbbSerialOptions_->addItems({tr2("常规期权"), tr2("系列期权")});
    cbbSerialOptions_->setCurrentIndex(0);
    cbbSerialOptionsChange();
}

void TfrmTQuote::cbbSerialOptionsChange() {
    cbbCodeSeries_->clear();
    cbbCodeSeries_->addItems(index_.SeriesOf(product(), kind()));
    // A change of kind forces a rebuild even if the first series keeps its name, because the early
    // return in cbbCodeSeriesChange compares only the series.
    if (kind() != builtKind_) {
        builtKind_ = kind();
        forceRebuild_ = true;
    }
    cbbCodeSeries_->setCurrentIndex(0);
    cbbCodeSeriesChange(false);
}

void TfrmTQuote::cbbCodeSeriesChange(bool userChoice) {
    // No series: the board is emptied, and both detail grids show the texts for no quote.
    if (cbbCodeSeries_->count() == 0) {
        board_.Load(Chain{});
        model_->reload();
        header_->viewport()->update();
        lblSubjectMatter_->clear();
        lblCode_->clear();
        fillCells(underlyingGrid_, kUnderlyingCells, UnderlyingDetailTexts(std::nullopt), {});
        fillCells(optionGrid_, kOptionCells, OptionDetailTexts(std::nullopt), {});
        return;
    }
    // When cascading rather than choosing, the board's contract, if the index knows it, moves the
    // combo to that contract's underlying, but only if the combo lists it.
    if (!userChoice && ports_.boardCode) {
        if (const OptionContract* o = index_.Find(ports_.boardCode().trimmed())) {
            const int i = cbbCodeSeries_->findText(o->underlying, Qt::MatchExactly);
            if (i >= 0) cbbCodeSeries_->setCurrentIndex(i);
        }
    }
    ShowUnderlyingDetail();
    const QString series = cbbCodeSeries_->currentText();
    // The same series with no forced rebuild keeps the chain; only the underlying detail above may
    // have been refreshed.
    if (series == board_.chain().series && !forceRebuild_) return;
    std::optional<double> pre;
    // The series' own quote supplies the previous settlement for BuildChain; with no quote it
    // stays empty.
    if (const std::optional<data::TQuoteRecord> q = ports_.quote ? ports_.quote(series) : std::nullopt)
        pre = double(q->PreSettlementPrice);  // a copy: the packed field is misaligned
    board_.Load(BuildChain(index_, series, product(), kind(), pre));
    model_->reload();
    header_->viewport()->update();
    // Quotes already held for both codes of each row are applied without flash and at time 0, so a
    // new chain starts with the prices already known.
    for (int r = 0; r < board_.rowCount() && ports_.quote; ++r)
        for (const int c : {col::CCode, col::PCode})
            if (const std::optional<data::TQuoteRecord> q = ports_.quote(board_.text(r, c)))
                board_.ApplyQuote(*q, false, 0);
    // When the chain has a band, its first at-the-money row is scrolled to the top.
    if (board_.chain().hasBand()) grid_->scrollTo(model_->index(board_.chain().atmFirst, col::ExecutePrice), QAbstractItemView::PositionAtTop);
    // Clearing the label keeps ShowOptionDetail from returning early, so the option detail is
    // refilled for the new board.
    lblCode_->clear();
    ShowOptionDetail();
    // The series is kept subscribed, then the visible rows are subscribed at once rather than
    // after the rest time.
    if (ports_.keepSubscribed) ports_.keepSubscribed(series.trimmed());
    SubscribeVisibleRows();
    // Cleared only after a full rebuild; the early returns above leave it set for the next call.
    forceRebuild_ = false;
}

void TfrmTQuote::ShowUnderlyingDetail() {
    const QString series = cbbCodeSeries_->currentText();
    // Returns early when the label already shows the series, so cascades do not query again;
    // OnQuote keeps the grid current after that.
    if (series.isEmpty() || series == lblSubjectMatter_->text()) return;
    lblSubjectMatter_->setText(series);
    const std::optional<data::TQuoteRecord> q = ports_.quote ? ports_.quote(series) : std::nullopt;
    fillCells(underlyingGrid_, kUnderlyingCells, UnderlyingDetailTexts(q), [&q](int i) { return UnderlyingDetailColor(i, q); });
}

void TfrmTQuote::ShowOptionDetail() {
    const QString code = board_.SelectedCode();
    // Same early return on the label; callers clear lblCode_ to force a refill.
    if (code == lblCode_->text()) return;
    lblCode_->setText(code);
    // No code, or no quote port, gives the detail texts for no quote.
    const std::optional<data::TQuoteRecord> q = code.isEmpty() || !ports_.quote ? std::nullopt : ports_.quote(code);
    fillCells(optionGrid_, kOptionCells, OptionDetailTexts(q), [&q](int i) { return OptionDetailColor(i, q); });
}

void TfrmTQuote::OnQuote(const QString& code) {
    if (!ports_.quote) return;
    if (code.isEmpty()) return;
    // After ShowUnderlyingDetail the series code also matches the underlying label, so more than
    // one branch below may apply to one quote.
    const bool underlying = code == lblSubjectMatter_->text();
    const bool series = code == board_.chain().series;
    const int row = board_.RowOf(code);
    // Codes unrelated to the shown chain are dropped before the quote is looked up.
    if (!underlying && !series && row < 0) return;
    const std::optional<data::TQuoteRecord> q = ports_.quote(code);
    if (!q) return;
    if (underlying)
        fillCells(underlyingGrid_, kUnderlyingCells, UnderlyingDetailTexts(q), [&q](int i) { return UnderlyingDetailColor(i, q); });
    // A series opened before its quote came gets its band now.
    if (series && board_.SetUnderlyingQuote(*q)) grid_->viewport()->update();
    // Flashes only when flashing is on, stamped with the port clock or 0, and the row is repainted
    // only if the board reports a change.
    if (row >= 0 && board_.ApplyQuote(*q, flashOn_, ports_.nowMs ? ports_.nowMs() : 0)) model_->rowChanged(row);
    if (code == lblCode_->text())
        fillCells(optionGrid_, kOptionCells, OptionDetailTexts(q), [&q](int i) { return OptionDetailColor(i, q); });
}

void TfrmTQuote::setFlash(bool on, int durationMs) {
    flashOn_ = on;
    // The timer interval is at least 100 ms, so 40 gives 100, while the model still gets the
    // requested duration.
    flashMs_ = std::max(100, durationMs);
    model_->setFlash(on ? durationMs : 0, ports_.nowMs);
    if (on) flashTimer_.start(flashMs_);
    else flashTimer_.stop();
}

void TfrmTQuote::btnFastFlatClick() {
    const int old = board_.currentRow();
    const int row = board_.LocateAtTheMoney();
    // A negative row means no at-the-money row, and the view stays as it was.
    if (row < 0) return;
    ShowOptionDetail();
    // Both the old and the new current rows are repainted so the current-row colour moves.
    model_->rowChanged(old);
    model_->rowChanged(board_.currentRow());
    grid_->scrollTo(model_->index(row, col::ExecutePrice), QAbstractItemView::PositionAtTop);
    grid_->setFocus();
}

void TfrmTQuote::AdvGridTOptionClickCell(int row, int column) {
    const int old = board_.currentRow();
    // Clicks outside the board's rows do nothing; old is read first so its row can be repainted.
    if (!board_.valid(row)) return;
    board_.Click(row, column);
    ShowOptionDetail();
    model_->rowChanged(old);
    model_->rowChanged(row);
    const QString code = board_.SelectedCode();
    // The owner is told only when the click leaves a selected code.
    if (!code.isEmpty() && ports_.clicked) ports_.clicked(code);
}

void TfrmTQuote::AdvGridTOptionDblClickCell(int row, int column) {
    // A price-link port that answers false blocks double clicks; without that port they go
    // through.
    if (ports_.usePriceLink && !ports_.usePriceLink()) return;
    // The code comes from the put or call side of the clicked column; without ports, link is none
    // and tick is 0.
    const QString code = board_.text(row, IsPutColumn(column) ? col::PCode : col::CCode);
    const std::optional<ChainDoubleClick> d =
        board_.DoubleClick(row, column, ports_.link ? ports_.link(code) : std::nullopt, ports_.tick ? ports_.tick(code) : 0);
    if (d && ports_.doubleClicked) ports_.doubleClicked(*d);
}

bool TfrmTQuote::LocateChainCode(const QString& code) {
    const int old = board_.currentRow();
    // A code that is not on the board returns false and leaves the view unchanged.
    if (!board_.LocateCode(code)) return false;
    model_->rowChanged(old);
    model_->rowChanged(board_.currentRow());
    // Scrolls to the last-price column of the side that holds the code.
    grid_->scrollTo(model_->index(board_.currentRow(), board_.putSide() ? col::PLastPrice : col::CLastPrice));
    ShowOptionDetail();
    return true;
}

void TfrmTQuote::mniAskQuoteClick() {
    // The same price-link gate as for double clicks.
    if (ports_.usePriceLink && !ports_.usePriceLink()) return;
    const QString code = board_.SelectedCode();
    if (!code.isEmpty() && ports_.askQuote) ports_.askQuote(code);
}

void TfrmTQuote::mniStyleConfigClick() {
    if (ports_.userDir.isEmpty()) return;
    // The current widths are written to the file before the dialog opens; an accepted dialog is
    // followed by reloading the look.
    for (int c = 0; c < col::CPreSquarePrice; ++c) style_.widths[std::size_t(c)] = grid_->columnWidth(c);
    SaveChainStyle(ChainStylePath(ports_.userDir), style_);
    TfrmTStyleConfig dialog(ports_.userDir, style_, this);
    if (ports_.stayOnTop && ports_.stayOnTop()) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    bool accepted = false;
    // A test hook runs the dialog instead of exec, and acceptance is read from the dialog's
    // result.
    if (OnStyleDialog) {
        OnStyleDialog(dialog);
        accepted = dialog.result() == QDialog::Accepted;
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) LoadChainStyle();
}

void TfrmTQuote::scheduleSubscription() { subscribeTimer_.start(); }

void TfrmTQuote::SubscribeVisibleRows() {
    // A hidden window or an empty chain subscribes nothing.
    if (!isVisible() || board_.rowCount() == 0) return;
    const int rowH = std::max(1, grid_->verticalHeader()->defaultSectionSize());
    const int top = std::max(0, grid_->rowAt(0));
    // Visible rows are the viewport height divided by the row height, rounded down, so 410 / 20
    // gives 20; rowAt(0) returns -1 on an empty view, which becomes 0 above.
    const int count = grid_->viewport()->height() / rowH;
    const QString text = ChainSubscriptionText(board_.chain(), top, count);
    // sent_ holds the last text sent, so an empty or repeated text is not sent again.
    if (text.isEmpty() || text == sent_) return;
    sent_ = text;
    if (ports_.subscribeVisible) ports_.subscribeVisible(text);
}

void TfrmTQuote::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    sent_.clear();  // a hidden chain's rows may have been taken by others
    // On show, the subscription waits for the rest time rather than being sent at once.
    scheduleSubscription();
}

}  // namespace pravex::options::ui
