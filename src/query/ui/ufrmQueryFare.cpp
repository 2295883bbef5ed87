/*
 * Builds the fee window: a twelve-column grid over TQueryFareLogic with exchange, product type and
 * code filters. The constructor runs the logic's FormCreate after the widgets exist, and each show
 * runs the logic's FormShow and then a query. Query and Refresh each get a Refusal from the logic.
 * A refusal is reported and stops before the grid is touched; otherwise Fill rebuilds the rows
 * from a FareFilter built from the boxes.
 */
#include "query/ui/ufrmQueryFare.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/toolkit/DictText.h"
#include "logsys/AppLog.h"

namespace pravex::query::ui {

namespace {
constexpr const char* kClass = "TfrmQueryFare";
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }
}  // namespace

TfrmQueryFare::TfrmQueryFare(RatePorts ports, QWidget* parent) : QDialog(parent), logic_(std::move(ports)) {
    setObjectName(QStringLiteral("frmQueryFare"));
    setWindowTitle(tr2("查询手续费"));
    model_ = MakeQueryModel(QStringLiteral("AdvGridQueryFare"),
                            {{"ExchType", "交易所", 60},
                             {"ProductKind", "品种类型", 64},
                             {"ProductCode", "品种代码", 64},
                             {"ContractCode", "合约代码", 90},
                             {"OpenRatio", "开仓手续费率", 90, grid::Align::Right},
                             {"OpenAmount", "开仓手续费(元/手)", 110, grid::Align::Right},
                             {"CloseRatio", "平仓手续费率", 90, grid::Align::Right},
                             {"CloseAmount", "平仓手续费(元/手)", 110, grid::Align::Right},
                             {"CloseTodayRatio", "平今手续费率", 90, grid::Align::Right},
                             {"CloseTodayAmount", "平今手续费(元/手)", 110, grid::Align::Right},
                             {"ExerciseRatio", "行权手续费率", 90, grid::Align::Right},
                             {"ExerciseAmount", "行权手续费(元/手)", 110, grid::Align::Right}});
    cbbExchange = MakeExchangeBox(this);
    cbbProductType = new QComboBox(this);
    cbbProductType->setObjectName(QStringLiteral("cbbProductType"));
    // Item data is the product kind as an int: 0 for all, and the character codes '1' and '2' for
    // the others.
    cbbProductType->addItem(tr2("全部"), 0);
    cbbProductType->addItem(tr2("期货"), int('1'));
    cbbProductType->addItem(tr2("期权"), int('2'));
    edtCode = new QLineEdit(this);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    btnQuery = MakeButton("btnQuery", "查询", this);
    btnRefresh = MakeButton("btnRefresh", "刷新", this);
    btnOK = MakeButton("btnOK", "确认", this);
    AdvGridQueryFare = MakeQueryView(*model_, this, kClass, Export);
    AdvGridQueryFare->setObjectName(QStringLiteral("AdvGridQueryFare"));

    LayOutRateWindow(this, {{{"交易所", cbbExchange}, {"品种类型", cbbProductType}, {"合约代码", edtCode}},
                            AdvGridQueryFare, btnQuery, btnRefresh, btnOK});
    resize(1100, 520);

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    // accept ends exec, the modal loop in QueryWindows::OpenFare.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Runs inside the guard, and only after every widget above exists.
    logsys::guarded(kClass, "FormCreate", [&] { logic_.FormCreate(); });
}

TfrmQueryFare::~TfrmQueryFare() = default;

void TfrmQueryFare::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmQueryFare::FormShow() {
    logsys::guarded(kClass, "FormShow", [&] {
        logic_.FormShow();
        btnQueryClick();
    });
}

void TfrmQueryFare::refuse(Refusal r) {
    // Tests replace the message box through the ShowRefusal hook.
    if (ShowRefusal) ShowRefusal(RefusalText(r));
    else ShowQueryRefusal(this, RefusalText(r));
}

void TfrmQueryFare::btnQueryClick() {
    logsys::guarded(kClass, "btnQueryClick", [&] {
        const Refusal r = logic_.Query();
        // A refused query leaves the grid as it was.
        if (r != Refusal::None) return refuse(r);
        Fill();
    });
}

void TfrmQueryFare::btnRefreshClick() {
    logsys::guarded(kClass, "btnRefreshClick", [&] {
        const Refusal r = logic_.Refresh();
        if (r != Refusal::None) return refuse(r);
        // The filters are reset only after the logic accepts the refresh. No currentIndexChanged
        // handler is connected here, so the resets trigger nothing.
        edtCode->clear();
        cbbProductType->setCurrentIndex(0);
        cbbExchange->setCurrentIndex(0);
        Fill();
    });
}

void TfrmQueryFare::Fill() {
    logsys::guarded(kClass, "Fill", [&] {
        FareFilter f;
        f.exchange = cbbExchange->currentData().toString();
        // Casts the int back to a char: "期货" gives '1', and "全部" gives char 0.
        f.productKind = char(cbbProductType->currentData().toInt());
        f.code = edtCode->text();
        SetQueryRows(*model_, logic_.Fill(f));
    });
}

}  // namespace pravex::query::ui
