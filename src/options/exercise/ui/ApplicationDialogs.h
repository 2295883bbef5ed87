#pragma once
// "期权申请" (TfrmDoApp) and "期权申请设置" (TfrmDoAppSH, F3 and F5): the
// volume of an exercise or give-up of one expiring position. A failed check
// keeps the dialog open with the volume box emptied; an accepted dialog
// holds the flag, the volume and the futures-hedge choice. GUI thread.
#include <QDialog>

#include "base/Prompts.h"
#include "options/exercise/ExerciseRules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace pravex::options::ui {

// The position row the dialogs show.
struct ApplicationRow {
    QString Code, TradingCode, Exchange, ExchangeName, HedgeText;
    int Remaining = 0;  // "总可用"
    int Today = 0;      // "今可用"
    bool InTheMoney = false;
};

class TfrmDoApp final : public QDialog {
public:
    TfrmDoApp(const ApplicationRow& row, Prompts prompts, QWidget* parent = nullptr);

    QLineEdit* edtAmount = nullptr;        // "申请手数"
    QCheckBox* chkFuturesHedge = nullptr;  // "行权后期货对冲标志" (F6 only)
    QPushButton* btnExec = nullptr;        // "期权执行"
    QPushButton* btnDrop = nullptr;        // "放弃行权" / "取消自动行权"

    ExecFlag Flag() const { return flag_; }
    int Volume() const { return volume_; }
    bool FuturesHedge() const;

private:
    void press(ExecFlag flag);

    ApplicationRow row_;
    Prompts prompts_;
    ExecFlag flag_ = ExecFlag::Exercise;
    int volume_ = 0;
};

class TfrmDoAppSH final : public QDialog {
public:
    TfrmDoAppSH(const ApplicationRow& row, bool offerBoth, Prompts prompts, QWidget* parent = nullptr);

    QComboBox* cbbPosition = nullptr;  // "持仓选择"
    QLineEdit* edtAmount = nullptr;    // "申请数量"
    QCheckBox* chkFuturesHedge = nullptr;
    QPushButton* btnExec = nullptr;    // "期权执行"
    QPushButton* btnDrop = nullptr;    // "放弃执行"

    ExecFlag Flag() const { return flag_; }
    // The requests to send, in order.
    const QVector<ApplicationPart>& Parts() const { return parts_; }
    int Volume() const { return volume_; }
    bool FuturesHedge() const;

private:
    void press(ExecFlag flag);

    ApplicationRow row_;
    Prompts prompts_;
    ExecFlag flag_ = ExecFlag::Exercise;
    int volume_ = 0;
    QVector<ApplicationPart> parts_;
};

}  // namespace pravex::options::ui
