#pragma once
// TfrmQueryBill ("最近帐单"): the settlement statement window. Daily or
// monthly statement of a date in a currency, shown read-only; confirm, save
// as text, print. Opened by itself after login while the statement waits for
// confirmation, and from the main window's menu. Thin over TQueryBillLogic.
#include <QDate>
#include <QDialog>
#include <functional>

#include "account/QueryBillLogic.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPrinter;
class QPushButton;

namespace pravex::account::ui {

class TfrmQueryBill final : public QDialog {
    Q_OBJECT
public:
    TfrmQueryBill(TQueryBillLogic& logic, QWidget* parent = nullptr);

    // Shows the logic's statement in the memo.
    void ShowStatement();
    void SetDate(const QDate& date);
    StatementKind Kind() const;

    // Dialog hooks (tests replace them): the chosen file name (empty:
    // cancelled), the printer set up (false: cancelled), today's date.
    std::function<QString(const QString& proposed)> AskSaveName;
    std::function<bool(QPrinter& printer)> AskPrinter;
    std::function<QDate()> Today = [] { return QDate::currentDate(); };
    // "查询监控中心结算单": asks the session for the monitoring centre's key.
    std::function<void()> QueryCfmmcBill;

    void btnQueriBillReportClick();
    void btnConfirmClick();
    void btnSaveClick();
    void btnPrintClick();
    void btnCancelClick();

    QComboBox* cbbBillType = nullptr;
    QDateEdit* dtpBillDayDate = nullptr;
    QComboBox* cbbMoneyType2 = nullptr;
    QPushButton* btnQueriBillReport = nullptr;
    QLabel* lblNotice = nullptr;
    QPlainTextEdit* mmoBillReport = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnQueryCfmmcBill = nullptr;

    // Every way out ends here: the logic hears of the close once.
    void done(int result) override;
    // Esc and the window manager's close ask like "取消".
    void reject() override;

private:
    void cbbBillTypeChange();
    void warn(const QString& text);

    TQueryBillLogic& logic_;
};

}  // namespace pravex::account::ui
