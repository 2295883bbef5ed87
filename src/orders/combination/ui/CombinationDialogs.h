#pragma once
// "持仓组合" (TfrmComb): the second leg among the candidates (or typed), the
// limit and the volume; "拆分" (Tfrmsplit): the volume of a registered
// combination to split. A refused confirm writes its line to the order log
// and keeps the window open. GUI thread.
#include <QDialog>
#include <functional>
#include <optional>

#include "base/Prompts.h"
#include "orders/combination/CombinationRules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pravex::orders::ui {

class TfrmComb final : public QDialog {
public:
    TfrmComb(const CombPosition& first, const QVector<CombPosition>& positions, const QVector<CombLeg>& legs,
             Prompts prompts, std::function<void(const QString&)> log, QWidget* parent = nullptr);

    QLineEdit* edtCode1 = nullptr;
    QComboBox* cbbCode2 = nullptr;
    QComboBox* cbbType = nullptr;
    QLineEdit* edtFutuAccount = nullptr;
    QLineEdit* edtAmount = nullptr;
    QLabel* lbl5 = nullptr;  // "<=" limit
    QPushButton* btnOK = nullptr;

    // cbbCode2Change for the candidate at `index`.
    void cbbCode2Change(int index);
    // cbbCode2Exit for a typed second leg.
    void cbbCode2Exit();
    // The request of an accepted window.
    const CombRequestInput& Request() const { return request_; }

private:
    void btnOKClick();

    CombPosition first_;
    QVector<CombPosition> positions_;
    QVector<CombCandidate> candidates_;
    Prompts prompts_;
    std::function<void(const QString&)> log_;
    std::optional<int> limit_;
    std::optional<char> secondHedge_;
    CombRequestInput request_;
};

// One registered combination as the split window shows it.
struct SplitRow {
    QString Code1, Code2, TypeText, DirectionText, TradingCode, Exchange, HedgeText, HedgeText2;
    int Amount = 0;
};

class Tfrmsplit final : public QDialog {
public:
    Tfrmsplit(const SplitRow& row, Prompts prompts, std::function<void(const QString&)> log, QWidget* parent = nullptr);

    QLineEdit* edtAmount = nullptr;
    QLabel* lbl3 = nullptr;
    QPushButton* btnOK = nullptr;

    const CombRequestInput& Request() const { return request_; }

private:
    void btnOKClick();

    SplitRow row_;
    Prompts prompts_;
    std::function<void(const QString&)> log_;
    CombRequestInput request_;
};

}  // namespace pravex::orders::ui
