/*
 * Builds the "期权执行" trade page and hooks it into the main window: the constructor makes the page
 * from the grid set, inserts its tab, routes the page's callbacks and its grids' context menus to
 * the handlers here, and registers grid listeners guarded by a shared alive flag. Each handler
 * reads the selected row of a page grid, checks it, asks through prompts, and sends the request
 * through the trader session. The hedge window gets its data through port lambdas over the store
 * and trader, and lives in hedge_ until it closes itself. The destructor clears the alive flag
 * before deleting what it made.
 */
#include "app/ui/OptionWiring.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTime>
#include <algorithm>
#include <cstring>

#include "app/ui/MessageBoxPrompts.h"
#include "app/ui/TradeGrids.h"
#include "app/ui/ufrmMain.h"
#include "base/Gbk.h"
#include "data/BasicInfoImpl.h"
#include "data/toolkit/BusinessToolKit.h"
#include "grid/GridModel.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "options/OptionIndex.h"
#include "options/exercise/ExerciseRecords.h"
#include "options/exercise/ui/ApplicationDialogs.h"
#include "options/exercise/ui/ExercisePage.h"
#include "options/exercise/ui/HedgeWindows.h"
#include "options/exercise/ui/OptionColorDialog.h"
#include "orders/OptionColors.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/LoginSessions.h"

namespace pravex::app {
namespace {

// Class name passed with each handler's name to logsys::guarded.
constexpr const char* kClass = "TfrmMain";
// Zero-based, so the fourteenth tab; std::min clamps it, e.g. with 9 pages present the tab goes in
// at 9, the end.
constexpr int kExercisePageIndex = 13;

// Every label goes through the current translator; the char* overload reads the literal as UTF-8
// so the Chinese texts reach it intact.
QString tr2(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }
QString tr2(const char* text) { return tr2(QString::fromUtf8(text)); }

}  // namespace

// Without a grid set the constructor stops here and page_ stays null; the handlers and the
// destructor all cope with a null page_.
OptionWiring::OptionWiring(Context context) : prompts(MessageBoxPrompts(&context.main)), ctx_(context) {
    grid::TGridSet* set = ctx_.grids.Set();
    if (!set) return;
    page_ = new options::ui::TExercisePage(set->Option(), set->OptionExcuFlows(), ctx_.main.pcTrade);
    // The fourteenth trade page once the parked-order and plug-in pages are
    // there (those go in before it); until then it follows the pages made so far.
    ctx_.main.pcTrade->insertTab(std::min(kExercisePageIndex, ctx_.main.pcTrade->count()), page_, tr2("期权执行"));
    page_->OnQuery = [this] { Query(); };
    page_->OnApply = [this] { btnOptionExectAskClick(); };
    page_->OnCancel = [this] { btnOptionDropClick(); };
    page_->OnGridFocus = [this](bool focused) {
        if (OnGridFocus) OnGridFocus(focused);
    };
    // The page itself is the connection's context, so the connection goes when the page is
    // deleted; the query runs each time the page becomes the current tab.
    QObject::connect(ctx_.main.pcTrade, &QTabWidget::currentChanged, page_, [this](int index) {
        if (page_ && ctx_.main.pcTrade->widget(index) == page_) logsys::guarded(kClass, "tsOptionExecShow", [&] { Query(); });
    });
    // The context menus of the two grids.
    addItem(page_->AdvGridOption, "mniNApplyOption", "期权申请", &OptionWiring::btnOptionExectAskClick);
    addItem(page_->AdvGridOption, "mniOptColorSet", "风格配置", &OptionWiring::mniOptColorSetClick);
    addItem(page_->AdvGridOption, "mniOptSet", "对冲设置", &OptionWiring::mniOptOffsetSetClick);
    addItem(page_->AdvGridOption_ExcuFlows, "mniOptionDrop", "取消申请", &OptionWiring::btnOptionDropClick);
    addItem(page_->AdvGridOption_ExcuFlows, "mniModiApp", "申请修改", &OptionWiring::mniModiAppClick);
    ApplyLook();
    if (ctx_.main.mniQuery) {
        hedgeItem_ = ctx_.main.mniQuery->addAction(tr2("对冲设置"));
        hedgeItem_->setObjectName(QStringLiteral("mniOptOffsetSet"));
        // The menu item lives on the main window's query menu, outside the page, so the destructor
        // deletes it separately.
        QObject::connect(hedgeItem_, &QAction::triggered, page_,
                         [this] { logsys::guarded(kClass, "mniOptOffsetSetClick", [&] { mniOptOffsetSetClick(); }); });
    }
    // The grids outlive this wiring (a second login makes a new one): the listeners check it is still there.
    ctx_.grids.AddEventListener([this, alive = alive_](session::WindowEvent event, const QByteArray&) {
        // A hedge refresh event only re-queries while the hedge window is open (refreshHedgeWindow
        // checks it).
        if (*alive && event == session::WindowEvent::OptionHedgeRefresh) refreshHedgeWindow();
    });
    ctx_.grids.AddGridListener([this, alive = alive_](session::Grid grid) {
        // Answers to the hedge result or flow queries refill the open window; other grids are
        // ignored.
        if (*alive && hedge_ && (grid == session::Grid::OptOffsetSet || grid == session::Grid::OptOffsetSerial))
            hedge_->Refill();
    });
}

OptionWiring::~OptionWiring() {
    *alive_ = false;
    // Cleared first so the page's focus callback cannot reach an owner that is going away.
    if (page_) page_->OnGridFocus = nullptr;
    // QPointer yields null when the window already closed and deleted itself, so this never
    // deletes twice.
    delete hedge_.data();
    delete hedgeItem_.data();
    // The page goes with the sessions it queries; no page change is told for it.
    const QSignalBlocker quiet(ctx_.main.pcTrade);
    delete page_.data();
}

bool OptionWiring::loggedIn() const { return ctx_.main.Session.LoggedIn; }

// The action is parented to the view, and ActionsContextMenu makes the view's right-click menu
// list its actions; name must be a literal because the lambda keeps the pointer.
QAction* OptionWiring::addItem(QWidget* view, const char* name, const char* text, void (OptionWiring::*handler)()) {
    auto* item = new QAction(tr2(text), view);
    item->setObjectName(QLatin1String(name));
    QObject::connect(item, &QAction::triggered, page_, [this, name, handler] { logsys::guarded(kClass, name, [&] { (this->*handler)(); }); });
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    view->addAction(item);
    return item;
}

void OptionWiring::ApplyLook() {
    if (!page_) return;
    grid::TGridView* view = page_->AdvGridOption;
    // Taken only on the first call, before the palette is changed, so a later switch back to the
    // striped look restores the grid's own colour rather than the red.
    if (!plainHighlight_) plainHighlight_ = view->palette().color(QPalette::Highlight);
    const orders::OptionColors look = orders::LoadOptionColors(ctx_.main.Session.UserDir);
    QPalette p = view->palette();
    // Striped look: the original highlight; colour look: the current row is red.
    p.setColor(QPalette::Highlight, look.iDefault ? *plainHighlight_ : QColor(Qt::red));
    view->setPalette(p);
    grid::TGridModel* holds = view->gridModel();
    // The "BSExecProfit" column is right-aligned only in the striped look.
    holds->setRightAligned(holds->layout().logicalByName(QStringLiteral("BSExecProfit")), look.iDefault);
    view->viewport()->update();
}

void OptionWiring::mniOptColorSetClick() {
    const QString& dir = ctx_.main.Session.UserDir;
    orders::OptionColors now = orders::LoadOptionColors(dir);
    // The dialog starts from the three colours stored now.
    options::ui::TfrmOptColorSet dialog({unsigned(now.OutOfMoney), unsigned(now.AtTheMoney), unsigned(now.InTheMoney)}, &ctx_.main);
    // The hook replaces exec, so a test sets choice() without a modal loop.
    if (OnColorDialog) OnColorDialog(dialog);
    else dialog.exec();
    using Choice = options::ui::TfrmOptColorSet::Choice;
    if (dialog.choice() != Choice::Cancel) {
        // "默认值" keeps the colours and only switches back to striped rows.
        now.iDefault = dialog.choice() == Choice::Striped;
        if (!now.iDefault) {
            now.OutOfMoney = int(dialog.colours()[0]);
            now.AtTheMoney = int(dialog.colours()[1]);
            now.InTheMoney = int(dialog.colours()[2]);
        }
        // A failed write is only logged at level 3; the look is still applied for this session.
        if (!orders::SaveOptionColors(dir, now)) logsys::logLine("OptionWiring mniOptColorSetClick: FutuOptColorSetConfig.ini not written", 3);
        if (OnLookChanged) OnLookChanged();
        ApplyLook();
    }
    // Runs on cancel as well.
    Query();
}

void OptionWiring::mniModiAppClick() {
    if (!loggedIn() || !page_) return;
    grid::TGridModel* flows = page_->AdvGridOption_ExcuFlows->gridModel();
    const int row = page_->AdvGridOption_ExcuFlows->selectedRow();
    // No selection, a row past the end, or a row without a contract code leaves silently.
    if (row < 0 || row >= flows->rowCount() || flows->cellByName(row, QStringLiteral("ContractCode")).trimmed().isEmpty()) return;
    // The flow shows the exchange's name; ExchangeText with false turns it into the code ("F4")
    // compared next.
    const QString exchange = TBusinessToolKit::ExchangeText(flows->cellByName(row, QStringLiteral("ExchType")).trimmed(), false);
    // The counter takes no change of an application; only the financial exchange would allow one.
    if (exchange != QLatin1String("F4")) prompts.warn(tr2("操作提示"), tr2("市场不支持申请修改功能!"));
}

void OptionWiring::Query() {
    if (!page_) return;
    // The flow grid's exchange filter follows the page's box even when logged out; only the
    // counter queries need the login.
    if (grid::TGridSet* set = ctx_.grids.Set()) set->SetExerciseFlowExchange(page_->ExchangeCode());
    if (!loggedIn()) return;
    session::CTraderMode& trader = ctx_.sessions.Trader();
    trader.QryInvestorposition(true);
    trader.QryExpireinvestorposition(page_->ExchangeCode());
    trader.QryFutuExpireserial();
}

void OptionWiring::btnOptionExectAskClick() {
    if (!loggedIn() || !page_) return;
    grid::TGridModel* holds = page_->AdvGridOption->gridModel();
    const int row = page_->AdvGridOption->selectedRow();
    // Out-of-range rows give empty cells, so no selection ends at the empty-code warning below.
    const auto cell = [&](const char* name) {
        return row >= 0 && row < holds->rowCount() ? holds->cellByName(row, QLatin1String(name)).trimmed() : QString();
    };
    options::ui::ApplicationRow r;
    r.Code = cell("ContractCode");
    if (r.Code.isEmpty()) {
        prompts.warn(tr2("操作提示"), tr2("请选择要申请的持仓!"));
        return;
    }
    // Non-numeric text converts to 0 and is stopped by the same check.
    r.Remaining = cell("BuyCanExec").toInt();
    if (r.Remaining == 0) {
        prompts.warn(tr2("操作提示"), tr2("买可执行量为 0，无需提交申请!"));
        return;
    }
    const int moneyness = TBusinessToolKit::MoneynessIndex(cell("actual_flag"));
    // Moneyness index 0 needs an explicit yes; index 2 marks the position in the money.
    if (moneyness == 0 && !prompts.ask(tr2("操作提示"), tr2("虚值期权,是否继续提交申请?"))) return;
    r.ExchangeName = cell("ExchType");
    r.Exchange = TBusinessToolKit::ExchangeText(r.ExchangeName, false);
    r.TradingCode = cell("FutuAccount");
    r.HedgeText = cell("HedgeType");
    r.Today = cell("CanExecToday").toInt();
    r.InTheMoney = moneyness == 2;

    options::ExecApplyInput in;
    in.FundAccount = ctx_.main.Session.FundAccount;
    in.ContractCode = r.Code;
    in.TradingCode = r.TradingCode;
    in.Exchange = r.Exchange;
    in.HedgeText = r.HedgeText;
    QVector<options::ApplicationPart> parts;
    QString volumeText;
    // F3 and F5 use the dialog that can split the volume into several parts, each with its own
    // position; other exchanges send one part with position '2'.
    if (r.Exchange == QLatin1String("F3") || r.Exchange == QLatin1String("F5")) {
        options::ui::TfrmDoAppSH dialog(r, ctx_.offerTodayAndOld, prompts, &ctx_.main);
        if (OnApplicationSHDialog) OnApplicationSHDialog(dialog);
        // exec runs only when the hook has not already accepted the dialog.
        if (dialog.result() != QDialog::Accepted && dialog.exec() != QDialog::Accepted) return;
        in.Flag = dialog.Flag();
        in.FuturesHedge = dialog.FuturesHedge();
        parts = dialog.Parts();
        volumeText = QString::number(dialog.Volume());
    } else {
        options::ui::TfrmDoApp dialog(r, prompts, &ctx_.main);
        if (OnApplicationDialog) OnApplicationDialog(dialog);
        if (dialog.result() != QDialog::Accepted && dialog.exec() != QDialog::Accepted) return;
        in.Flag = dialog.Flag();
        in.FuturesHedge = dialog.FuturesHedge();
        parts = {{dialog.Volume(), '2'}};
        // The confirmation shows the amount exactly as typed in the box.
        volumeText = dialog.edtAmount->text();
    }
    const QString question = options::ConfirmationText(in.Flag, r.ExchangeName, r.Code, r.InTheMoney, volumeText);
    if (!prompts.ask(tr2("确认递交申请"), question)) return;
    // One exec-order request per part, reusing in with the volume and position overwritten, e.g.
    // parts of 3 and 2 send two requests of 3 and 2.
    for (const options::ApplicationPart& part : parts) {
        in.Volume = part.volume;
        in.Position = part.position;
        ctx_.sessions.Trader().Execorderinsert(options::BuildExecApply(in));
    }
}

void OptionWiring::btnOptionDropClick() {
    if (!loggedIn() || !page_) return;
    grid::TGridModel* flows = page_->AdvGridOption_ExcuFlows->gridModel();
    const int row = page_->AdvGridOption_ExcuFlows->selectedRow();
    const auto cell = [&](const char* name) {
        return row >= 0 && row < flows->rowCount() ? flows->cellByName(row, QLatin1String(name)).trimmed() : QString();
    };
    const QString code = cell("ContractCode");
    // DecideCancel picks silent return, a refusal with its text, or a question with its text.
    const options::CancelDecision d = options::DecideCancel(code, cell("EntrustStatue"), cell("FlowsNo"));
    switch (d.kind) {
    case options::CancelDecision::Ignore: return;
    case options::CancelDecision::Refuse: prompts.warn(tr2("操作提示"), d.text); return;
    case options::CancelDecision::Ask: break;
    }
    if (!prompts.ask(tr2("撤销申请"), d.text)) return;
    // The flow shows the exchange's name; the counter takes its code.
    ctx_.sessions.Trader().Execorderaction(code, cell("FlowsNo").toInt(),
                                           TBusinessToolKit::ExchangeText(cell("ExchType"), false));
}

void OptionWiring::AskQuote(const QString& rawCode) {
    if (!loggedIn()) return;
    const QString code = rawCode.trimmed();
    if (code.isEmpty()) return;
    // The store is keyed by the GBK bytes of the trimmed code; an unknown contract shows an error
    // and sends nothing.
    const std::optional<data::TContractRecord> c = ctx_.store.GetFutuContract(toGbk(code));
    if (!c) {
        ctx_.main.ShowReturnMsg(tr2("合约参数获取失败！"), false);
        return;
    }
    const QString exchange = getField(c->ExchType);
    // A zero product kind gives an empty string rather than a NUL character.
    const QString kind = c->ProductKind ? QString(QChar::fromLatin1(c->ProductKind)) : QString();
    ctx_.sessions.Trader().DoOptionAskQuote(code, exchange, kind);
    // The answer is a quote of this contract: it stays subscribed so the quote shows.
    ctx_.sessions.Md().ReqSubHold(code);
    const QString text = options::AskQuoteLogText(ctx_.main.Session.FundAccount, TBusinessToolKit::ExchangeText(exchange, true),
                                                  code, tr2(TBusinessToolKit::ProductKindText(kind)));
    // The order log line carries a millisecond timestamp prefix; the status bar gets the text
    // without it.
    const QString line = QTime::currentTime().toString(QStringLiteral("hh:mm:ss zzz ")) + text;
    if (ctx_.main.Session.OrderLog) ctx_.main.Session.OrderLog->WriteLog(toGbk(line).constData(), 5, 1, 0, 0);
    ctx_.main.ShowReturnMsg(text, true);
}

void OptionWiring::mniOptOffsetSetClick() {
    if (!loggedIn()) {
        prompts.warn(tr2("操作提示"), tr2("交易服务器断开连接，请稍候重试！"));
        return;
    }
    grid::TGridSet* set = ctx_.grids.Set();
    // An open hedge window blocks a second one; hedge_ clears itself when the window deletes
    // itself on close.
    if (!set || hedge_) return;
    session::CTraderMode& trader = ctx_.sessions.Trader();
    options::ui::TfrmOptOffsetSet::Ports ports;
    // Only store records that OptionOf reads as options on the requested exchange are offered.
    ports.Contracts = [this](const QString& exchange) {
        QVector<options::ui::HedgeContract> out;
        for (const data::TContractRecord& r : ctx_.store.Contracts()) {
            const std::optional<options::OptionContract> o = options::OptionOf(r);
            if (!o || o->exchange != exchange) continue;
            out.push_back({o->code, o->exchange, o->product, o->underlying, o->type});
        }
        return out;
    };
    ports.FuturesContracts = [this] {
        QVector<options::ui::HedgeContract> out;
        for (const data::TContractRecord& r : ctx_.store.Contracts()) {
            // Futures are product kind '1' on F2; they carry no underlying and a NUL type.
            if (r.ProductKind != '1' || getField(r.ExchType).trimmed() != QLatin1String("F2")) continue;
            const QString code = getField(r.ContractCode).trimmed();
            out.push_back({code, QStringLiteral("F2"), TBusinessToolKit::GetProductLetters(code), {}, '\0'});
        }
        return out;
    };
    ports.Settings = [this] {
        std::vector<options::HedgeSetting> out;
        for (const QByteArray& b : ctx_.store.Answers(data::AnswerList::OptOffsetSet)) {
            // Answers shorter than the record are skipped; longer ones are copied up to its size.
            if (std::size_t(b.size()) < sizeof(COptHedgeResultField)) continue;
            COptHedgeResultField r;
            std::memcpy(&r, b.constData(), sizeof r);
            out.push_back(options::HedgeSetting::From(r));
        }
        return out;
    };
    ports.QueryResults = [&trader] { trader.QryOptHedgeResult(); };
    ports.QueryFlows = [&trader] { trader.QryOptHedgeFlow(); };
    ports.Set = [&trader](const options::HedgeSetInput& in) { trader.OptHedgeSet(options::BuildHedgeSet(in)); };
    ports.Cancel = [&trader](const COptHedgeCancelReqField& r) { trader.OptHedgeCancel(r); };
    ports.LoggedIn = [this] { return loggedIn(); };
    // Window-modal without blocking the caller: the answers and pushes keep arriving while it shows.
    hedge_ = new options::ui::TfrmOptOffsetSet(set->OptSetResults(), set->OptSetFlows(), ports, prompts, &ctx_.main);
    hedge_->setAttribute(Qt::WA_DeleteOnClose);
    // Application-modal yet shown with show(): input to other windows is blocked while this
    // function returns at once.
    hedge_->setWindowModality(Qt::ApplicationModal);
    if (OnHedgeWindow) OnHedgeWindow(*hedge_);
    hedge_->show();
}

void OptionWiring::refreshHedgeWindow() {
    // Queries run only while the window is open and the trader session is logged in; the flow is
    // asked for before the results.
    if (!hedge_ || !loggedIn()) return;
    session::CTraderMode& trader = ctx_.sessions.Trader();
    trader.QryOptHedgeFlow();
    trader.QryOptHedgeResult();
}

}  // namespace pravex::app
