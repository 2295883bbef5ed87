#pragma once
// "通讯配置": the site list, the proxy, the fastest-site choice and the
// preferred network operator. Checks and storage are in CommConfig.
#include <QDialog>

#include "session/sites/CommConfig.h"

class QTableWidget;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::sites {

class TfrmCommConfig final : public QDialog {
    Q_OBJECT
public:
    TfrmCommConfig(TLoadIniFile_Impl& config, QWidget* parent = nullptr);

    // What the controls hold now.
    CommConfigValues Values() const;
    void AddSite(const SiteEditorValues& v);
    void ReplaceSite(int row, const SiteEditorValues& v);
    void DeleteSite(int row);

    QTableWidget* AdvGridSite;
    QCheckBox* chkUseProxy;
    QComboBox* cbbProxyType;
    QLineEdit* edtProxyAddress;
    QLineEdit* edtProxyPort;
    QCheckBox* chkUserCheck;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QCheckBox* chkAutoFast;
    QComboBox* cbbOperator;

public slots:
    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOkClick();

signals:
    void inputRejected(const QString& text);

private:
    void fillGrid();
    void showProblem(const QString& text);

    TLoadIniFile_Impl& config_;
    std::vector<TSiteEntry> sites_;
};

}  // namespace pravex::sites
