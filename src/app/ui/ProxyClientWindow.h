#pragma once
// "代理客户设置": the agent's proxy clients by group, as the counter lists
// them. "增加客户" asks for a client account, its trading password and the
// group; the counter checks account and password first, and only once it
// reports the client checked ("客户增加") is the client added to the group.
// "删除客户" takes the selected client off the list; "刷新" asks for the list
// again. The list is redrawn whenever a whole one arrives. Passwords leave
// the window scrambled only; the kept copy is zeroed once sent. GUI thread.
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

    QTreeWidget* tvClients = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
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
    void dropPending();

    Hooks hooks_;
    std::vector<session::ProxyClientGroup> groups_;
    std::optional<PendingAdd> pending_;
};

}  // namespace pravex::app
