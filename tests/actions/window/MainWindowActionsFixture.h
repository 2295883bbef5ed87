#pragma once
// The logged-in main window against the local-simulation site with a still
// market and one Dalian future whose book the test sets: the order panel,
// the trade pages and the order actions as the trader meets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "app/ui/ActionWiring.h"
#include "base/Gbk.h"
#include "base/IniFile.h"
#include "counter/Errors.h"
#include "counter/Instruments.h"
#include "counter/SimulatedCounter.h"
#include "grid/GridRules.h"
#include "grid/GridSet.h"
#include "grid/ui/GridView.h"
#include "logsys/DailyPath.h"
#include "login/LoginFakes.h"
#include "orders/actions/ui/ActionDialogWidgets.h"
#include "orders/ui/EntrustInputPanel.h"
#include "orders/ui/MiniEntrustWindow.h"
#include "session/CMdMode.h"
#include "session/CTraderMode.h"
#include "session/login/EmbeddedSite.h"
#include "session/login/ui/ufrmLogin.h"
#include "support/mainwindow/MainWindowHarness.h"


namespace pravex::test {

using login::test::WaitFor;

class MainWindowActions : public ::testing::Test, protected pravex::test::MainWindowHarness {
protected:
    void SetUp() override {
        // A still market: the test sets the book itself.
        const QByteArray counterIni = pravex::test::stillCounterIni();
        ASSERT_FALSE(counterIni.isEmpty());
        options.size = {1200, 800};
        options.files = {{QStringLiteral("counter/counter.ini"), counterIni},
                         // No questions before cancels and orders; a cancelled order refills the
                         // panel; closing orders are prepared after opening fills.
                         {kAccount + QStringLiteral("/MyTrade.ini"),
                          "[Param]\nDlClickWithDrawShowMessageBox=0\nConfirmEntrust=0\nFillEntrust=1\nAutoFillClosing=1\n"
                          "QuickDropNeedConfirm=0\n" + myTradeExtra}};
        if (!defaultAmount.isEmpty()) options.files.emplace_back(kAccount + QStringLiteral("/DefaultAmount.csv"), defaultAmount);
        open();
        // Any box that would block the test is closed and reported.
        boxWatch.setInterval(100);
        QObject::connect(&boxWatch, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The mini order window is modal too; the tests drive it themselves.
            if (modal && !qobject_cast<login::TfrmLogin*>(modal) && !qobject_cast<orders::ui::TfrmMiniEntrust*>(modal) &&
                !(answeringRepriceDialog && qobject_cast<actions::ui::TfrmModiPrice*>(modal))) {
                const auto* box = qobject_cast<QMessageBox*>(modal);
                boxes << modal->windowTitle() + QLatin1Char(':') + (box ? box->text() : QString());
                modal->close();
            }
        });
        boxWatch.start();
        ASSERT_TRUE(logIn());
        // Focus changes (leaving the code box loads the contract) need the active window.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        ASSERT_NE(wiring->Actions(), nullptr);
        ASSERT_NE(wiring->Orders(), nullptr);
        panel = wiring->Orders()->Panel();
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(wiring->Orders()->Ticket().preferences().DlClickWithDrawShowMessageBox);

        // A Dalian future the terminal knows, far from delivery (no delivery prompt).
        sim = wiring->Sessions().Embedded().Counter();
        ASSERT_NE(sim, nullptr);
        const auto futures = sim->engine().instruments().ofKind(counter::InstrumentKind::Future);
        const orders::IOrderMarket& market = wiring->Orders()->Market();
        ASSERT_TRUE(WaitFor(
            [&] {
                return std::any_of(futures.begin(), futures.end(), [&](const counter::Instrument* i) {
                    return i->exchange == QLatin1String("F2") && market.contract(i->code).has_value();
                });
            },
            20000));
        for (const counter::Instrument* i : futures)
            if (i->exchange == QLatin1String("F2") && market.contract(i->code) && (!inst || i->expireDate > inst->expireDate))
                inst = i;
        ASSERT_NE(inst, nullptr);
        sim->setQuote(book());
        orderGrid = wiring->Grids().View(0);
        holdGrid = wiring->Grids().View(2);
        ASSERT_NE(orderGrid, nullptr);
        ASSERT_NE(holdGrid, nullptr);
    }

    void TearDown() override {
        boxWatch.stop();
        close();
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char(',')).toStdString();
    }

    QString price(double value) const { return QString::number(value, 'f', 0); }

    // The book of the test's contract: bid at the previous settlement, ask one tick above.
    counter::Quote book() const { return pravex::test::bookAtSettlement(*inst); }

    // Types an order into the panel.
    void type(const QString& priceText, int volume) {
        panel->cbbEntrustCode->setFocus();
        panel->cbbEntrustCode->lineEdit()->selectAll();
        QTest::keyClicks(panel->cbbEntrustCode, inst->code);
        panel->edtEntrustPrice->setFocus();  // leaving the code box loads the contract
        panel->edtEntrustPrice->selectAll();
        QTest::keyClicks(panel->edtEntrustPrice, priceText);
        panel->edtEntrustAmount->setFocus();
        panel->edtEntrustAmount->selectAll();
        QTest::keyClicks(panel->edtEntrustAmount, QString::number(volume));
    }
    // Types an order into the panel and sends it; the new order's number, 0 when none came.
    int send(const QString& priceText, int volume) {
        const std::size_t before = store.Orders().size();
        type(priceText, volume);
        QTest::mouseClick(panel->btnEntrust, Qt::LeftButton);
        if (!WaitFor([&] { return store.Orders().size() > before; }, 10000)) {
            const orders::EntrustPanel& p = wiring->Orders()->Ticket().panel();
            ADD_FAILURE() << "no order: " << main->pnlReturnMsg->text().toStdString() << " | " << p.code.toStdString()
                          << " " << p.exchange.toStdString() << " " << p.tradingCode.toStdString() << " "
                          << p.price.toStdString() << " " << p.volume.toStdString() << " contracts "
                          << store.ContractCount() << " F2 code " << store.GetFuturesAccount("F2").has_value();
            return 0;
        }
        return store.Orders().back().EntrustNo;
    }

    grid::TGridModel& orders() { return *orderGrid->gridModel(); }
    QString status(int no) {
        const int row = orders().findRow(no);
        return row < 0 ? QString() : orders().cellByName(row, QStringLiteral("Status"));
    }
    // Every status text the order's grid row shows, in order.
    void recordStatuses(int no, QStringList& seen) {
        auto note = [this, no, &seen] {
            const QString s = status(no);
            if (!s.isEmpty() && (seen.isEmpty() || seen.back() != s)) seen << s;
        };
        QObject::connect(&orders(), &QAbstractItemModel::dataChanged, main.get(), note);
        QObject::connect(&orders(), &QAbstractItemModel::modelReset, main.get(), note);
        QObject::connect(&orders(), &QAbstractItemModel::rowsInserted, main.get(), note);
    }
    int rowWithCode(grid::TGridModel& model) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.cellByName(r, QStringLiteral("ContractCode")) == inst->code) return r;
        return -1;
    }
    void doubleClick(grid::TGridView* view, int row, const QString& column) {
        const int logical = view->gridModel()->layout().logicalByName(column);
        const QModelIndex index = view->gridModel()->index(row, logical);
        view->scrollTo(index);
        // The first click of a double click selects the row (and sets the pressed index).
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);

    }

    orders::ui::TEntrustInputPanel* panel = nullptr;
    counter::SimulatedCounter* sim = nullptr;
    const counter::Instrument* inst = nullptr;
    grid::TGridView* orderGrid = nullptr;
    grid::TGridView* holdGrid = nullptr;
    QTimer boxWatch;
    QStringList boxes;
    bool answeringRepriceDialog = false;  // the test answers it itself
    QByteArray defaultAmount;  // the account's DefaultAmount.csv at login (none when empty)
    QByteArray myTradeExtra;   // more "[Param]" lines of the account's MyTrade.ini
};


}  // namespace pravex::test
