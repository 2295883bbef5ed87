/*
 * The communication-settings dialog. It loads the site list, proxy, fastest-site flag and operator
 * from the ini file into its controls, and keeps the sites in a working copy, sites_. Adding,
 * modifying and deleting sites go through the TfrmSetConfig editor or the public methods. Each
 * change rebuilds the grid from sites_. Nothing reaches the file until OK, where Values() collects
 * everything, checkProxyInput checks it, and saveCommConfig writes it. Every rejection goes
 * through showProblem.
 */
#include "session/sites/ui/TfrmCommConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "config/LoadIniFile_Impl.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "session/sites/ui/TfrmSetConfig.h"

namespace pravex::sites {

TfrmCommConfig::TfrmCommConfig(TLoadIniFile_Impl& config, QWidget* parent) : QDialog(parent), config_(config) {
    setObjectName(QStringLiteral("frmCommConfig"));
    setWindowTitle(QStringLiteral("通讯配置"));
    const CommConfigValues v = loadCommConfig(config_);
    // Edits apply only to this copy. Cancel discards them.
    sites_ = v.sites;

    AdvGridSite = new QTableWidget(0, 7, this);
    AdvGridSite->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("类型"), QStringLiteral("中文名称"),
                                            QStringLiteral("英文名称"), QStringLiteral("地址"), QStringLiteral("端口"),
                                            QStringLiteral("国密类型")});
    AdvGridSite->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvGridSite->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvGridSite->verticalHeader()->hide();
    auto* btnAdd = new QPushButton(QStringLiteral("增加站点"), this);
    auto* btnModify = new QPushButton(QStringLiteral("修改站点"), this);
    auto* btnDelete = new QPushButton(QStringLiteral("删除站点"), this);
    auto* siteButtons = new QHBoxLayout;
    siteButtons->addWidget(btnAdd);
    siteButtons->addWidget(btnModify);
    siteButtons->addWidget(btnDelete);
    siteButtons->addStretch();

    auto* proxyBox = new QGroupBox(QStringLiteral("代理"), this);
    chkUseProxy = new QCheckBox(QStringLiteral("使用"), proxyBox);
    chkUseProxy->setChecked(v.proxy.UseProxy);
    cbbProxyType = new QComboBox(proxyBox);
    cbbProxyType->addItems({QStringLiteral("SOCKS4"), QStringLiteral("SOCKS5"), QStringLiteral("HTTP")});
    // The proxy type is clamped to the three entries of the combo box. Values() stores the combo
    // index back as ProxyType.
    cbbProxyType->setCurrentIndex(std::clamp(v.proxy.ProxyType, 0, 2));
    edtProxyAddress = new QLineEdit(v.proxy.ip, proxyBox);
    // A port that fails portValid() is shown as an empty field rather than as its number.
    edtProxyPort = new QLineEdit(v.proxy.portValid() ? QString::number(v.proxy.port) : QString(), proxyBox);
    // The validator limits the field to digits only, at most five of them. Values such as 70000
    // still get through and are left to checkProxyInput.
    edtProxyPort->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), edtProxyPort));
    chkUserCheck = new QCheckBox(QStringLiteral("用户验证"), proxyBox);
    chkUserCheck->setChecked(v.proxy.UserCheck);
    edtUserName = new QLineEdit(v.proxy.user_name, proxyBox);
    edtPassword = new QLineEdit(v.proxy.password, proxyBox);
    edtPassword->setEchoMode(QLineEdit::Password);
    auto* proxyForm = new QFormLayout(proxyBox);
    proxyForm->addRow(chkUseProxy, cbbProxyType);
    proxyForm->addRow(QStringLiteral("地址"), edtProxyAddress);
    proxyForm->addRow(QStringLiteral("端口"), edtProxyPort);
    proxyForm->addRow(chkUserCheck);
    proxyForm->addRow(QStringLiteral("用户名"), edtUserName);
    proxyForm->addRow(QStringLiteral("密码"), edtPassword);

    chkAutoFast = new QCheckBox(QStringLiteral("登录时自动选择最快站点"), this);
    chkAutoFast->setChecked(v.autoFast);
    cbbOperator = new QComboBox(this);
    cbbOperator->addItems({QStringLiteral("中国电信"), QStringLiteral("中国联通"), QStringLiteral("中国移动"), QStringLiteral("其他")});
    // myOperator is stored 1-based (1 to 4) and the combo is 0-based. A stored 0 clamps to 1 and
    // selects index 0. Values() adds 1 back.
    cbbOperator->setCurrentIndex(std::clamp(v.myOperator, 1, 4) - 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdvGridSite);
    layout->addLayout(siteButtons);
    layout->addWidget(proxyBox);
    layout->addWidget(chkAutoFast);
    layout->addWidget(cbbOperator);
    layout->addWidget(buttons);

    connect(btnAdd, &QPushButton::clicked, this, &TfrmCommConfig::btnAddClick);
    connect(btnModify, &QPushButton::clicked, this, &TfrmCommConfig::btnModifyClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmCommConfig::btnDeleteClick);
    // A double click on any cell acts as "修改站点" on the current row.
    connect(AdvGridSite, &QTableWidget::cellDoubleClicked, this, [this](int, int) { btnModifyClick(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmCommConfig::btnOkClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // fillGrid runs last, because it needs AdvGridSite to exist and sites_ to be filled.
    fillGrid();
}

void TfrmCommConfig::fillGrid() {
    // The grid is rebuilt in full on each call. setItem replaces the items of rows that already
    // exist, and setRowCount drops rows that are left over.
    AdvGridSite->setRowCount(int(sites_.size()));
    for (int i = 0; i < int(sites_.size()); ++i) {
        const SiteEditorValues v = editorFromSite(sites_[std::size_t(i)]);
        const QString texts[] = {QString::number(i + 1), v.kind, v.chineseName, v.englishName,
                                 QString(v.address.size(), QLatin1Char('*')),  // shown as a password cell
                                 v.port, cipherDisplayName(cipherFromChoice(v.cipherChoice))};
        for (int c = 0; c < 7; ++c) AdvGridSite->setItem(i, c, new QTableWidgetItem(texts[c]));
    }
}

void TfrmCommConfig::showProblem(const QString& text) {
    // The signal is emitted even when the dialog is hidden. The message box appears only when it
    // is visible.
    emit inputRejected(text);
    if (isVisible()) QMessageBox::information(this, GetTransInfo(QStringLiteral("操作提示")), GetTransInfo(text));
}

void TfrmCommConfig::AddSite(const SiteEditorValues& v) {
    sites_.push_back(siteFromEditor(v));
    fillGrid();
}

void TfrmCommConfig::ReplaceSite(int row, const SiteEditorValues& v) {
    // An out-of-range row is ignored, and the grid is left as it is.
    if (row < 0 || row >= int(sites_.size())) return;
    sites_[std::size_t(row)] = siteFromEditor(v);
    fillGrid();
}

void TfrmCommConfig::DeleteSite(int row) {
    if (row < 0 || row >= int(sites_.size())) return;
    sites_.erase(sites_.begin() + row);
    fillGrid();
}

void TfrmCommConfig::btnAddClick() {
    logsys::guarded("TfrmCommConfig", "btnAddClick", [&] {
        TfrmSetConfig editor(SiteEditorValues{}, this);
        if (editor.exec() == QDialog::Accepted) AddSite(editor.Values());
    });
}

void TfrmCommConfig::btnModifyClick() {
    logsys::guarded("TfrmCommConfig", "btnModifyClick", [&] {
        const int row = AdvGridSite->currentRow();
        // The row is read before the editor opens. After the editor is accepted, ReplaceSite
        // writes that same row.
        if (row < 0 || row >= int(sites_.size())) return;
        TfrmSetConfig editor(editorFromSite(sites_[std::size_t(row)]), this);
        if (editor.exec() == QDialog::Accepted) ReplaceSite(row, editor.Values());
    });
}

void TfrmCommConfig::btnDeleteClick() {
    logsys::guarded("TfrmCommConfig", "btnDeleteClick", [&] {
        const int row = AdvGridSite->currentRow();
        // Only the lower bound is checked here. DeleteSite ignores a row past the end.
        if (row < 0) return;
        if (QMessageBox::question(this, GetTransInfo(QStringLiteral("操作提示")),
                                  GetTransInfo(QStringLiteral("确实要删除本条记录吗？"))) == QMessageBox::Yes)
            DeleteSite(row);
    });
}

CommConfigValues TfrmCommConfig::Values() const {
    CommConfigValues v;
    v.sites = sites_;
    v.proxy.UseProxy = chkUseProxy->isChecked();
    v.proxy.ProxyType = cbbProxyType->currentIndex();
    v.proxy.ip = edtProxyAddress->text().trimmed();
    // Port text that parsePort cannot read becomes 0. The address and user name are trimmed, while
    // the password is taken exactly as typed.
    v.proxy.port = parsePort(edtProxyPort->text()).value_or(0);
    v.proxy.UserCheck = chkUserCheck->isChecked();
    v.proxy.user_name = edtUserName->text().trimmed();
    v.proxy.password = edtPassword->text();
    v.autoFast = chkAutoFast->isChecked();
    v.myOperator = cbbOperator->currentIndex() + 1;
    return v;
}

void TfrmCommConfig::btnOkClick() {
    logsys::guarded("TfrmCommConfig", "btnOkClick", [&] {
        const CommConfigValues v = Values();
        // The raw port text is passed along as well, because Values() has already reduced an
        // unreadable port to 0.
        if (const std::optional<QString> problem = checkProxyInput(v.proxy, edtProxyPort->text()))
            return showProblem(*problem);
        try {
            saveCommConfig(config_, v);
        } catch (const std::exception& e) {
            // A failed save shows the exception text and leaves the dialog open. accept() runs
            // only after the save returned normally.
            return showProblem(QString::fromLocal8Bit(e.what()));
        }
        accept();
    });
}

}  // namespace pravex::sites
