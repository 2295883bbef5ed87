/*
 * Adds the appearance entry to the trade grids' pop-up menus and to the quote board's price menu,
 * and runs the style dialog for the grid chosen. OpenStyleConfig takes the layout from the trade
 * grid's model or from the quote board widget, opens a TGridStyleConfig over it and shows
 * TfrmGridStyleConfig, and afterOk reapplies the style and colours when OK is pressed. PushColors
 * copies status, profit, loss and option colours into the grid set and repaints the trade grids.
 * The actions connect with guard_ as their context object, so their connections end with this
 * wiring.
 */
#include "app/ui/GridStyleWiring.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "app/ui/QuoteArea.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "config/LoadIniFile_Impl.h"
#include "grid/CellColorRules.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/OptionColors.h"
#include "quotes/QuoteColumns.h"
#include "quotes/ui/QuoteBoardsWidget.h"

namespace pravex::app {
namespace {

constexpr const char* kClass = "TfrmMain";

// The trade grids whose pop-up menu offers the window (the fund grid is a
// label/value table without columns of its own).
const char* const kTradeGrids[] = {"AdvGridEntrust",    "AdvGridQueryEntrust", "AdvGridQueryBusin",
                                   "AdvGridQueryHold",  "AdvGridQueryHoldF",   "AdvGridQueryCurrent"};

}  // namespace

GridStyleWiring::GridStyleWiring(Context context) : ctx_(std::move(context)) {}

// Called again for each login: an earlier action with the same object name is deleted first, so
// the menus do not collect duplicates.
void GridStyleWiring::AttachMenus(QuoteArea* quotes) {
    for (const char* name : kTradeGrids) {
        grid::TGridView* view = ctx_.grids.ViewOf(QLatin1String(name));
        if (!view) continue;
        // With ActionsContextMenu the view's own actions make up its pop-up menu.
        view->setContextMenuPolicy(Qt::ActionsContextMenu);
        delete view->findChild<QAction*>(QStringLiteral("MenuStyleConfig"));  // a new login's wiring
        auto* item = new QAction(GetTransInfo(QStringLiteral("外观自定义")), view);
        item->setObjectName(QStringLiteral("MenuStyleConfig"));
        QObject::connect(item, &QAction::triggered, &guard_, [this, gridName = QString::fromLatin1(name)] {
            logsys::guarded(kClass, "MenuStyleConfigClick", [&] { OpenStyleConfig(gridName); });
        });
        view->addAction(item);
    }
    // Kept for OpenStyleConfig to reach the boards; with null quotes only the trade grids get the
    // entry.
    quotes_ = quotes;
    if (!quotes) return;
    // The entry goes into the menu of the board in front now, while the click reads the front
    // board at the moment it happens.
    QMenu* menu = quotes->PriceConfigMenu(quotes->Page().frontBoard());
    delete menu->findChild<QAction*>(QStringLiteral("NStyleConfig"));
    auto* item = menu->addAction(GetTransInfo(QStringLiteral("外观自定义")));
    item->setObjectName(QStringLiteral("NStyleConfig"));
    QObject::connect(item, &QAction::triggered, &guard_, [this, quotes] {
        logsys::guarded(kClass, "NStyleConfigClick",
                        [&] { OpenStyleConfig(quotes::GridNameOfBoard(quotes->Page().frontBoard())); });
    });
}

// Does nothing without a grid set. The option colours are read from the user's directory on each
// call.
void GridStyleWiring::PushColors() {
    grid::TGridSet* set = ctx_.grids.Set();
    if (!set) return;
    grid::ColorContext colors;
    colors.statusColors = ctx_.config.EntrustStatusColors;
    colors.profitColor = grid::WinColor(ctx_.config.HoldProfitColor);
    colors.lossColor = grid::WinColor(ctx_.config.HoldLoseColor);
    const orders::OptionColors option = orders::LoadOptionColors(ctx_.userDir);
    colors.optionLook.striped = option.iDefault;
    colors.optionLook.outOfMoney = grid::WinColor(option.OutOfMoney);
    colors.optionLook.atTheMoney = grid::WinColor(option.AtTheMoney);
    colors.optionLook.inTheMoney = grid::WinColor(option.InTheMoney);
    set->SetColors(colors);
    // The viewports are repainted so that the new colours show without waiting for data.
    for (const char* name : kTradeGrids)
        if (grid::TGridView* view = ctx_.grids.ViewOf(QLatin1String(name))) view->viewport()->update();
}

// Returns false when the name is neither a quote board nor a model of the grid set, when Open
// reports an error (shown in a box), or when the dialog is not accepted.
bool GridStyleWiring::OpenStyleConfig(const QString& gridName) {
    grid::TGridSet* set = ctx_.grids.Set();
    const bool board = grid::isQuoteBoardGrid(gridName);
    grid::TGridModel* model = set && !board ? set->model(gridName) : nullptr;
    if (!board && !model) return false;
    quotes::ui::QuoteBoardsWidget* boards = board && quotes_ ? quotes_->Boards() : nullptr;
    int boardNo = -1;
    // The last board whose grid name matches wins; without a boards widget or a match boardNo
    // stays -1, and the empty noBoard layout is used.
    for (int b = 0; boards && b < quotes::kBoardCount; ++b)
        if (quotes::GridNameOfBoard(b) == gridName) boardNo = b;
    const grid::TGridLayout noBoard(gridName, {});
    const grid::TGridLayout& layout = model ? model->layout() : boardNo >= 0 ? boards->layout(boardNo) : noBoard;
    grid::TGridStyleConfig::Context context;
    context.userDir = ctx_.userDir;
    context.english = ctx_.english;
    context.statusColors = ctx_.config.EntrustStatusColors;
    // Chosen colours show at once; Cancel leaves them in effect, OK stores them.
    context.statusColorsChanged = [this](const StatusColors& colors) {
        ctx_.config.EntrustStatusColors = colors;
        PushColors();
    };
    grid::TGridStyleConfig logic(layout, std::move(context));
    const QString failed = logic.Open();
    if (!failed.isEmpty()) {
        QMessageBox::critical(&ctx_.main, GetTransInfo(QStringLiteral("外观自定义")), failed);
        return false;
    }
    grid::TfrmGridStyleConfig dialog(logic, Choosers, &ctx_.main);
    dialog.Fill();
    if (ctx_.main.StayOnTop()) dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (boardNo >= 0)
        dialog.OnPreview = [&] {
            logsys::guarded(kClass, "NStyleConfigPreview", [&] { boards->previewLayout(boardNo, logic.Preview()); });
        };
    bool accepted = false;
    // The hook replaces exec, and the dialog's result is taken as the hook left it.
    if (OnStyleDialog) {
        OnStyleDialog(dialog);
        accepted = dialog.result() == QDialog::Accepted;
    } else {
        accepted = dialog.exec() == QDialog::Accepted;
    }
    if (accepted) afterOk(logic);
    // The board reads what OK wrote, or shows its own layout again.
    if (boardNo >= 0 && !(accepted && boards->loadLayout(boardNo, ctx_.userDir, ctx_.english)))
        boards->applyLayout(boardNo);
    return accepted;
}

// For a quote board only quoteSwitchesChanged is told; for a trade grid its style is reapplied and
// its view lays itself out again. Both cases then reload the status colours from the config and
// push all colours.
void GridStyleWiring::afterOk(const grid::TGridStyleConfig& logic) {
    if (logic.quoteBoard()) {
        if (ctx_.quoteSwitchesChanged) ctx_.quoteSwitchesChanged();
    } else if (grid::TGridSet* set = ctx_.grids.Set()) {
        set->ReapplyStyle(logic.gridName());
        if (grid::TGridView* view = ctx_.grids.ViewOf(logic.gridName())) view->applyLayout();
    }
    ctx_.config.LoadEntrustStatusColor();
    PushColors();
}

}  // namespace pravex::app
