/*
 * Builds the margin window: an eleven-column grid over TQueryBailLogic, with an exchange box, a
 * criterion box and a value edit. Each show runs FormShow, which fills from the store, lets the
 * logic handle the show, hides the configured columns and queries. A query asks the logic and
 * refills. A refresh asks the logic for new answers and resets the filters, leaving the refill to
 * QueryWindows::GridRefreshed when the answers end. Fill turns the boxes into a BailFilter and
 * replaces the model's rows with what the logic returns.
 */
#include "query/ui/ufrmQueryBail.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "data/toolkit/DictText.h"
#include "logsys/AppLog.h"

namespace pravex::query::ui {

namespace {
constexpr const char* kClass = "TfrmQueryBail";
// Turns a UTF-8 Chinese literal into the text shown, through the dictionary.
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }
}  // namespace

TfrmQueryBail::TfrmQueryBail(RatePorts ports, bool english, QueryColumnSettings columns, QWidget* parent)
    : QDialog(parent), logic_(std::move(ports)), english_(english), columns_(columns) {
    setObjectName(QStringLiteral("frmQueryBail"));
    setWindowTitle(tr2("查询合约保证金"));
    model_ = MakeQueryModel(QStringLiteral("AdvGridQueryBail"),
                            {{"ExchType", "交易所", 60},
                             {"ContractCode", "合约代码", 90},
                             {"ContractName", "合约名称", 110},
                             {"Multiplier", "合约乘数", 64, grid::Align::Right},
                             {"PriceTick", "最小价差", 64, grid::Align::Right},
                             {"MinVolume", "最小下单手数", 80, grid::Align::Right},
                             {"MaxVolume", "最大下单手数", 80, grid::Align::Right},
                             {"BuyRatio", "买-保证金比例", 64, grid::Align::Right},
                             {"BuyAmount", "买-保证金金额", 80, grid::Align::Right},
                             {"SellRatio", "卖-保证金比例", 80, grid::Align::Right},
                             {"SellAmount", "卖-保证金金额", 80, grid::Align::Right}});
    cbbExchange = MakeExchangeBox(this);
    cbbCondition = new QComboBox(this);
    cbbCondition->setObjectName(QStringLiteral("cbbCondition"));
    // Fill casts the selected index straight to BailCriterion, so this order decides which
    // criterion each item picks.
    for (const char* c : {"合约代码", "合约名称", "合约乘数", "最小价差", "最小下单手数", "最大下单手数", "保证金比例"})
        cbbCondition->addItem(tr2(c));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    // Accepts any text without a space character.
    edtValue->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ]*")), edtValue));
    btnQuery = MakeButton("btnQuery", "查询", this);
    btnRefresh = MakeButton("btnRefresh", "刷新", this);
    btnOK = MakeButton("btnOK", "确定", this);
    AdvGridQueryBail = MakeQueryView(*model_, this, kClass, Export);
    AdvGridQueryBail->setObjectName(QStringLiteral("AdvGridQueryBail"));

    LayOutRateWindow(this, {{{"交易所", cbbExchange}, {"筛选条件", cbbCondition}, {"值", edtValue}},
                            AdvGridQueryBail, btnQuery, btnRefresh, btnOK});
    resize(900, 520);

    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
    // Closing only hides the dialog; QueryWindows keeps and reshows the same window.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
    connect(edtValue, &QLineEdit::returnPressed, this, [this] { btnQueryClick(); });
    // Picking another exchange re-queries at once.
    connect(cbbExchange, &QComboBox::currentIndexChanged, this, [this] { btnQueryClick(); });
}

TfrmQueryBail::~TfrmQueryBail() = default;

void TfrmQueryBail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmQueryBail::FormShow() {
    logsys::guarded(kClass, "FormShow", [&] {
        // The stored rows show first; btnQueryClick at the end queries and fills again.
        Fill();
        logic_.FormShow();
        // Hidden columns are applied again on each show, so settings changed since the last show
        // take effect.
        ApplyHiddenColumns(*model_, HiddenQueryColumns(model_->gridName(), columns_));
        btnQueryClick();
    });
}

void TfrmQueryBail::btnQueryClick() {
    logsys::guarded(kClass, "btnQueryClick", [&] {
        btnQuery->setEnabled(false);
        logic_.Query();
        Fill();
        btnQuery->setEnabled(true);
    });
}

void TfrmQueryBail::btnRefreshClick() {
    logsys::guarded(kClass, "btnRefreshClick", [&] {
        const Refusal r = logic_.Refresh();
        // A refusal goes to the ShowRefusal hook or a message box and returns before the filters
        // are touched.
        if (r != Refusal::None) return ShowRefusal ? ShowRefusal(RefusalText(r)) : ShowQueryRefusal(this, RefusalText(r));
        // The answers refill the grid when they end.
        const QSignalBlocker quiet(cbbExchange);
        cbbExchange->setCurrentIndex(0);
        edtValue->clear();
    });
}

void TfrmQueryBail::Fill() {
    logsys::guarded(kClass, "Fill", [&] {
        BailFilter f;
        // The exchange code comes from the item data that MakeExchangeBox stores.
        f.exchange = cbbExchange->currentData().toString();
        f.value = edtValue->text();
        // currentIndex is -1 when nothing is selected, and that falls back to criterion 0.
        f.criterion = BailCriterion(std::max(0, cbbCondition->currentIndex()));
        f.english = english_;
        SetQueryRows(*model_, logic_.Fill(f));
    });
}

}  // namespace pravex::query::ui
