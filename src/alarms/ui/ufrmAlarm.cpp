/*
 * Edits copies of the alarm settings and the alarm sound entry in a modal dialog. The grid is the
 * working list: each add, modify and delete reads all rows with Rows, changes the vector with the
 * AlarmSettingsLogic helpers, and writes it back with setRows. btnOkClick turns the widgets and
 * rows into settings_ and sound_, which the caller reads through ResultSettings and ResultSound;
 * cancelling leaves them as passed in. When set, the std::function hooks replace the modal
 * dialogs, the file chooser and the sound output.
 */
#include "alarms/ui/ufrmAlarm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "alarms/ui/ufrmAddAlarm.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::alarms::ui {

namespace {
constexpr const char* kClass = "TfrmAlarm";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

TfrmAlarm::TfrmAlarm(const AlarmSettings& settings, const SoundEntry& alarmSound, int language, QWidget* parent)
    : QDialog(parent), settings_(settings), sound_(alarmSound), language_(language) {
    setObjectName(QStringLiteral("frmAlarm"));
    setWindowTitle(tr2("预警设置"));
    chkEnable = new QCheckBox(tr2("启用预警"), this);
    chkEnable->setChecked(settings.enable);
    rbSound = new QRadioButton(tr2("声音提示"), this);
    rbWindow = new QRadioButton(tr2("弹出框提示"), this);
    (settings.hintType == 0 ? rbSound : rbWindow)->setChecked(true);
    edtSoundPath = new QLineEdit(alarmSound.path, this);
    edtSoundPath->setMaxLength(255);
    edtInterval = new QLineEdit(QString::number(alarmSound.delaySeconds), this);
    edtInterval->setMaximumWidth(50);
    btnBrowse = new QPushButton(tr2("浏览"), this);
    btnPlay = new QPushButton(tr2("播放"), this);
    btnStop = new QPushButton(tr2("停止"), this);

    auto* hint = new QGroupBox(this);
    auto* hintLayout = new QGridLayout(hint);
    hintLayout->addWidget(chkEnable, 0, 0);
    hintLayout->addWidget(rbSound, 0, 1);
    hintLayout->addWidget(rbWindow, 0, 2);
    hintLayout->addWidget(edtSoundPath, 1, 0, 1, 3);
    hintLayout->addWidget(btnBrowse, 1, 3);
    hintLayout->addWidget(btnPlay, 1, 4);
    hintLayout->addWidget(btnStop, 1, 5);
    hintLayout->addWidget(new QLabel(tr2("连续播放间隔"), hint), 2, 0);
    hintLayout->addWidget(edtInterval, 2, 1);

    grdAlarm = new QTableWidget(0, 5, this);
    grdAlarm->setObjectName(QStringLiteral("grdAlarm"));
    grdAlarm->setHorizontalHeaderLabels({tr2("预警名称"), tr2("预警类型"), tr2("预警条件"), tr2("预警值"), tr2("已触发")});
    grdAlarm->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAlarm->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdAlarm->setSelectionMode(QAbstractItemView::SingleSelection);
    grdAlarm->horizontalHeader()->setStretchLastSection(true);
    grdAlarm->verticalHeader()->hide();
    setRows(RowsOf(settings.items, language));

    btnAdd = new QPushButton(tr2("新增"), this);
    btnModify = new QPushButton(tr2("修改"), this);
    btnDelete = new QPushButton(tr2("删除"), this);
    btnOk = new QPushButton(tr2("确定"), this);
    btnCancel = new QPushButton(tr2("取消"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnAdd, btnModify, btnDelete}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(hint);
    main->addWidget(grdAlarm);
    main->addLayout(buttons);
    resize(560, 380);

    // Wraps a member function so it runs under logsys::guarded with its method name; the
    // double-click reuses btnModifyClick under its own name.
    auto slot = [this](const char* method, void (TfrmAlarm::*fn)()) {
        return [this, method, fn] { logsys::guarded(kClass, method, [&] { (this->*fn)(); }); };
    };
    connect(btnAdd, &QPushButton::clicked, this, slot("btnAddClick", &TfrmAlarm::btnAddClick));
    connect(btnModify, &QPushButton::clicked, this, slot("btnModifyClick", &TfrmAlarm::btnModifyClick));
    connect(grdAlarm, &QTableWidget::cellDoubleClicked, this, slot("grdAlarmDblClick", &TfrmAlarm::btnModifyClick));
    connect(btnDelete, &QPushButton::clicked, this, slot("btnDeleteClick", &TfrmAlarm::btnDeleteClick));
    connect(btnOk, &QPushButton::clicked, this, slot("btnOkClick", &TfrmAlarm::btnOkClick));
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        logsys::guarded(kClass, "btnBrowseClick", [&] {
            // The process's current directory is saved here and restored after the choice,
            // whatever the dialog does to it.
            const QString dir = QDir::currentPath();
            const QString file = ChooseFile ? ChooseFile()
                                            : QFileDialog::getOpenFileName(this, tr2("浏览"), QString(), tr2("声音文件") + QStringLiteral("(*.wav)"));
            QDir::setCurrent(dir);
            if (!file.isEmpty()) edtSoundPath->setText(file);
        });
    });
    // Without a Play or Stop hook, these buttons do nothing.
    connect(btnPlay, &QPushButton::clicked, this, [this] { if (Play) Play(edtSoundPath->text()); });
    connect(btnStop, &QPushButton::clicked, this, [this] { if (Stop) Stop(); });
}

std::vector<AlarmRow> TfrmAlarm::Rows() const {
    std::vector<AlarmRow> rows;
    for (int r = 0; r < grdAlarm->rowCount(); ++r) {
        AlarmRow row;
        // Cells without an item read as empty text, so every row has five cells.
        for (int c = 0; c < 5; ++c) row << (grdAlarm->item(r, c) ? grdAlarm->item(r, c)->text() : QString());
        rows.push_back(row);
    }
    return rows;
}

void TfrmAlarm::setRows(const std::vector<AlarmRow>& rows) {
    // Each call rebuilds every item, so the grid mirrors the vector it is given.
    grdAlarm->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 5; ++c) grdAlarm->setItem(r, c, new QTableWidgetItem(rows[std::size_t(r)].value(c)));
}

// ExecEdit replaces the modal run when set; otherwise the result is true only for an accepted
// dialog.
bool TfrmAlarm::runEdit(TfrmAddAlarm& dialog) { return ExecEdit ? ExecEdit(dialog) : dialog.exec() == QDialog::Accepted; }

void TfrmAlarm::btnAddClick() {
    std::vector<AlarmRow> rows = Rows();
    QStringList names;
    // The grid's names are passed so that a new name can be refused as a duplicate.
    for (const AlarmRow& r : rows) names << r.value(0);
    TfrmAddAlarm dialog(tr2("预警增加"), names, language_, this);
    if (!runEdit(dialog)) return;
    // A new row starts with fired "0". The name and value are trimmed, and the type and condition
    // are taken as the combo texts.
    const AlarmRow row{dialog.edtName->text().trimmed(), dialog.cbbType->currentText(), dialog.cbbCondition->currentText(),
                       dialog.edtValue->text().trimmed(), QStringLiteral("0")};
    if (!rows.empty() && rows.front().value(0).isEmpty())
        rows.front() = row;  // the emptied only row is reused
    else
        rows.push_back(row);
    setRows(rows);
}

void TfrmAlarm::btnModifyClick() {
    const int r = grdAlarm->currentRow();
    std::vector<AlarmRow> rows = Rows();
    // Nothing happens without a current row or on the emptied placeholder row.
    if (r < 0 || r >= int(rows.size()) || rows[std::size_t(r)].value(0).isEmpty()) return;
    AlarmRow& row = rows[std::size_t(r)];
    // No names are passed, since the name box is disabled and its duplicate check is skipped.
    TfrmAddAlarm dialog(tr2("预警修改"), {}, language_, this);
    dialog.SetForModify(row.value(0), row.value(1), row.value(2), row.value(3));
    if (!runEdit(dialog)) return;
    // ModifyValue resets the fired cell when the number changes, so the alarm can fire again.
    ModifyValue(row, dialog.edtValue->text().trimmed());
    setRows(rows);
}

void TfrmAlarm::btnDeleteClick() {
    const int r = grdAlarm->currentRow();
    std::vector<AlarmRow> rows = Rows();
    if (r < 0 || r >= int(rows.size()) || rows[std::size_t(r)].value(0).isEmpty()) return;
    const QString text = tr2("是否删除该预警设置？"), caption = tr2("删除确认");
    const bool yes = Ask ? Ask(text, caption)
                         : QMessageBox::question(this, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (!yes) return;
    // Deleting the only row empties it instead, so the grid keeps one blank row.
    DeleteRow(rows, r);
    setRows(rows);
}

void TfrmAlarm::btnOkClick() {
    // The alarm sound entry is enabled exactly when sound hints are chosen.
    sound_.enabled = rbSound->isChecked();
    sound_.path = edtSoundPath->text().left(255);
    bool ok = false;
    // An interval that is not an integer is stored as 0.
    sound_.delaySeconds = edtInterval->text().trimmed().toInt(&ok);
    if (!ok) sound_.delaySeconds = 0;
    settings_.enable = chkEnable->isChecked();
    settings_.hintType = rbSound->isChecked() ? 0 : 1;
    // ItemsOf gives no items when the first row has no name, so the blank placeholder row is saved
    // as an empty list.
    settings_.items = ItemsOf(Rows());
    accept();
}

}  // namespace pravex::alarms::ui
