#pragma once
// "代理客户设置": the agent's proxy clients by group, as the counter lists
// them. "增加客户" asks for a client account, its trading password and the
// group; the counter checks account and password first, and only once it
// reports the client checked ("客户增加") is the client added to the group.
// "删除客户" takes the selected client off the list; "刷新" asks for the list
// again. The groups: "增加小组" asks for a name and lets the counter number
// the group; "修改小组" renames and "删除小组" deletes the group of the
// selected row (the counter keeps a group that still holds clients);
// "设置关联小组" puts the selected client into another group. Each change
// goes to the counter, which answers on the answer line; the list is redrawn
// whenever a whole one arrives, so the window shows the counter's book.
// Passwords leave the window scrambled only; the kept copy is zeroed once
// sent. GUI thread.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "session/ProxyClientList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace pravex::app {

// The client to add: account, trading password and group.
class TfrmAddProxyClient final : public QDialog {
public:
    TfrmAddProxyClient(QWidget* parent, const std::vector<session::ProxyClientGroup>& groups, int selectedGroup);

    QLineEdit* edtAccount = nullptr;
    QLineEdit* edtPassword = nullptr;
    QComboBox* cbbGroup = nullptr;
    QPushButton* btnOk = nullptr;

    int Group() const;

private:
    void btnOkClick();
};

class TfrmSetProxy final : public QDialog {
public:
    struct Hooks {
        std::function<void()> query;  // the list again
        std::function<void(const QString& account, const QByteArray& scrambled)> check;
        std::function<void(int group, const QString& account, const QByteArray& scrambled)> add;
        std::function<void(int group, const QString& account)> remove;
        std::function<std::vector<QByteArray>()> list;  // the list the store holds
        std::function<void(const QString& name)> addGroup;  // numbered by the counter
        std::function<void(int group, const QString& name)> renameGroup;
        std::function<void(int group)> deleteGroup;
        std::function<void(int group, const QString& account)> setClientGroup;
    };
    TfrmSetProxy(QWidget* parent, Hooks hooks);
    ~TfrmSetProxy() override;

    // A whole list arrived (or the window opens): the tree shows it.
    void ShowList();
    // The counter checked a client (refresh kind 25): when it is the one
    // being added, it goes into its group now.
    void ClientChecked(const QByteArray& record);

    void btnAddClick();
    void btnDeleteClick();
    void btnAddGroupClick();
    void btnModGroupClick();
    void btnDelGroupClick();
    void btnSetGroupClick();

    QTreeWidget* tvClients = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnAddGroup = nullptr;
    QPushButton* btnModGroup = nullptr;
    QPushButton* btnDelGroup = nullptr;
    QPushButton* btnSetGroup = nullptr;
    QPushButton* btnRefresh = nullptr;
    QLabel* lblHint = nullptr;

private:
    struct PendingAdd {
        int group = 0;
        QString account;
        QByteArray scrambled;
    };
    // Group and account of the selected client row, if one is selected.
    std::optional<std::pair<int, QString>> selectedClient() const;
    int selectedGroup() const;
    // The group of the selected row, group or client, if a row is selected.
    const session::ProxyClientGroup* currentGroup() const;
    // The group name typed into a box that starts with `name`; none when cancelled.
    std::optional<QString> askGroupName(const QString& name);
    void dropPending();

    Hooks hooks_;
    std::vector<session::ProxyClientGroup> groups_;
    std::optional<PendingAdd> pending_;
};

}  // namespace pravex::app
