/*
 * The parked-order list page: a tick-all box, send and delete buttons, a note, and a grid with a
 * modify context action. Load shows the given orders newest first and keeps a copy in shown_, so
 * row indices map back to orders for TickedNumbers, OrderAt and CellText. User actions go to the
 * OnSend, OnDelete, OnModify and OnDoubleClick callbacks, each run inside logsys::guarded with the
 * class and handler name. The page itself never reads or writes the file.
 */
#include "orders/parked/ui/ParkedOrdersPage.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "orders/EntrustChoices.h"

namespace pravex::orders::parked::ui {

namespace {

// Class name passed to logsys::guarded as the tag for every handler.
constexpr const char* kClass = "TParkedOrdersPage";

// Takes UTF-8 literals and returns their translation.
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
// Uses the dictionary table and trims the result.
QString dict(const QString& text) { return GetTransInfo(text, i18n::kTransDict).trimmed(); }
// An empty field gives a null QChar for the text lookups.
QChar first(const QString& s) { return s.isEmpty() ? QChar() : s.at(0); }

// Grid column 0 is the tick; the remaining eleven headers match, in order, the texts Load fills
// into columns 1 to 11.
const char* const kHeaders[] = {"选中", "预埋单号", "合约代码", "买卖", "开平", "委托价格", "委托手数", "投机套保",
                                "预埋时间", "交易编码", "状态", "编号"};

}  // namespace

const QStringList& TParkedOrdersPage::ColumnNames() {
    // Index for index with kHeaders, so CellText can find a grid column by its name.
    static const QStringList names{"Selected",      "PreEntrustNo", "ContractCode", "EntrustBS",
                                   "EntrustKP",     "EntrustPrice", "EntrustAmount", "Hedge",
                                   "EntrustTime",   "FutuAccount",  "Status",        "ID"};
    return names;
}

TParkedOrdersPage::TParkedOrdersPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tsPreEntrust"));
    chkSelectAll = new QCheckBox(tr2("全选"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    btnSendPreEntrust = new QPushButton(tr2("发送选中"), this);
    btnSendPreEntrust->setObjectName(QStringLiteral("btnSendPreEntrust"));
    btnDeletePreEntrust = new QPushButton(tr2("删除选中"), this);
    btnDeletePreEntrust->setObjectName(QStringLiteral("btnDeletePreEntrust"));
    lblPreEntrustNote = new QLabel(tr2("预埋单发出后即从列表中删除，柜台拒单请看委托提示；保护价不保存。"), this);
    lblPreEntrustNote->setObjectName(QStringLiteral("lblPreEntrustNote"));

    // The column count comes from the header array, so adding a header also adds a grid column.
    AdvGridPreEntrust = new QTableWidget(0, int(std::size(kHeaders)), this);
    AdvGridPreEntrust->setObjectName(QStringLiteral("AdvGridPreEntrust"));
    QStringList headers;
    for (const char* h : kHeaders) headers << tr2(h);
    AdvGridPreEntrust->setHorizontalHeaderLabels(headers);
    AdvGridPreEntrust->verticalHeader()->hide();
    AdvGridPreEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Selection is a single row; multi-row actions use the ticks in column 0 instead.
    AdvGridPreEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    AdvGridPreEntrust->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvGridPreEntrust->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mniPreMody = new QAction(tr2("修改"), AdvGridPreEntrust);
    mniPreMody->setObjectName(QStringLiteral("mniPreMody"));
    // Right-clicking the grid shows the grid's actions, here only the modify entry.
    AdvGridPreEntrust->setContextMenuPolicy(Qt::ActionsContextMenu);
    AdvGridPreEntrust->addAction(mniPreMody);

    auto* bar = new QHBoxLayout;
    bar->addWidget(chkSelectAll);
    bar->addWidget(btnSendPreEntrust);
    bar->addWidget(btnDeletePreEntrust);
    bar->addWidget(lblPreEntrustNote, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(AdvGridPreEntrust, 1);

    // clicked fires only on user clicks, so setting the box from code does not tick rows. TickAll
    // does not update the box.
    connect(chkSelectAll, &QCheckBox::clicked, this,
            [this](bool on) { logsys::guarded(kClass, "chkSelectAllClick", [&] { TickAll(on); }); });
    connect(btnSendPreEntrust, &QPushButton::clicked, this, [this] {
        // Callbacks may be unset; an empty one makes the button do nothing.
        logsys::guarded(kClass, "btnSendPreEntrustClick", [&] { if (OnSend) OnSend(); });
    });
    connect(btnDeletePreEntrust, &QPushButton::clicked, this, [this] {
        logsys::guarded(kClass, "btnDeletePreEntrustClick", [&] { if (OnDelete) OnDelete(); });
    });
    connect(mniPreMody, &QAction::triggered, this, [this] {
        logsys::guarded(kClass, "mniPreModyClick", [&] {
            // currentRow is -1 with no selection; OrderAt then returns null and the callback is
            // skipped.
            const int row = AdvGridPreEntrust->currentRow();
            if (OnModify && OrderAt(row)) OnModify(row);
        });
    });
    // The clicked column is ignored; only the row is passed on.
    connect(AdvGridPreEntrust, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        logsys::guarded(kClass, "AdvGridPreEntrustDblClickCell", [&] {
            if (OnDoubleClick && OrderAt(row)) OnDoubleClick(row);
        });
    });
}

void TParkedOrdersPage::Load(const QVector<ParkedOrder>& orders) {
    // The current row is remembered so the rebuilt grid keeps roughly the same position.
    const int current = AdvGridPreEntrust->currentRow();
    shown_.clear();
    // The file is oldest first, so the order is reversed: A, B, C are shown as C, B, A.
    for (qsizetype i = orders.size() - 1; i >= 0; --i) shown_.push_back(orders.at(i));
    // Every cell is replaced below, so all ticks reset to unchecked on each Load.
    AdvGridPreEntrust->setRowCount(int(shown_.size()));
    for (int r = 0; r < int(shown_.size()); ++r) {
        const ParkedOrder& o = shown_.at(r);
        auto* tick = new QTableWidgetItem;
        // The tick item can be checked but carries no text and cannot be edited.
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(Qt::Unchecked);
        AdvGridPreEntrust->setItem(r, 0, tick);
        // Status "1" shows the sent text; any other status shows the not-sent text.
        const QString texts[] = {o.number,
                                 o.code,
                                 dict(DirectionText(first(o.direction))),
                                 dict(OffsetText(first(o.offset))),
                                 o.price,
                                 o.volume,
                                 dict(HedgeText(first(o.hedge))),
                                 o.time,
                                 o.tradingCode,
                                 o.status == QLatin1String("1") ? tr2("已发送") : tr2("未发送"),
                                 QString::number(r + 1)};
        for (int c = 0; c < int(std::size(texts)); ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            AdvGridPreEntrust->setItem(r, c + 1, item);
        }
    }
    // Clamping keeps the cursor valid: a current row of 5 with 3 rows becomes 2, and -1 becomes 0.
    // Column 1 is focused.
    if (!shown_.isEmpty()) AdvGridPreEntrust->setCurrentCell(std::clamp(current, 0, int(shown_.size()) - 1), 1);
}

// Numbers come in top-down row order, which Send then walks from the last one.
QStringList TParkedOrdersPage::TickedNumbers() const {
    QStringList out;
    for (int r = 0; r < int(shown_.size()); ++r) {
        const QTableWidgetItem* tick = AdvGridPreEntrust->item(r, 0);
        if (tick && tick->checkState() == Qt::Checked) out << shown_.at(r).number;
    }
    return out;
}

void TParkedOrdersPage::TickAll(bool on) {
    for (int r = 0; r < int(shown_.size()); ++r)
        if (QTableWidgetItem* tick = AdvGridPreEntrust->item(r, 0)) tick->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// The pointer stays valid only until the next Load rebuilds shown_.
const ParkedOrder* TParkedOrdersPage::OrderAt(int row) const {
    return row >= 0 && row < int(shown_.size()) ? &shown_.at(row) : nullptr;
}

int TParkedOrdersPage::RowCount() const { return int(shown_.size()); }

QString TParkedOrdersPage::CellText(int row, const QString& column) const {
    // An unknown column name gives -1 and an empty result. "Selected" finds the tick item, whose
    // text is empty.
    const int c = int(ColumnNames().indexOf(column));
    const QTableWidgetItem* item = c >= 0 ? AdvGridPreEntrust->item(row, c) : nullptr;
    return item ? item->text() : QString();
}

}  // namespace pravex::orders::parked::ui
