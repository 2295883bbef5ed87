/*
 * Builds the settlement statement dialog and forwards its actions to a TQueryBillLogic held by
 * reference. The statement text, queries, confirmation and saving all come from the logic, and the
 * dialog turns each result code into a message. File and printer choices go through the
 * AskSaveName and AskPrinter members, which the constructor sets to real dialogs and which can be
 * replaced afterwards. Every close passes through reject, which asks first, or done, which tells
 * the logic of the close once the dialog has closed.
 */
#include "account/ui/ufrmQueryBill.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "account/ui/StatementPrint.h"
#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::account::ui {

namespace {
constexpr const char* kClass = "TfrmQueryBill";
QString tr2(const char* text) { return GetTransInfo(QString::fromUtf8(text)); }
}  // namespace

TfrmQueryBill::TfrmQueryBill(TQueryBillLogic& logic, QWidget* parent) : QDialog(parent), logic_(logic) {
    setObjectName(QStringLiteral("frmQueryBill"));
    setWindowTitle(tr2("最近帐单"));
    // Always on top and without a close box: the statement is answered by its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    resize(792, 566);

    cbbBillType = new QComboBox(this);
    cbbBillType->setObjectName(QStringLiteral("cbbBillType"));
    // Kind() reads the index: 1 is monthly, anything else daily. The order of these items
    // therefore matters.
    cbbBillType->addItems({tr2("日账单"), tr2("月账单")});
    dtpBillDayDate = new QDateEdit(QDate::currentDate(), this);
    dtpBillDayDate->setObjectName(QStringLiteral("dtpBillDayDate"));
    dtpBillDayDate->setCalendarPopup(true);
    dtpBillDayDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbbMoneyType2 = new QComboBox(this);
    cbbMoneyType2->setObjectName(QStringLiteral("cbbMoneyType2"));
    cbbMoneyType2->addItems({tr2("0 人民币"), tr2("1 美元")});
    btnQueriBillReport = new QPushButton(tr2("查询"), this);
    btnQueriBillReport->setObjectName(QStringLiteral("btnQueriBillReport"));

    auto* query = new QHBoxLayout;
    query->addWidget(new QLabel(tr2("查询类型"), this));
    query->addWidget(cbbBillType);
    query->addWidget(new QLabel(tr2("查询日期"), this));
    query->addWidget(dtpBillDayDate);
    query->addWidget(new QLabel(tr2("币种"), this));
    query->addWidget(cbbMoneyType2);
    query->addWidget(btnQueriBillReport);
    query->addStretch(1);

    lblNotice = new QLabel(
        tr2("★请注意核对信息的准确性，核对完后请确认,如有疑问，请立即联系期货经纪公司，特此说明！"), this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setStyleSheet(QStringLiteral("color: red;"));

    mmoBillReport = new QPlainTextEdit(this);
    mmoBillReport->setObjectName(QStringLiteral("mmoBillReport"));
    mmoBillReport->setReadOnly(true);
    mmoBillReport->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoBillReport->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmoBillReport->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A fixed-width font keeps the statement's columns aligned in the memo.
    mmoBillReport->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(tr2(text), this);
        b->setObjectName(QLatin1String(name));
        // With auto-default off, focusing one of these buttons does not make it the default, so
        // Enter does not press it.
        b->setAutoDefault(false);
        return b;
    };
    btnConfirm = button("btnConfirm", "确认");
    btnSave = button("btnSave", "保存");
    btnPrint = button("btnPrint", "打印");
    btnCancel = button("btnCancel", "取消");
    btnQueryCfmmcBill = button("btnQueryCfmmcBill", "查询监控中心结算单");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnQueryCfmmcBill);
    buttons->addStretch(1);
    for (QPushButton* b : {btnConfirm, btnSave, btnPrint, btnCancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(query);
    layout->addWidget(lblNotice);
    layout->addWidget(mmoBillReport, 1);
    layout->addLayout(buttons);

    // Wraps each button's member slot in logsys::guarded under the class name and the given label.
    // Method and slot are captured by value because the helper's own arguments are gone by the
    // time a click arrives.
    auto guardedClick = [this](QPushButton* b, const char* method, void (TfrmQueryBill::*slot)()) {
        connect(b, &QPushButton::clicked, this, [this, method, slot] { logsys::guarded(kClass, method, [&] { (this->*slot)(); }); });
    };
    guardedClick(btnQueriBillReport, "btnQueriBillReportClick", &TfrmQueryBill::btnQueriBillReportClick);
    guardedClick(btnConfirm, "btnConfirmClick", &TfrmQueryBill::btnConfirmClick);
    guardedClick(btnSave, "btnSaveClick", &TfrmQueryBill::btnSaveClick);
    guardedClick(btnPrint, "btnPrintClick", &TfrmQueryBill::btnPrintClick);
    guardedClick(btnCancel, "btnCancelClick", &TfrmQueryBill::btnCancelClick);
    connect(btnQueryCfmmcBill, &QPushButton::clicked, this, [this] {
        // The monitoring-centre button does nothing until QueryCfmmcBill is set.
        if (QueryCfmmcBill) logsys::guarded(kClass, "btnQueryCfmmcBillClick", QueryCfmmcBill);
    });
    // Switching between daily and monthly changes only the date's display format; the date itself
    // stays the same.
    connect(cbbBillType, &QComboBox::currentIndexChanged, this,
            [this] { logsys::guarded(kClass, "cbbBillTypeChange", [&] { cbbBillTypeChange(); }); });

    AskSaveName = [this](const QString& proposed) {
        // The default save dialog proposes the logic's name and filters for .txt files.
        return QFileDialog::getSaveFileName(this, tr2("另存"), proposed, QStringLiteral("*.txt"));
    };
    AskPrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        // The printer keeps the dialog's setup only when the dialog is accepted; cancelling
        // returns false.
        return dialog.exec() == QDialog::Accepted;
    };
}

// Replaces the memo's whole text with the logic's current statement.
void TfrmQueryBill::ShowStatement() { mmoBillReport->setPlainText(logic_.Text()); }

void TfrmQueryBill::SetDate(const QDate& date) {
    // An invalid date is ignored, and the box keeps its current date.
    if (date.isValid())
        dtpBillDayDate->setDate(date);
}

StatementKind TfrmQueryBill::Kind() const {
    return cbbBillType->currentIndex() == 1 ? StatementKind::Monthly : StatementKind::Daily;
}

void TfrmQueryBill::cbbBillTypeChange() {
    // Monthly statements show year and month only, while daily ones show the full day.
    dtpBillDayDate->setDisplayFormat(Kind() == StatementKind::Monthly ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
}

void TfrmQueryBill::warn(const QString& text) { QMessageBox::warning(this, tr2("操作提示"), text); }

void TfrmQueryBill::btnQueriBillReportClick() {
    TQueryBillLogic::QueryInput in;
    in.date = dtpBillDayDate->date();
    // "Today" comes from the Today hook rather than straight from the clock, so the logic's date
    // check follows whatever that hook returns.
    in.today = Today();
    in.kind = Kind();
    in.currencyIndex = cbbMoneyType2->currentIndex();
    using R = TQueryBillLogic::QueryResult;
    // Disconnected and SendFailed share one message; each other failure has its own.
    switch (logic_.Query(in)) {
    case R::Sent: return;  // the memo keeps the last statement until the new one is in
    case R::NoCurrency:
        warn(tr2("请选择结算单币种！"));
        // Focus goes to the currency box so the missing choice can be made right away.
        cbbMoneyType2->setFocus();
        return;
    case R::TooFast: warn(tr2("您的查询频率太快了，请减慢按键速度！")); return;
    case R::Disconnected:
    case R::SendFailed: warn(tr2("交易服务器断开连接，请稍候重试！")); return;
    case R::FutureDate: warn(tr2("查询日期不能大于当前日期！")); return;
    }
}

void TfrmQueryBill::btnConfirmClick() {
    using R = TQueryBillLogic::ConfirmResult;
    switch (logic_.Confirm()) {
    // Only a sent confirmation closes the dialog. It closes through accept, which ends in done.
    case R::Sent: accept(); return;
    case R::NothingToConfirm: QMessageBox::warning(this, tr2("帐单确认"), tr2("当前无帐单可确认！")); return;
    case R::Disconnected:
    case R::SendFailed: warn(tr2("交易服务器断开连接，请稍候重试！")); return;
    }
}

void TfrmQueryBill::btnSaveClick() {
    // An empty statement is refused before any file name is asked for.
    if (logic_.Empty()) {
        warn(tr2("当前无帐单内容！"));
        return;
    }
    // The proposed name is built from the date and kind, with its words translated. An empty
    // choice means the dialog was cancelled. The chosen name passes through StatementFileName
    // before saving, and a failure shows the logic's error text.
    const QString proposed = ProposedStatementName(dtpBillDayDate->date(), Kind(),
                                                   [](const QString& word) { return GetTransInfo(word); });
    const QString chosen = AskSaveName(proposed);
    if (chosen.isEmpty())
        return;
    QString error;
    if (!logic_.SaveTo(StatementFileName(chosen), &error))
        QMessageBox::critical(this, tr2("错误信息"), error);
}

void TfrmQueryBill::btnPrintClick() {
    if (logic_.Empty()) {
        warn(tr2("当前无帐单内容！"));
        return;
    }
    // The printer lives here so the setup chosen in the dialog is used by the print that follows.
    QPrinter printer(QPrinter::HighResolution);
    if (!AskPrinter(printer))
        return;
    if (!PrintStatement(logic_.Text(), printer))
        QMessageBox::critical(this, tr2("错误信息"), tr2("打印失败！"));
}

// Goes through the overridden reject, so Cancel asks the same question as Esc and the window's
// close.
void TfrmQueryBill::btnCancelClick() { reject(); }

void TfrmQueryBill::reject() {
    // The default answer is No, so Enter keeps the dialog open; only Yes rejects it.
    const auto answer = QMessageBox::question(
        this, tr2("操作提示"), tr2("帐单还没确认，如果退出则不能下开仓单！") + QLatin1Char('\n') + tr2("是否真的退出？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        QDialog::reject();
}

void TfrmQueryBill::done(int result) {
    // The logic hears of the close after the base class has finished, whatever the result.
    QDialog::done(result);
    logic_.Closed();
}

}  // namespace pravex::account::ui
