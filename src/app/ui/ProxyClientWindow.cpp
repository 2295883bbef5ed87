/*
 * Two dialogs for the agent's proxy clients. TfrmSetProxy draws the counter's client list as a
 * tree of groups, with each row tagged with its group number and, on client rows, its account. Its
 * buttons turn the selected row into hook calls and leave redrawing to ShowList when a new list
 * arrives. Adding a client runs TfrmAddProxyClient, scrambles the typed password, asks the counter
 * to check it through the check hook and parks the request in pending_. ClientChecked sends the
 * add only when the checked account matches, then zeroes the kept copy; plain password bytes are
 * zeroed once scrambled or on cancel.
 */
#include "app/ui/ProxyClientWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "base/Gbk.h"
#include "base/TextScrambler.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"
#include "vendor/records/Proxy.h"

namespace pravex::app {

namespace {

constexpr const char* kClass = "TfrmSetProxy";
// Group rows and client rows both carry the group number here, so any selected row names a group.
constexpr int kGroupRole = Qt::UserRole + 1;    // group number on every row
// Set on client rows only; an empty value is how selectedClient tells a group row from a client
// row.
constexpr int kAccountRole = Qt::UserRole + 2;  // client account on client rows

QString tx(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }

// The scrambled form needs six digits of start value plus three per byte, so the Password field's
// room leaves nine bytes; the static_assert ties that number to the refusal message.
constexpr qsizetype kMaxPassword = (qsizetype(sizeof(CFutuProxyGroupReqField{}.Password)) - 6) / 3;
static_assert(kMaxPassword == 9, "the refusal text names the limit");

// Zeroes the bytes in place, then empties the array; an empty array is only cleared.
void wipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty()) std::memset(bytes.data(), 0, std::size_t(bytes.size()));
    bytes.clear();
}

}  // namespace

// ---- the client to add

TfrmAddProxyClient::TfrmAddProxyClient(QWidget* parent, const std::vector<session::ProxyClientGroup>& groups,
                                       int selectedGroup)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmAddProxyClient"));
    setWindowTitle(tx("增加客户"));
    auto* form = new QFormLayout;
    edtAccount = new QLineEdit(this);
    edtAccount->setObjectName(QStringLiteral("edtAccount"));
    edtAccount->setMaxLength(18);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    // The editor allows 16 characters, but btnOkClick accepts at most nine GBK bytes, so a
    // two-byte character uses two of the nine.
    edtPassword->setMaxLength(16);
    cbbGroup = new QComboBox(this);
    cbbGroup->setObjectName(QStringLiteral("cbbGroup"));
    // Each item's data is the group number, read back by Group(); the item of selectedGroup
    // becomes current, and when none matches the combo stays on its first item. With no groups the
    // index is -1 and btnOkClick refuses.
    for (const session::ProxyClientGroup& g : groups) {
        cbbGroup->addItem(QStringLiteral("%1 %2").arg(g.no).arg(g.name), g.no);
        if (g.no == selectedGroup) cbbGroup->setCurrentIndex(cbbGroup->count() - 1);
    }
    form->addRow(tx("资金帐号"), edtAccount);
    form->addRow(tx("交易密码"), edtPassword);
    form->addRow(tx("所属小组"), cbbGroup);
    btnOk = new QPushButton(tx("确定"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    auto* cancel = new QPushButton(tx("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this,
            [this] { logsys::guarded("TfrmAddProxyClient", "btnOkClick", [&] { btnOkClick(); }); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// 0 when the combo has no current item, since an invalid variant converts to 0.
int TfrmAddProxyClient::Group() const { return cbbGroup->currentData().toInt(); }

void TfrmAddProxyClient::btnOkClick() {
    // Warns and moves focus to the offending field; returning without accept() keeps the dialog
    // open for correction. Checks run account, password, length, then group.
    const auto refuse = [this](const char* text, QWidget* focus) {
        QMessageBox::warning(this, tx("操作提示"), tx(text));
        focus->setFocus();
    };
    if (edtAccount->text().trimmed().isEmpty()) return refuse("请输入资金帐号！", edtAccount);
    if (edtPassword->text().isEmpty()) return refuse("请输入密码！", edtPassword);
    // Scrambled, each character takes three digits after the six of the
    // start value, and the record has room for no more.
    if (toGbk(edtPassword->text()).size() > kMaxPassword) return refuse("代理客户密码不能超过9位！", edtPassword);
    if (cbbGroup->currentIndex() < 0) return refuse("请选择所属小组！", cbbGroup);
    accept();
}

// ---- the window

TfrmSetProxy::TfrmSetProxy(QWidget* parent, Hooks hooks) : QDialog(parent), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("frmSetProxy"));
    setWindowTitle(tx("代理客户设置"));
    // Closing only hides the window; ProxyClientWiring keeps this one instance and deletes it
    // itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    tvClients = new QTreeWidget(this);
    tvClients->setObjectName(QStringLiteral("tvClients"));
    tvClients->setHeaderLabels({tx("小组"), tx("资金帐号"), tx("客户名称"), tx("状态")});
    tvClients->setRootIsDecorated(true);
    tvClients->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    btnAdd = new QPushButton(tx("增加客户"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(tx("删除客户"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnRefresh = new QPushButton(tx("刷新"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(tx(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnAddGroup = button("btnAddGroup", "增加小组");
    btnModGroup = button("btnModGroup", "修改小组");
    btnDelGroup = button("btnDelGroup", "删除小组");
    btnSetGroup = button("btnSetGroup", "设置关联小组");
    lblHint = new QLabel(this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    auto* groupButtons = new QHBoxLayout;
    for (QPushButton* b : {btnAddGroup, btnModGroup, btnDelGroup, btnSetGroup}) groupButtons->addWidget(b);
    groupButtons->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnRefresh);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvClients);
    layout->addWidget(lblHint);
    layout->addLayout(groupButtons);
    layout->addLayout(buttons);
    resize(560, 380);
    // Connects a button to a member function through a pointer-to-member, with the method name
    // handed to logsys::guarded.
    const auto wire = [this](QPushButton* b, const char* method, void (TfrmSetProxy::*run)()) {
        connect(b, &QPushButton::clicked, this, [this, method, run] { logsys::guarded(kClass, method, [&] { (this->*run)(); }); });
    };
    wire(btnAddGroup, "btnAddGroupClick", &TfrmSetProxy::btnAddGroupClick);
    wire(btnModGroup, "btnModGroupClick", &TfrmSetProxy::btnModGroupClick);
    wire(btnDelGroup, "btnDelGroupClick", &TfrmSetProxy::btnDelGroupClick);
    wire(btnSetGroup, "btnSetGroupClick", &TfrmSetProxy::btnSetGroupClick);
    connect(btnAdd, &QPushButton::clicked, this, [this] { logsys::guarded(kClass, "btnAddClick", [&] { btnAddClick(); }); });
    connect(btnDelete, &QPushButton::clicked, this,
            [this] { logsys::guarded(kClass, "btnDeleteClick", [&] { btnDeleteClick(); }); });
    // Refresh only asks for the list; the tree is redrawn when ShowList runs on the answer.
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        logsys::guarded(kClass, "btnRefreshClick", [&] {
            if (hooks_.query) hooks_.query();
        });
    });
}

// A client still waiting for its check has its scrambled password zeroed here.
TfrmSetProxy::~TfrmSetProxy() { dropPending(); }

void TfrmSetProxy::dropPending() {
    if (pending_) wipeBytes(pending_->scrambled);
    pending_.reset();
}

// Rebuilds groups_ from the list hook (an empty list without one) and the tree from scratch. The
// selected account is read before clear() and selected again afterwards, matched by account only,
// so a client moved to another group keeps the selection. Status '0' reads as normal; any other
// status shows its raw character.
void TfrmSetProxy::ShowList() {
    groups_ = session::GroupProxyClients(hooks_.list ? hooks_.list() : std::vector<QByteArray>{});
    const std::optional<std::pair<int, QString>> kept = selectedClient();
    tvClients->clear();
    for (const session::ProxyClientGroup& g : groups_) {
        auto* group = new QTreeWidgetItem(tvClients, {QStringLiteral("%1 %2").arg(g.no).arg(g.name)});
        group->setData(0, kGroupRole, g.no);
        for (const session::ProxyClientEntry& c : g.clients) {
            auto* client = new QTreeWidgetItem(
                group, {QString(), c.account, c.name, c.status == '0' ? tx("正常") : QString(QLatin1Char(c.status))});
            client->setData(0, kGroupRole, g.no);
            client->setData(0, kAccountRole, c.account);
            if (kept && kept->second == c.account) tvClients->setCurrentItem(client);
        }
    }
    tvClients->expandAll();
}

std::optional<std::pair<int, QString>> TfrmSetProxy::selectedClient() const {
    const QTreeWidgetItem* item = tvClients->currentItem();
    if (!item || item->data(0, kAccountRole).toString().isEmpty()) return std::nullopt;
    return std::make_pair(item->data(0, kGroupRole).toInt(), item->data(0, kAccountRole).toString());
}

int TfrmSetProxy::selectedGroup() const {
    const QTreeWidgetItem* item = tvClients->currentItem();
    // The selected row's group, group row or client row alike; with nothing selected the first
    // group, and 0 when there are none.
    return item ? item->data(0, kGroupRole).toInt() : (groups_.empty() ? 0 : groups_.front().no);
}

void TfrmSetProxy::btnAddClick() {
    // Without groups the add dialog would offer none, so the add is refused here.
    if (groups_.empty()) {
        QMessageBox::warning(this, tx("操作提示"), tx("请选择所属小组！"));
        return;
    }
    TfrmAddProxyClient dialog(this, groups_, selectedGroup());
    const bool ok = dialog.exec() == QDialog::Accepted;
    // The password is taken and the editor emptied whether or not the dialog was accepted, and the
    // plain bytes are wiped on both paths.
    QByteArray password = toGbk(dialog.edtPassword->text());
    dialog.edtPassword->clear();
    if (!ok) {
        wipeBytes(password);
        return;
    }
    // Only one add waits at a time: a new one discards the earlier, unanswered one and zeroes its
    // scrambled password.
    dropPending();
    PendingAdd add{dialog.Group(), dialog.edtAccount->text().trimmed(), SeedScrambler().encodeBytes(password)};
    wipeBytes(password);
    // The counter checks the client first; the add follows its answer.
    lblHint->setText(tx("正在验证代理客户信息……"));
    if (hooks_.check) hooks_.check(add.account, add.scrambled);
    pending_ = std::move(add);
}

void TfrmSetProxy::ClientChecked(const QByteArray& record) {
    // Records shorter than the check structure are ignored; longer ones are read for their leading
    // sizeof r bytes.
    CFutuProxyClientCheckField r;
    if (std::size_t(record.size()) < sizeof r) return;
    std::memcpy(&r, record.constData(), sizeof r);
    const QString account = getField(r.FundAccount);
    // The hint shows every checked client, even one this window did not ask for.
    lblHint->setText(tx("客户增加") + QStringLiteral("：") + account + QLatin1Char(' ') + getField(r.ClientName));
    // Only the account being added proceeds; after the add hook runs, pending_ is dropped, so a
    // repeated answer adds nothing.
    if (!pending_ || pending_->account != account) return;
    if (hooks_.add) hooks_.add(pending_->group, pending_->account, pending_->scrambled);
    dropPending();
}

void TfrmSetProxy::btnDeleteClick() {
    const std::optional<std::pair<int, QString>> client = selectedClient();
    // Group rows select no client, so deleting needs a client row.
    if (!client) return;
    if (QMessageBox::question(this, tx("操作提示"), tx("确实要删除本条记录吗？"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    if (hooks_.remove) hooks_.remove(client->first, client->second);
}

// ---- groups

const session::ProxyClientGroup* TfrmSetProxy::currentGroup() const {
    const QTreeWidgetItem* item = tvClients->currentItem();
    if (!item) return nullptr;
    // Found by number among groups_; the pointer stays valid only until ShowList replaces groups_.
    const int no = item->data(0, kGroupRole).toInt();
    for (const session::ProxyClientGroup& g : groups_)
        if (g.no == no) return &g;
    return nullptr;
}

std::optional<QString> TfrmSetProxy::askGroupName(const QString& name) {
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("frmGroupName"));
    box.setWindowTitle(tx("代理客户设置"));
    box.setLabelText(tx("小组名称"));
    box.setTextValue(name);
    if (box.exec() != QDialog::Accepted) return std::nullopt;
    // Trimmed; an accepted blank box yields an empty name, which is passed on as it is.
    return box.textValue().trimmed();
}

void TfrmSetProxy::btnAddGroupClick() {
    // Number 0: the counter gives the new group the next free number.
    if (const std::optional<QString> name = askGroupName(QString()); name && hooks_.addGroup) hooks_.addGroup(*name);
}

void TfrmSetProxy::btnModGroupClick() {
    const session::ProxyClientGroup* group = currentGroup();
    if (!group) return;
    // The number is copied before the modal box runs, since a list arriving meanwhile rebuilds
    // groups_ and leaves `group` pointing into the old vector.
    const int no = group->no;
    if (const std::optional<QString> name = askGroupName(group->name); name && hooks_.renameGroup)
        hooks_.renameGroup(no, *name);
}

void TfrmSetProxy::btnDelGroupClick() {
    const session::ProxyClientGroup* group = currentGroup();
    if (!group) return;
    // Copied for the same reason as in btnModGroupClick: the question box runs an event loop too.
    const int no = group->no;
    if (QMessageBox::question(this, tx("操作提示"), tx("确实要删除本条记录吗？"), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    if (hooks_.deleteGroup) hooks_.deleteGroup(no);
}

void TfrmSetProxy::btnSetGroupClick() {
    const std::optional<std::pair<int, QString>> client = selectedClient();
    if (!client) return;
    QInputDialog box(this);
    box.setObjectName(QStringLiteral("frmSetClientGroup"));
    box.setWindowTitle(tx("设置关联小组"));
    box.setLabelText(client->second + QLatin1Char(' ') + tx("所属小组"));
    QStringList items;
    std::vector<int> numbers;
    QString current;
    // items and numbers run in parallel, so the chosen label's index gives its group number;
    // current preselects the client's present group.
    for (const session::ProxyClientGroup& g : groups_) {
        items << QStringLiteral("%1 %2").arg(g.no).arg(g.name);
        numbers.push_back(g.no);
        if (g.no == client->first) current = items.back();
    }
    box.setComboBoxEditable(false);
    box.setComboBoxItems(items);
    box.setTextValue(current);
    if (box.exec() != QDialog::Accepted) return;
    // A label not found gives -1 and sends nothing; if two groups show the same label, the first
    // one's number is used.
    const qsizetype at = items.indexOf(box.textValue());
    if (at >= 0 && hooks_.setClientGroup) hooks_.setClientGroup(numbers[std::size_t(at)], client->second);
}

}  // namespace pravex::app
