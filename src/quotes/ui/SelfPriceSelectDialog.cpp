/*
 * Builds the self-select window: the exchange box and available list on the left, action buttons
 * in the middle, the selected list on the right. Each action calls the editor and then rebuilds
 * both lists from the editor's state. A non-empty string from the editor is a refusal and is
 * passed to warn() instead. OK writes the editor's working list to the mode's file, and the dialog
 * closes only when that write succeeds.
 */
#include "quotes/ui/SelfPriceSelectDialog.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::quotes::ui {

SelfPriceSelectDialog::SelfPriceSelectDialog(SelfSelectEditor& editor, QString userDir, QWidget* parent)
    : QDialog(parent), editor_(editor), userDir_(std::move(userDir)), cbbExch_(new QComboBox(this)),
      lstAll_(new QListWidget(this)), lstSelect_(new QListWidget(this)),
      chkCategory_(new QCheckBox(GetTransInfo(QStringLiteral("按类别插入")), this)) {
    setObjectName(QStringLiteral("TfrmSelfPriceSelect"));
    setWindowTitle(GetTransInfo(editor_.caption()));
    resize(665, 341);
    // The order matters: combo index i is sent to the editor as exchange i + 1.
    for (const char* exchange : {"郑州交易所", "大连交易所", "上海交易所", "中金交易所", "能源交易所", "广州交易所"})
        cbbExch_->addItem(GetTransInfo(QString::fromUtf8(exchange)));
    // The category option is offered only in Normal mode.
    chkCategory_->setVisible(editor_.mode() == ListMode::Normal);
    auto* grid = new QGridLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(cbbExch_);
    left->addWidget(lstAll_);
    grid->addLayout(left, 0, 0);
    auto* buttons = new QVBoxLayout;
    // Each button's action runs inside logsys::guarded.
    auto button = [&](const QString& text, auto&& action) {
        auto* b = new QPushButton(GetTransInfo(text), this);
        connect(b, &QPushButton::clicked, this, [this, action] {
            logsys::guarded("TfrmSelfPriceSelect", "buttonClick", action);
        });
        buttons->addWidget(b);
    };
    button(QStringLiteral("右移->"), [this] {
        // The row is kept so that redraw can select the same position again.
        int sel = lstAll_->currentRow();
        const QString w = editor_.MoveRight(sel);
        // On a refusal the lists are left as they are and not redrawn.
        if (!w.isEmpty()) return warn(w);
        redraw(sel, lstSelect_->currentRow());
    });
    // -1 leaves both lists with no current row.
    button(QStringLiteral("全部右移->"), [this] { editor_.MoveAllRight(); redraw(-1, -1); });
    button(QStringLiteral("<-左移"), [this] {
        int sel = lstSelect_->currentRow();
        const QString w = editor_.MoveLeft(sel);
        if (!w.isEmpty()) return warn(w);
        redraw(lstAll_->currentRow(), sel);
    });
    button(QStringLiteral("<-全部左移"), [this] { editor_.MoveAllLeft(); redraw(-1, -1); });
    button(QStringLiteral("上移"), [this] {
        int sel = lstSelect_->currentRow();
        const QString w = editor_.MoveUp(sel);
        if (!w.isEmpty()) return warn(w);
        redraw(lstAll_->currentRow(), sel);
    });
    button(QStringLiteral("下移"), [this] {
        int sel = lstSelect_->currentRow();
        const QString w = editor_.MoveDown(sel);
        if (!w.isEmpty()) return warn(w);
        redraw(lstAll_->currentRow(), sel);
    });
    buttons->addWidget(chkCategory_);
    button(QStringLiteral("确定"), [this] { accept(); });
    button(QStringLiteral("取消"), [this] { reject(); });
    grid->addLayout(buttons, 0, 1);
    grid->addWidget(lstSelect_, 0, 2);
    connect(cbbExch_, &QComboBox::currentIndexChanged, this, [this](int i) {
        editor_.setExchange(i + 1);
        // The available list changes with the exchange, so its old row is not restored.
        redraw(-1, lstSelect_->currentRow());
    });
    connect(chkCategory_, &QCheckBox::toggled, this, [this](bool on) { editor_.setByCategory(on); });
    connect(lstAll_, &QListWidget::itemDoubleClicked, this, [this] {
        int sel = lstAll_->currentRow();
        // A double-click that is refused shows no warning.
        if (editor_.MoveRight(sel).isEmpty()) redraw(sel, lstSelect_->currentRow());
    });
    connect(lstSelect_, &QListWidget::itemDoubleClicked, this, [this] {
        int sel = lstSelect_->currentRow();
        if (editor_.MoveLeft(sel).isEmpty()) redraw(lstAll_->currentRow(), sel);
    });
    redraw(-1, -1);
}

void SelfPriceSelectDialog::redraw(int availableRow, int selectedRow) {
    lstAll_->clear();
    lstAll_->addItems(editor_.available());
    lstSelect_->clear();
    lstSelect_->addItems(editor_.selectedDisplay());
    // A row is restored only while it is still in range; after the last of 6 items moves right,
    // row 5 of the 5 left is not selected.
    if (availableRow >= 0 && availableRow < lstAll_->count()) lstAll_->setCurrentRow(availableRow);
    if (selectedRow >= 0 && selectedRow < lstSelect_->count()) lstSelect_->setCurrentRow(selectedRow);
}

void SelfPriceSelectDialog::warn(const QString& text) {
    lastWarning_ = GetTransInfo(text);
    // lastWarning_ is set even when message boxes are turned off.
    if (showWarnings_) QMessageBox::warning(this, GetTransInfo(QStringLiteral("操作提示")), lastWarning_);
}

void SelfPriceSelectDialog::accept() {
    if (!WriteListFile(ListFilePath(userDir_, editor_.mode()), editor_.working())) {
        // The dialog stays open so the choice is not lost.
        warn(QStringLiteral("自选列表保存失败！"));
        return;
    }
    QDialog::accept();
}

}  // namespace pravex::quotes::ui
