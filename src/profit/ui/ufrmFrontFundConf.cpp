/*
 * A dialog for editing the bar layout. The left list holds hidden figures in tag order, and the
 * right list holds shown ones in slot order; buttons or double-clicks move items between the lists
 * and reorder the right list. Colour picks are written straight into copy_, while the order of the
 * right list is read only when the user confirms with 确定. Then ApplyConfig either yields the
 * layout, stored in result_ before the dialog accepts, or a refusal shown through Warn or a
 * message box. When the PickColour and Warn hooks are set, they replace the standard dialogs.
 */
#include "profit/ui/ufrmFrontFundConf.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "profit/ui/ufrmRealPL.h"

namespace pravex::profit::ui {

namespace {
constexpr const char* kClass = "TfrmFrontFundConf";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// The tag is stored in UserRole, so ShownTags and the colour boxes never rely on caption text;
// trim drops the trailing blank some captions carry, such as "期初权益 ".
QListWidgetItem* itemOf(int tag) {
    auto* item = new QListWidgetItem(tr2(FigureTable()[std::size_t(tag)].caption).trimmed());
    item->setData(Qt::UserRole, tag);
    return item;
}
// A null item gives -1, which showColours treats as no figure and hides every colour box.
int tagOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toInt() : -1; }
}  // namespace

// copy_ is the dialog's own layout, so Cancel leaves the caller's layout untouched.
TfrmFrontFundConf::TfrmFrontFundConf(const BarLayout& layout, QWidget* parent) : QDialog(parent), copy_(layout) {
    setObjectName(QStringLiteral("frmFrontFundConf"));
    setWindowTitle(tr2("资金栏自定义"));
    auto* all = new QGroupBox(tr2("所有信息"), this);
    lstAll = new QListWidget(all);
    lstAll->setObjectName(QStringLiteral("lstAll"));
    (new QVBoxLayout(all))->addWidget(lstAll);
    auto* shown = new QGroupBox(tr2("显示信息"), this);
    lstShown = new QListWidget(shown);
    lstShown->setObjectName(QStringLiteral("lstShown"));
    (new QVBoxLayout(shown))->addWidget(lstShown);
    btnAdd = new QPushButton(QStringLiteral(">>"), this);
    btnRemove = new QPushButton(QStringLiteral("<<"), this);
    btnUp = new QPushButton(tr2("上移"), this);
    btnDown = new QPushButton(tr2("下移"), this);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnRemove, btnUp, btnDown}) moves->addWidget(b);
    moves->addStretch();
    auto* lists = new QHBoxLayout;
    lists->addWidget(all);
    lists->addLayout(moves);
    lists->addWidget(shown);

    auto* colours = new QGroupBox(tr2("颜色配置"), this);
    auto* colourLayout = new QHBoxLayout(colours);
    for (int i = 0; i < 3; ++i) {
        lblColour[i] = new QLabel(colours);
        btnColour[i] = new QPushButton(colours);
        btnColour[i]->setObjectName(QStringLiteral("btnColour%1").arg(i + 1));
        btnColour[i]->setFixedWidth(40);
        colourLayout->addWidget(lblColour[i]);
        colourLayout->addWidget(btnColour[i]);
        connect(btnColour[i], &QPushButton::clicked, this,
                [this, i] { logsys::guarded(kClass, "btnColourClick", [&] { chooseColour(i); }); });
    }
    colourLayout->addStretch();

    auto* sizes = new QHBoxLayout;
    edtWidth = new QLineEdit(QString::number(copy_.width), this);
    edtHeight = new QLineEdit(QString::number(copy_.height), this);
    for (QLineEdit* e : {edtWidth, edtHeight}) {
        // The pattern accepts only digits, the empty text included; ApplyConfig turns an empty box
        // into 150 or 40.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
        e->setMaximumWidth(60);
    }
    sizes->addWidget(new QLabel(tr2("显示宽度"), this));
    sizes->addWidget(edtWidth);
    sizes->addWidget(new QLabel(tr2("显示高度"), this));
    sizes->addWidget(edtHeight);
    sizes->addStretch();
    btnOk = new QPushButton(tr2("确定"), this);
    btnCancel = new QPushButton(tr2("取消"), this);
    sizes->addWidget(btnOk);
    sizes->addWidget(btnCancel);

    auto* main = new QVBoxLayout(this);
    main->addLayout(lists);
    main->addWidget(colours);
    main->addLayout(sizes);

    connect(btnAdd, &QPushButton::clicked, this, [this] { MoveToShown(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { MoveToAll(); });
    connect(lstAll, &QListWidget::itemDoubleClicked, this, [this] { MoveToShown(); });
    connect(lstShown, &QListWidget::itemDoubleClicked, this, [this] { MoveToAll(); });
    connect(btnUp, &QPushButton::clicked, this, [this] { MoveShown(-1); });
    connect(btnDown, &QPushButton::clicked, this, [this] { MoveShown(1); });
    // Both lists feed the one colour panel, so the figure whose current item changed last is the
    // one whose colours are edited.
    for (QListWidget* list : {lstAll, lstShown})
        connect(list, &QListWidget::currentItemChanged, this,
                [this](QListWidgetItem* item) { showColours(tagOf(item)); });
    connect(btnOk, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnOkClick", [&] { btnOkClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // fill reads only the slots of copy_; showColours(-1) hides the colour boxes until an item
    // becomes current.
    fill();
    showColours(-1);
}

void TfrmFrontFundConf::fill() {
    lstAll->clear();
    lstShown->clear();
    for (int tag = 0; tag < kFigureCount; ++tag)
        if (copy_.figures[std::size_t(tag)].slot < 0) lstAll->addItem(itemOf(tag));
    for (int tag : copy_.ShownInOrder()) lstShown->addItem(itemOf(tag));
}

void TfrmFrontFundConf::MoveToShown() {
    // With no current row, takeItem gets -1 and returns null, so nothing moves. The moved item is
    // appended and made current, which updates the colour panel.
    if (QListWidgetItem* item = lstAll->takeItem(lstAll->currentRow())) {
        lstShown->addItem(item);
        lstShown->setCurrentItem(item);
    }
}

void TfrmFrontFundConf::MoveToAll() {
    if (QListWidgetItem* item = lstShown->takeItem(lstShown->currentRow())) {
        lstAll->addItem(item);
        lstAll->setCurrentItem(item);
    }
}

// A step past either end is ignored: row 0 with step -1 gives to = -1 and returns.
void TfrmFrontFundConf::MoveShown(int step) {
    const int row = lstShown->currentRow();
    const int to = row + step;
    if (row < 0 || to < 0 || to >= lstShown->count()) return;
    QListWidgetItem* item = lstShown->takeItem(row);
    lstShown->insertItem(to, item);
    lstShown->setCurrentRow(to);
}

std::vector<int> TfrmFrontFundConf::ShownTags() const {
    std::vector<int> tags;
    for (int i = 0; i < lstShown->count(); ++i) tags.push_back(tagOf(lstShown->item(i)));
    return tags;
}

// The tag is stored for chooseColour. Boxes beyond the figure's name count are hidden, and each
// shown button is painted with the stored colour converted through ColourOf.
void TfrmFrontFundConf::showColours(int tag) {
    colourTag_ = tag;
    const QStringList names = tag >= 0 ? ColourNames(tag) : QStringList();
    for (int i = 0; i < 3; ++i) {
        const bool shown = i < names.size();
        lblColour[i]->setVisible(shown);
        btnColour[i]->setVisible(shown);
        if (!shown) continue;
        lblColour[i]->setText(tr2(names[i].toUtf8().constData()));
        btnColour[i]->setStyleSheet(QStringLiteral("background: %1").arg(ColourOf(copy_.figures[std::size_t(tag)].colours[i]).name()));
    }
}

// The new colour goes into copy_ at once, so it stays with the figure whether it is shown or
// hidden, and Cancel discards it. The PickColour hook may change colour and reports whether a
// colour was picked; otherwise QColorDialog returns an invalid colour on cancel, which leaves c
// unchanged.
void TfrmFrontFundConf::chooseColour(int index) {
    if (colourTag_ < 0) return;
    std::int32_t& c = copy_.figures[std::size_t(colourTag_)].colours[index];
    QColor colour = ColourOf(c);
    const bool picked = PickColour ? PickColour(colour) : [&] {
        const QColor chosen = QColorDialog::getColor(colour, this);
        if (chosen.isValid()) colour = chosen;
        return chosen.isValid();
    }();
    if (!picked) return;
    c = WindowsColourOf(colour);
    showColours(colourTag_);
}

// On a refusal the dialog stays open and result_ keeps its previous value; only a successful
// outcome replaces it.
void TfrmFrontFundConf::btnOkClick() {
    const ConfigOutcome outcome = ApplyConfig(copy_, ShownTags(), edtWidth->text(), edtHeight->text());
    if (!outcome.ok) {
        const QString text = tr2(outcome.error);
        if (Warn)
            Warn(text);
        else
            QMessageBox::warning(this, tr2("操作提示"), text);
        return;
    }
    result_ = outcome.layout;
    accept();
}

}  // namespace pravex::profit::ui
