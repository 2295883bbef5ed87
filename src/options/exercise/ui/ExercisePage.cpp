/*
 * Builds the "期权执行" page: an exchange box with three action buttons, a trial bar holding a numeric
 * price box, and a vertical splitter with the positions grid above the application-flow grid.
 * Buttons, box changes and double clicks all reach one of the owner's std::function hooks through
 * a logged guard. A hook that is unset does nothing, and a hook that fails does not escape into
 * Qt's event loop. The page also watches both grids' focus events and reports them through
 * OnGridFocus.
 */
#include "options/exercise/ui/ExercisePage.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "grid/ui/GridView.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::options::ui {
namespace {

QString tr2(const char* text) { return i18n::Translator::current().GetTransInfo(QString::fromUtf8(text)); }

// This array runs parallel to kExchangeNames by index, so keep both in the same order and length.
// Slot 0 pairs with "全部" and holds no code.
constexpr const char* kExchangeCodes[] = {"", "F1", "F2", "F3", "F4", "F5", "F6"};
constexpr const char* kExchangeNames[] = {"全部", "郑州", "大连", "上海", "中金", "能源", "广州"};

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(tr2(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Runs a hook of the page with the failure logged, never thrown into Qt.
void call(const std::function<void()>& hook, const char* method) {
    // An unset hook is skipped. Otherwise the method name goes to logsys::guarded so a failure is
    // logged under the name of the event that caused it.
    if (hook) logsys::guarded("TExercisePage", method, hook);
}

}  // namespace

TExercisePage::TExercisePage(grid::TGridModel& holds, grid::TGridModel& flows, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsOptionExec"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr2("交易类别"), this));
    cbbCbbExchType = new QComboBox(this);
    cbbCbbExchType->setObjectName(QStringLiteral("cbbCbbExchType"));
    for (const char* name : kExchangeNames) cbbCbbExchType->addItem(tr2(name));
    top->addWidget(cbbCbbExchType);
    btnOptionExectAsk = button(this, "btnOptionExectAsk", "申请递交");
    btnOptionDrop = button(this, "btnOptionDrop", "取消申请");
    btnQueryHoldByHand = button(this, "btnQueryHoldByHand", "查询");
    top->addWidget(btnOptionExectAsk);
    top->addWidget(btnOptionDrop);
    top->addWidget(btnQueryHoldByHand);
    top->addStretch();

    auto* trial = new QHBoxLayout;
    trial->addWidget(new QLabel(tr2("标的指数价格【中金执行试算】"), this));
    edtunderlying_price = new QLineEdit(this);
    edtunderlying_price->setObjectName(QStringLiteral("edtunderlying_price"));
    // The box accepts 0 to 1e9 with up to six decimals. Standard notation stops the box from
    // accepting exponent forms such as "1e3".
    auto* digits = new QDoubleValidator(0, 1e9, 6, edtunderlying_price);
    digits->setNotation(QDoubleValidator::StandardNotation);
    edtunderlying_price->setValidator(digits);
    trial->addWidget(edtunderlying_price);
    btnQueryOption = button(this, "btnQueryOption", "查询");
    trial->addWidget(btnQueryOption);
    trial->addStretch();

    auto* split = new QSplitter(Qt::Vertical, this);
    AdvGridOption = new grid::TGridView(split);
    AdvGridOption->setObjectName(QStringLiteral("AdvGridOption"));
    AdvGridOption->setGridModel(&holds);
    AdvGridOption_ExcuFlows = new grid::TGridView(split);
    AdvGridOption_ExcuFlows->setObjectName(QStringLiteral("AdvGridOption_ExcuFlows"));
    AdvGridOption_ExcuFlows->setToolTip(tr2("期权申请执行流水"));
    AdvGridOption_ExcuFlows->setGridModel(&flows);

    AdvGridOption->setAlwaysFit({QStringLiteral("BSExecProfit")});
    // The page filters both grids' events so that eventFilter sees their FocusIn and FocusOut.
    // Without these two lines OnGridFocus is never called.
    AdvGridOption->installEventFilter(this);
    AdvGridOption_ExcuFlows->installEventFilter(this);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->addLayout(top);
    v->addLayout(trial);
    v->addWidget(split, 1);

    connect(btnOptionExectAsk, &QPushButton::clicked, this, [this] { call(OnApply, "btnOptionExectAskClick"); });
    connect(btnOptionDrop, &QPushButton::clicked, this, [this] { call(OnCancel, "btnOptionDropClick"); });
    connect(btnQueryHoldByHand, &QPushButton::clicked, this, [this] { call(OnQuery, "btnQueryHoldByHandClick"); });
    // The new exchange takes effect because the owner reads it back through ExchangeCode when
    // OnQuery runs.
    connect(cbbCbbExchType, &QComboBox::currentIndexChanged, this, [this] { call(OnQuery, "cbbCbbExchTypeChange"); });
    // The trial bar asks for the financial exchange's positions.
    connect(btnQueryOption, &QPushButton::clicked, this, [this] {
        // Index 4 is "中金" in kExchangeNames. If that exchange is already chosen, the query runs at
        // once. Otherwise setting the index fires currentIndexChanged, and the connection above
        // calls OnQuery exactly once, so this branch adds no second call.
        if (cbbCbbExchType->currentIndex() == 4) call(OnQuery, "btnQueryOptionClick");
        else cbbCbbExchType->setCurrentIndex(4);
    });
    connect(AdvGridOption, &QAbstractItemView::doubleClicked, this, [this] { call(OnApply, "AdvGridOptionDblClickCell"); });
    connect(AdvGridOption_ExcuFlows, &QAbstractItemView::doubleClicked, this,
            [this] { call(OnCancel, "AdvGridOption_ExcuFlowsDblClickCell"); });
}

// The filter only reports and never consumes. Every event is passed on to QWidget::eventFilter, so
// the grids still get their own focus handling.
bool TExercisePage::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::FocusIn || type == QEvent::FocusOut) &&
        (watched == AdvGridOption || watched == AdvGridOption_ExcuFlows) && OnGridFocus) {
        // FocusIn maps to true and FocusOut to false. The log names differ so the two can be told
        // apart.
        const bool in = type == QEvent::FocusIn;
        logsys::guarded("TExercisePage", in ? "AdvGridOptionEnter" : "AdvGridOptionExit", [&] { OnGridFocus(in); });
    }
    return QWidget::eventFilter(watched, event);
}

// Only indexes 1 to 6 map into kExchangeCodes. Index 0 ("全部") and -1 (an empty box) both yield an
// empty string. For example, index 2 gives "F2".
QString TExercisePage::ExchangeCode() const {
    const int i = cbbCbbExchType->currentIndex();
    return i > 0 && i < 7 ? QString::fromLatin1(kExchangeCodes[i]) : QString();
}

}  // namespace pravex::options::ui
