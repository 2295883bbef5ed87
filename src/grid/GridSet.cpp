/*
 * Owns one model per business grid, each built from the design layout of its grid name, plus eight
 * margin detail grids, each paired with its own filler. Refills read answer lists from the shared
 * store and go either through the renderer or through free fill functions. RefreshGrid dispatches
 * by grid kind, and Notify handles pushed order rows, trades, quotes and margin records. Options
 * set by ApplyStyles (english_, the renderer's flags) and the exchange and discount setters are
 * read by later fills, so they take effect on the next refill.
 */
#include "grid/GridSet.h"

#include <cstring>

#include "base/Gbk.h"
#include "grid/GridHeaders.h"
#include "grid/HistoryGrids.h"
#include "grid/OptionGrids.h"
#include "grid/OtherGrids.h"
#include "grid/ServiceGrids.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::grid {
namespace {

// Form part of the header translation keys of the main window's grids.
const QString kMainForm = QStringLiteral("PravexClient.frmMain");

// Each model gets its own shared layout, created from the named design.
std::unique_ptr<TGridModel> makeModel(const QString& name) {
    return std::make_unique<TGridModel>(std::make_shared<TGridLayout>(TGridLayout::fromDesign(name)));
}

}  // namespace

// The store and the renderer are initialised before any model. The fund grid alone takes its
// layout from fundGridLayout() instead of a named design.
TGridSet::TGridSet(data::TBasicInfo_Impl& store, QString userDir)
    : store_(store),
      renderer_(store, std::move(userDir)),
      entrust_(makeModel(QStringLiteral("AdvGridEntrust"))),
      query_(makeModel(QStringLiteral("AdvGridQueryEntrust"))),
      busin_(makeModel(QStringLiteral("AdvGridQueryBusin"))),
      hold_(makeModel(QStringLiteral("AdvGridQueryHold"))),
      holdF_(makeModel(QStringLiteral("AdvGridQueryHoldF"))),
      fund_(std::make_unique<TGridModel>(std::make_shared<TGridLayout>(fundGridLayout()))),
      journal_(makeModel(QStringLiteral("AdvGridQueryCurrent"))),
      bank_(makeModel(QStringLiteral("AdvGridBankReq"))),
      combHold_(makeModel(QStringLiteral("AdvGridCombHold"))),
      combEntrust_(makeModel(QStringLiteral("AdvGridCombEntrust"))),
      emergency_(makeModel(QStringLiteral("AdvGridEmergencyHold"))),
      arbitHold_(makeModel(QStringLiteral("AdvGridQueryArbitHold"))),
      option_(makeModel(QStringLiteral("AdvGridOption"))),
      excuFlows_(makeModel(QStringLiteral("AdvGridOption_ExcuFlows"))),
      hisEntrust_(makeModel(QStringLiteral("AdvGridQueryHisEntrust"))),
      hisBusin_(makeModel(QStringLiteral("AdvGridQueryHisBusin"))),
      hisBank_(makeModel(QStringLiteral("AdvGridQueryHisBank"))),
      optSetResults_(makeModel(QStringLiteral("AdvColumn_OptSetResults"))),
      optSetFlows_(makeModel(QStringLiteral("AdvColumn_OptSetFlows"))),
      preService_(makeModel(QStringLiteral("AdvGridPreService"))),
      swap_(makeModel(QStringLiteral("AdvGrid_SwapInsert"))) {
    // The margin grids are kept outside all() and styled(). model() never finds them, and styling
    // and colouring skip them; only Margin() and Notify reach them.
    for (const char* name : {"AdvGridMargin_F1", "AdvGridMargin_F2", "AdvGridMargin_F3Group", "AdvGridMargin_F3Team",
                             "AdvGridMargin_F4M3", "AdvGridMargin_F4M1", "AdvGridMargin_F5Group", "AdvGridMargin_F5Team"})
        margins_.push_back(MarginGrid{makeModel(QLatin1String(name)), TMarginFiller{}});
    // Applies the default colour rules to all 21 grids of all() before the first fill.
    SetColors(ColorContext{});
    // The fund grid is initialised separately because it is not among the styled grids.
    renderer_.InitFundGrid(*fund_);
}

TGridModel* TGridSet::Margin(const QString& gridName) const {
    for (const MarginGrid& m : margins_)
        if (m.model->gridName() == gridName) return m.model.get();
    return nullptr;
}

void TGridSet::SetExerciseFlowExchange(const QString& exchange) {
    flowExchange_ = exchange;
    // The refill passes flowExchange_ to the fill, so the new filter shows at once.
    RefreshGrid(session::Grid::ExerciseFlow);
}

void TGridSet::SetArbitHoldBeforeDiscount(bool on) {
    arbitBeforeDiscount_ = on;
    // Only the arbitrage position grid is refilled with the new flag. The combination position
    // grid is left as it is.
    FillArbitHoldGrid(*arbitHold_, store_.CombHolds(), store_.Answers(data::AnswerList::CombHoldQuery),
                      arbitBeforeDiscount_);
}

QString TGridSet::MarginGridOfKind(int kind, const QString& spmmExchange) {
    // Only an exact "F5" selects F5; any other value, including empty, falls back to F3. For
    // example, kind 51 with "F5" gives "AdvGridMargin_F5Team", and with "" gives
    // "AdvGridMargin_F3Team".
    const QString spmm = spmmExchange == QLatin1String("F5") ? QStringLiteral("F5") : QStringLiteral("F3");
    switch (kind) {
    case 49: return QStringLiteral("AdvGridMargin_F4M1");         // combination positions
    case 50: return QStringLiteral("AdvGridMargin_F1");           // SPBM details
    case 51: return QStringLiteral("AdvGridMargin_") + spmm + QStringLiteral("Team");   // SPMM commodity teams
    case 52: return QStringLiteral("AdvGridMargin_") + spmm + QStringLiteral("Group");  // SPMM commodity groups
    case 53: return QStringLiteral("AdvGridMargin_F2");           // RULE details
    case 54: return QStringLiteral("AdvGridMargin_F4M3");         // RCAMS details
    default: return {};
    }
}

// The 13 main-window grids that have layout files. The fund grid is left out and re-initialised by
// the renderer instead.
std::vector<TGridModel*> TGridSet::styled() const {
    return {entrust_.get(),  query_.get(),     busin_.get(),       hold_.get(),      holdF_.get(),
            journal_.get(),  bank_.get(),      combHold_.get(),    combEntrust_.get(), emergency_.get(),
            arbitHold_.get(), option_.get(),   excuFlows_.get()};
}

// The 13 styled grids plus the fund grid and the secondary windows' grids, 21 in all.
std::vector<TGridModel*> TGridSet::all() const {
    std::vector<TGridModel*> v = styled();
    for (TGridModel* m : {fund_.get(), hisEntrust_.get(), hisBusin_.get(), hisBank_.get(), optSetResults_.get(),
                          optSetFlows_.get(), preService_.get(), swap_.get()})
        v.push_back(m);
    return v;
}

// Rebuilds the list on each call and returns the first grid whose name matches.
TGridModel* TGridSet::model(const QString& gridName) const {
    for (TGridModel* m : all())
        if (m->gridName() == gridName) return m;
    return nullptr;
}

void TGridSet::ApplyStyles(const StyleOptions& options) {
    // These are stored so that ReapplyStyle and otherOptions() reuse them later.
    renderer_.options.commFlags = options.commFlags;
    english_ = options.english;
    const bool translated = i18n::Translator::current().active();
    for (TGridModel* m : styled()) {
        // A layout file that cannot be used is logged at level 3, and the loop continues with the
        // remaining grids.
        if (!ApplyGridStyle(m->layout(), renderer_.userDir(), options))
            logsys::logLine(qPrintable(QStringLiteral("TRCCommnGrid.ApplyGridStyle: layout file of %1 not usable")
                                           .arg(m->gridName())),
                            3);
        if (translated) TranslateHeaders(m->layout(), kMainForm);
        m->layoutChangedExternally();
    }
    // Re-initialises the fund grid after the styled grids, because styling never touches it.
    renderer_.InitFundGrid(*fund_);
}

bool TGridSet::ReapplyStyle(const QString& gridName) {
    TGridModel* m = model(gridName);
    if (!m) return false;
    // Rebuilds the options from the values last stored by ApplyStyles.
    StyleOptions options;
    options.commFlags = renderer_.options.commFlags;
    options.english = english_;
    // The sort column is saved before the layout is reloaded and written back after
    // layoutChangedExternally. A failed reload returns before touching either.
    const int sortColumn = m->sortState().column;
    if (!ApplyGridStyle(m->layout(), renderer_.userDir(), options)) return false;
    if (i18n::Translator::current().active()) TranslateHeaders(m->layout(), kMainForm);
    m->layoutChangedExternally();
    m->sortState().column = sortColumn;
    return true;
}

bool TGridSet::SaveStyles() const {
    bool ok = true;
    for (TGridModel* m : styled())
        ok = SaveGridStyle(m->layout(), renderer_.userDir()) && ok;
    return ok;
}

void TGridSet::SetColors(const ColorContext& colors) {
    for (TGridModel* m : all())
        m->setColorRule(colorRuleFor(m->gridName(), colors));
}

void TGridSet::RefreshGrid(session::Grid grid) {
    logsys::guarded("TGridSet", "RefreshGrid", [&] {
        switch (grid) {
        case session::Grid::Orders: renderer_.ShowOrder(*entrust_, *query_); break;
        // The answer lines of the trade and position queries are the
        // session's: it shows them once per answer, and in red when the
        // query is refused. Refills also follow pushes and throttled
        // refreshes, where a success line would be false.
        case session::Grid::Trades: renderer_.FillBusinessGrid(*busin_); break;
        // Both position grids are refilled, holdF_ first.
        case session::Grid::Positions:
            renderer_.FillHoldGrid(*holdF_);
            renderer_.FillHoldGrid(*hold_);
            break;
        case session::Grid::Funds: renderer_.FillFundGrid(*fund_, store_.Fund()); break;
        case session::Grid::FundJour:
            FillFundJournalGrid(*journal_, store_.Answers(data::AnswerList::FundJour), otherOptions());
            break;
        case session::Grid::Transfer: FillBankCurrentGrid(*bank_, store_.Answers(data::AnswerList::BankTransfer)); break;
        // One answer list feeds both the combination grid and the arbitrage grid.
        case session::Grid::CombHolds:
            FillCombHoldGrid(*combHold_, store_.Answers(data::AnswerList::CombHoldQuery));
            FillArbitHoldGrid(*arbitHold_, store_.CombHolds(), store_.Answers(data::AnswerList::CombHoldQuery),
                              arbitBeforeDiscount_);
            break;
        case session::Grid::CombOrders:
            FillCombEntrustGrid(*combEntrust_, store_.Answers(data::AnswerList::CombOrder));
            break;
        case session::Grid::EmergencyHolds:
            FillEmergencyHoldGrid(*emergency_, store_.Answers(data::AnswerList::EmergencyHold), otherOptions());
            break;
        case session::Grid::OptionHolds: FillOptionExecHold(*option_, store_.Answers(data::AnswerList::OptHold)); break;
        case session::Grid::ExerciseFlow:
            FiilExpireserial(*excuFlows_, store_.Answers(data::AnswerList::ExpireSerial), flowExchange_);
            break;
        // The three history grids all read the same History answer list.
        case session::Grid::HisOrders:
            FillHisEntrustGrid(*hisEntrust_, store_.Answers(data::AnswerList::History), otherOptions());
            break;
        case session::Grid::HisTrades:
            FillHisBusinessGrid(*hisBusin_, store_.Answers(data::AnswerList::History), otherOptions());
            break;
        case session::Grid::HisTransfer: FillHisBankGrid(*hisBank_, store_.Answers(data::AnswerList::History)); break;
        case session::Grid::OptOffsetSet:
            FillOptSetResultsGrid(*optSetResults_, store_.Answers(data::AnswerList::OptOffsetSet));
            break;
        case session::Grid::OptOffsetSerial:
            FillOptSetFlowsGrid(*optSetFlows_, store_.Answers(data::AnswerList::OptOffsetSerial));
            break;
        case session::Grid::FundAppoint:
            FillPreServiceGrid(*preService_, store_.Answers(data::AnswerList::FundAppoint));
            break;
        case session::Grid::Swap: ShowSwapInfo(*swap_, store_.Answers(data::AnswerList::Swap)); break;
        // Other grid kinds, such as the margin grids, are not refilled here.
        default: break;
        }
    });
}

void TGridSet::Notify(session::WindowEvent event, const QByteArray& data) {
    logsys::guarded("TGridSet", "Notify", [&] {
        // The order number is the first 4 bytes, copied in host byte order through memcpy so
        // alignment does not matter. Shorter payloads are ignored.
        if (event == session::WindowEvent::OrderRow && data.size() >= 4) {
            std::int32_t no = 0;
            std::memcpy(&no, data.constData(), 4);
            RefreshOrderRow(no);
        } else if (event == session::WindowEvent::TradeRow) {
            renderer_.FillBusinessGrid(*busin_);
        } else if (event == session::WindowEvent::QuoteUpdated) {
            // The payload is a GBK-encoded code, and both position grids update the last price of
            // that code.
            const QString code = fromGbk(data);
            for (TGridModel* grid : {hold_.get(), holdF_.get()}) {
                renderer_.UpdateHoldLastPrice(*grid, code);
                // With the profit calculator the profits follow its revaluation instead.
                if (!renderer_.HasProfits()) renderer_.UpdateHoldProfits(*grid, code);
            }
        } else if (event == session::WindowEvent::MarginDetail && data.size() >= 2) {
            // The cast keeps bytes of 128 and above positive. An unknown kind yields an empty
            // name, so no grid matches.
            const QString name = MarginGridOfKind(static_cast<unsigned char>(data[0]), marginExchange_);
            for (MarginGrid& m : margins_) {
                if (m.model->gridName() != name) continue;
                if (!m.filler.Fill(*m.model, QByteArrayView(data.constData() + 2, data.size() - 2), data[1] != 0))
                    logsys::logLine(qPrintable(QStringLiteral("TGridSet.Notify: margin record too short for ") + name), 2);
            }
        }
    });
}

// Built fresh on each call, so the fills see the current language and renderer options.
OtherGridOptions TGridSet::otherOptions() const {
    return OtherGridOptions{english_, renderer_.options.showOpenRealAvg, renderer_.options.showBusinessPrice,
                            renderer_.ticks()};
}

void TGridSet::UpdateHoldProfits(const QString& code) {
    renderer_.UpdateHoldProfits(*hold_, code);
    renderer_.UpdateHoldProfits(*holdF_, code);
}

// An order number the store does not know leaves both grids unchanged.
void TGridSet::RefreshOrderRow(std::int32_t entrustNo) {
    const std::optional<data::TOrderRecord> o = store_.GetOrderInfo(entrustNo);
    if (!o) return;
    const QString traded = QString::number(o->RealAmount);
    const QString exch = getField(o->ConfirnSerial);
    // Both order grids receive the same traded amount, exchange serial and status.
    renderer_.UpdateGridByRealBack(*entrust_, entrustNo, exch, traded, o->Status);
    renderer_.UpdateGridByRealBack(*query_, entrustNo, exch, traded, o->Status);
}

}  // namespace pravex::grid
