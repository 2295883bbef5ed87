#include "grid/GridSet.h"

#include <cstring>

#include "base/Gbk.h"
#include "grid/OtherGrids.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::grid {
namespace {

std::unique_ptr<TGridModel> makeModel(const QString& name) {
    return std::make_unique<TGridModel>(std::make_shared<TGridLayout>(TGridLayout::fromDesign(name)));
}

}  // namespace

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
      arbitHold_(makeModel(QStringLiteral("AdvGridQueryArbitHold"))) {
    SetColors(ColorContext{});
    renderer_.InitFundGrid(*fund_);
}

std::vector<TGridModel*> TGridSet::styled() const {
    return {entrust_.get(),  query_.get(),     busin_.get(),       hold_.get(),      holdF_.get(),     journal_.get(),
            bank_.get(),     combHold_.get(),  combEntrust_.get(), emergency_.get(), arbitHold_.get()};
}

std::vector<TGridModel*> TGridSet::all() const {
    std::vector<TGridModel*> v = styled();
    v.push_back(fund_.get());
    return v;
}

TGridModel* TGridSet::model(const QString& gridName) const {
    for (TGridModel* m : all())
        if (m->gridName() == gridName) return m;
    return nullptr;
}

void TGridSet::ApplyStyles(const StyleOptions& options) {
    renderer_.options.commFlags = options.commFlags;
    english_ = options.english;
    for (TGridModel* m : styled()) {
        if (!ApplyGridStyle(m->layout(), renderer_.userDir(), options))
            logsys::logLine(qPrintable(QStringLiteral("TRCCommnGrid.ApplyGridStyle: layout file of %1 not usable")
                                           .arg(m->gridName())),
                            3);
        m->layoutChangedExternally();
    }
    renderer_.InitFundGrid(*fund_);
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
        case session::Grid::Trades:
            if (lines_) lines_->ShowLine(session::Line::Answer, GetTransInfo(QStringLiteral("『查成交』返回成功！")), true);
            renderer_.FillBusinessGrid(*busin_);
            break;
        case session::Grid::Positions:
            if (lines_) lines_->ShowLine(session::Line::Answer, GetTransInfo(QStringLiteral("『查持仓』返回成功！")), true);
            renderer_.FillHoldGrid(*holdF_);
            renderer_.FillHoldGrid(*hold_);
            break;
        case session::Grid::Funds: renderer_.FillFundGrid(*fund_, store_.Fund()); break;
        case session::Grid::FundJour:
            FillFundJournalGrid(*journal_, store_.Answers(data::AnswerList::FundJour), otherOptions());
            break;
        case session::Grid::Transfer: FillBankCurrentGrid(*bank_, store_.Answers(data::AnswerList::BankTransfer)); break;
        case session::Grid::CombHolds:
            FillCombHoldGrid(*combHold_, store_.Answers(data::AnswerList::CombHoldQuery));
            FillArbitHoldGrid(*arbitHold_, store_.CombHolds());
            break;
        case session::Grid::CombOrders:
            FillCombEntrustGrid(*combEntrust_, store_.Answers(data::AnswerList::CombOrder));
            break;
        case session::Grid::EmergencyHolds:
            FillEmergencyHoldGrid(*emergency_, store_.Answers(data::AnswerList::EmergencyHold), otherOptions());
            break;
        default: break;
        }
    });
}

void TGridSet::Notify(session::WindowEvent event, const QByteArray& data) {
    logsys::guarded("TGridSet", "Notify", [&] {
        if (event == session::WindowEvent::OrderRow && data.size() >= 4) {
            std::int32_t no = 0;
            std::memcpy(&no, data.constData(), 4);
            RefreshOrderRow(no);
        } else if (event == session::WindowEvent::TradeRow) {
            renderer_.FillBusinessGrid(*busin_);
        }
    });
}

OtherGridOptions TGridSet::otherOptions() const {
    return OtherGridOptions{english_, renderer_.options.showOpenRealAvg, renderer_.ticks()};
}

void TGridSet::RefreshOrderRow(std::int32_t entrustNo) {
    const std::optional<data::TOrderRecord> o = store_.GetOrderInfo(entrustNo);
    if (!o) return;
    const QString traded = QString::number(o->RealAmount);
    const QString exch = getField(o->ConfirnSerial);
    renderer_.UpdateGridByRealBack(*entrust_, entrustNo, exch, traded, o->Status);
    renderer_.UpdateGridByRealBack(*query_, entrustNo, exch, traded, o->Status);
}

}  // namespace pravex::grid
