/*
 * Builds the history window around three grid models held elsewhere, one tab each for orders,
 * trades and transfers. Construction translates the headers and hides the configured columns on
 * those models, then builds for each tab a date pair, a query button and a view whose key presses
 * this dialog filters. Each show resets the dates and selects the first tab. A query clears the
 * tab's sort and asks TQueryHisdataLogic. Down or Page Down on the last row asks the logic for the
 * next page, and Answered passes it each ended answer's continuation.
 */
#include "query/ui/ufrmQueryHisdata.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/toolkit/DictText.h"
#include "grid/GridHeaders.h"
#include "logsys/AppLog.h"

namespace pravex::query::ui {

namespace {
constexpr const char* kClass = "TfrmQueryHisdata";
QString tr2(const char* text) { return dict::translated(QString::fromUtf8(text)); }
// Index i matches HisTab(i) and models_[i]. The keys suffix the object names, for example
// "dtpBegin" + "Entrust" gives "dtpBeginEntrust".
constexpr const char* kTabNames[] = {"历史委托", "历史成交", "历史转账"};
constexpr const char* kTabKeys[] = {"Entrust", "Busin", "Bank"};
}  // namespace

TfrmQueryHisdata::TfrmQueryHisdata(HisdataPorts ports, std::array<grid::TGridModel*, 3> models, int tradeDate,
                                   QDate today, QueryColumnSettings columns, QWidget* parent)
    : QDialog(parent), logic_(std::move(ports)), models_(models), tradeDate_(tradeDate), today_(today) {
    logsys::guarded(kClass, "FormCreate", [&] {
        setObjectName(QStringLiteral("frmQueryHisdata"));
        setWindowTitle(tr2("历史查询"));
        // The history grids are not styled with the main window's: their headers follow the language here.
        for (grid::TGridModel* m : models_) {
            grid::TranslateHeaders(m->layout(), QStringLiteral("PravexClient.frmQueryHisdata"));
            // The models are reached through pointers, so the translation and hidden widths are
            // set on the models themselves.
            ApplyHiddenColumns(*m, HiddenQueryColumns(m->gridName(), columns));
        }
        pcHis = new QTabWidget(this);
        pcHis->setObjectName(QStringLiteral("pcHis"));
        for (std::size_t i = 0; i < 3; ++i) {
            const HisTab tab = HisTab(i);
            auto* page = new QWidget(pcHis);
            dtpBegin[i] = new QDateEdit(page);
            dtpEnd[i] = new QDateEdit(page);
            for (QDateEdit* d : {dtpBegin[i], dtpEnd[i]}) {
                d->setCalendarPopup(true);
                d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
            }
            dtpBegin[i]->setObjectName(QStringLiteral("dtpBegin") + QLatin1String(kTabKeys[i]));
            dtpEnd[i]->setObjectName(QStringLiteral("dtpEnd") + QLatin1String(kTabKeys[i]));
            btnQuery[i] = MakeButton("btnQuery", "查询", page);
            // MakeButton names each button "btnQuery"; the tab key makes the three names distinct.
            btnQuery[i]->setObjectName(QStringLiteral("btnQuery") + QLatin1String(kTabKeys[i]));
            grids[i] = MakeQueryView(*models_[i], page, kClass, Export);
            // Sends the grid's key presses to eventFilter below, which handles paging.
            grids[i]->installEventFilter(this);
            auto* top = new QHBoxLayout;
            top->addWidget(new QLabel(tr2("起始日期"), page));
            top->addWidget(dtpBegin[i]);
            top->addWidget(new QLabel(tr2("结束日期"), page));
            top->addWidget(dtpEnd[i]);
            top->addWidget(btnQuery[i]);
            top->addStretch(1);
            auto* layout = new QVBoxLayout(page);
            layout->addLayout(top);
            layout->addWidget(grids[i], 1);
            pcHis->addTab(page, tr2(kTabNames[i]));
            // The tab is captured by value, so each button queries its own tab.
            connect(btnQuery[i], &QPushButton::clicked, this, [this, tab] { btnQueryClick(tab); });
        }
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(pcHis);
        resize(1000, 560);
    });
}

void TfrmQueryHisdata::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TfrmQueryHisdata::FormShow() {
    logsys::guarded(kClass, "FormShow", [&] {
        logic_.FormShow();
        // The begin and end dates both get the same date, so the default range is a single day.
        const QDate start = DefaultHistoryDate(tradeDate_, today_);
        for (std::size_t i = 0; i < 3; ++i) {
            dtpBegin[i]->setDate(start);
            dtpEnd[i]->setDate(start);
        }
        pcHis->setCurrentIndex(0);
    });
}

void TfrmQueryHisdata::refuse(const QString& text) {
    if (ShowRefusal) ShowRefusal(text);
    else ShowQueryRefusal(this, text);
}

void TfrmQueryHisdata::btnQueryClick(HisTab tab) {
    logsys::guarded(kClass, "btnQueryClick", [&] {
        const std::size_t i = std::size_t(tab);
        models_[i]->sortState() = grid::SortState{};  // rows in the counter's order while pages arrive
        // An empty refusal means the logic accepted the query.
        const QString refusal = logic_.Query(tab, dtpBegin[i]->date(), dtpEnd[i]->date(), tradeDate_);
        if (!refusal.isEmpty()) refuse(refusal);
    });
}

void TfrmQueryHisdata::NextPage(HisTab tab) {
    logsys::guarded(kClass, "AdvGridKeyDown", [&] {
        const QString refusal = logic_.NextPage(tab);
        if (!refusal.isEmpty()) refuse(refusal);
    });
}

bool TfrmQueryHisdata::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (std::size_t i = 0; i < 3; ++i) {
            // Only key presses on this tab's grid, and only Down or Page Down, can page.
            if (watched != grids[i] || (key != Qt::Key_Down && key != Qt::Key_PageDown)) continue;
            const int rows = models_[i]->rowCount();
            // rows > 0 keeps an empty grid from comparing the selection against -1.
            if (rows > 0 && grids[i]->selectedRow() == rows - 1) NextPage(HisTab(i));
        }
    }
    // The key event still passes on, so the grid moves its cursor as usual.
    return QDialog::eventFilter(watched, event);
}

}  // namespace pravex::query::ui
