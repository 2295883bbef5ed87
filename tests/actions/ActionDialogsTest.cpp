// The action dialogs: refused entries keep the dialog open with the reason;
// the lock dialog's double click fills the order and "下单" hands it on.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableWidget>

#include "base/Gbk.h"
#include "orders/actions/ui/ActionDialogWidgets.h"
#include "support/Unpacked.h"

namespace pravex::actions::ui {
namespace {

// Collects the text of each warning the dialog raises and drops the parent and title. The returned
// function captures this, so a Warned must outlive the dialog it is given to.
struct Warned {
    QStringList texts;
    WarnFn fn() {
        return [this](QWidget*, const QString&, const QString& text) { texts << text; };
    }
};

TEST(ActionDialogs, ModiPriceRefusesOffTickPrice) {
    Warned w;
    ModiPriceInput in;
    in.Price = QStringLiteral("70000");
    in.Volume = 3;
    // Limits are scaled by 10000: an up limit of 75000, a down limit of 65000 and a tick of 10. So
    // 70005 is off the tick and 70010 is on it.
    in.Limits = {750000000, 650000000, 100000};
    in.VolumeEnabled = false;
    TfrmModiPrice dlg(in, nullptr, w.fn());
    EXPECT_FALSE(dlg.edtVolume->isEnabled());
    dlg.edtPrice->setText(QStringLiteral("70005"));
    dlg.confirm();
    // The base class is named because the dialog's own result() returns the entered values. A
    // refused confirm must leave the dialog unaccepted.
    EXPECT_NE(dlg.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("该合约最小价差为：10")});
    dlg.edtPrice->setText(QStringLiteral("70010"));
    dlg.confirm();
    EXPECT_EQ(dlg.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(dlg.result().Price, QStringLiteral("70010"));
    EXPECT_EQ(unpacked(dlg.result().Volume), 3);
}

// Five lots are free, so six is refused with a warning and four is accepted.
TEST(ActionDialogs, HoldDoneRefusesTooManyLots) {
    Warned w;
    HoldDoneInput in;
    in.Price = QStringLiteral("70000");
    in.Volume = 5;
    in.Available = 5;
    in.UpLimit = 75000;
    in.DownLimit = 65000;
    TfrmHoldDone dlg(in, nullptr, w.fn());
    dlg.edtVolume->setText(QStringLiteral("6"));
    dlg.confirm();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("委托数量大于可用持仓总数！")});
    dlg.edtVolume->setText(QStringLiteral("4"));
    dlg.confirm();
    EXPECT_EQ(dlg.QDialog::result(), QDialog::Accepted);
    EXPECT_EQ(unpacked(dlg.result().Volume), 4);
}

TEST(ActionDialogs, LockDialogPicksAndSends) {
    Warned w;
    std::vector<std::tuple<QString, int, int>> sent;
    TfrmLockHold::Hooks hooks;
    hooks.positions = [] {
        return std::vector<LockHoldLine>{{QStringLiteral("cu2601"), 5, 2, QStringLiteral("投机"), 1, 0},
                                         {QStringLiteral("m2605"), 3, 3, QStringLiteral("投机"), 0, 0}};
    };
    // The first value depends on the direction: '1' gets 70010 and any other direction gets 70000.
    // The lock order goes out with direction '2', so it is priced at 70000.
    hooks.quote = [](const QString&, char d) {
        return std::optional<std::array<double, 3>>({d == '1' ? 70010.0 : 70000.0, 75000.0, 65000.0});
    };
    // Flattens each request into BS, KP and amount, then @price and the account, e.g. 213@70000T1,
    // and keeps the two integers as passed.
    hooks.send = [&](const TEntrustOrderReq& r, int tl, int ts) {
        sent.emplace_back(getField(r.EntrustBS) + getField(r.EntrustKP) + getField(r.EntrustAmount) + QLatin1Char('@') +
                              getField(r.EntrustPrice) + getField(r.FutuAccount),
                          tl, ts);
    };
    LockHoldInput in;
    in.ContractCode = QStringLiteral("cu2601");
    in.TradingCode = QStringLiteral("T1");
    TfrmLockHold dlg(in, hooks, nullptr, w.fn());
    EXPECT_EQ(dlg.grdHold->rowCount(), 2);
    // Row 1 has equal sides of 3 and 3, so picking it only warns. Row 0 has 5 long against 2
    // short, which fills in a volume of 3.
    dlg.pick(1, true);
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("m2605在买卖方向仓位相同！")});
    dlg.pick(0, true);
    EXPECT_EQ(dlg.edtVolume->text(), QStringLiteral("3"));
    dlg.placeOrder();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::get<0>(sent[0]), QStringLiteral("213@70000T1"));
    EXPECT_EQ(std::get<1>(sent[0]), 1);
}

}  // namespace
}  // namespace pravex::actions::ui
