/*
 * Builds the "持仓组合" and "拆分" windows from the rules of CombinationRules.h. TfrmComb fills its two
 * combo boxes in step from FindCandidates; choosing a candidate or leaving a typed leg sets limit_
 * and secondHedge_, and btnOKClick checks the entries against them. An accepted confirm fills
 * request_ and calls accept(), so Request() holds data only after the window closes with Accepted.
 * Tfrmsplit takes its limit from the row's amount. Each handler runs inside logsys::guarded under
 * its window and handler name.
 */
#include "orders/combination/ui/CombinationDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "i18n/Translation.h"
#include "logsys/AppLog.h"

namespace pravex::orders::ui {
namespace {

QString tr2(const char* text) { return i18n::Translator::current().GetTransInfo(QString::fromUtf8(text)); }

QLineEdit* readOnly(const QString& text, const char* name, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QLineEdit* volumeBox(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("edtAmount"));
    // The validator keeps non-digits out while typing; 0 still passes here, but volumeCheck
    // refuses anything below 1.
    e->setValidator(new QIntValidator(0, 99999999, e));
    return e;
}

QHBoxLayout* okCancel(QDialog* d, QPushButton*& ok) {
    ok = new QPushButton(tr2("确定"), d);
    ok->setObjectName(QStringLiteral("btnOK"));
    // Neither button becomes the default button when it takes focus.
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(tr2("取消"), d);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    // Only cancel is wired here, because OK may close the window only after each dialog's own
    // checks.
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancel);
    return h;
}

// Empty when no limit is known; otherwise, for example, "<=7".
QString limitText(std::optional<int> limit) { return limit ? QStringLiteral("<=") + QString::number(*limit) : QString(); }

}  // namespace

TfrmComb::TfrmComb(const CombPosition& first, const QVector<CombPosition>& positions, const QVector<CombLeg>& legs,
                   Prompts prompts, std::function<void(const QString&)> log, QWidget* parent)
    : QDialog(parent), first_(first), positions_(positions), prompts_(std::move(prompts)), log_(std::move(log)) {
    setObjectName(QStringLiteral("TfrmComb"));
    setWindowTitle(tr2("持仓组合"));
    edtCode1 = readOnly(LegText(first), "edtCode1", this);
    edtCode1->setToolTip(first.TradingCode);
    cbbCode2 = new QComboBox(this);
    cbbCode2->setObjectName(QStringLiteral("cbbCode2"));
    cbbType = new QComboBox(this);
    cbbType->setObjectName(QStringLiteral("cbbType"));
    cbbType->setEnabled(false);
    // Item i of cbbCode2 and of cbbType both belong to candidates_[i]; cbbCode2Change relies on
    // this alignment.
    candidates_ = FindCandidates(first, positions, legs);
    for (const CombCandidate& c : candidates_) {
        cbbCode2->addItem(c.Text);
        cbbType->addItem(c.TypeText);
    }
    if (candidates_.isEmpty()) {
        // No known pair: the second leg is typed.
        cbbCode2->setEditable(true);
        // With no candidates, the type box holds a single generic entry, selected at index 0
        // below.
        cbbType->addItem(tr2("持仓组合"));
    }
    // Nothing is preselected, so limit_ and secondHedge_ stay unset until a choice is made;
    // confirming first fails on the empty second leg.
    cbbCode2->setCurrentIndex(-1);
    cbbType->setCurrentIndex(candidates_.isEmpty() ? 0 : -1);
    edtFutuAccount = readOnly(first.TradingCode, "edtFutuAccount", this);
    edtAmount = volumeBox(this);
    lbl5 = new QLabel(this);
    lbl5->setObjectName(QStringLiteral("lbl5"));
    auto* form = new QFormLayout;
    form->addRow(tr2("第一腿"), edtCode1);
    form->addRow(tr2("第二腿"), cbbCode2);
    form->addRow(tr2("组合类型"), cbbType);
    form->addRow(tr2("交易编码"), edtFutuAccount);
    auto* amount = new QHBoxLayout;
    amount->addWidget(edtAmount);
    amount->addWidget(lbl5);
    form->addRow(tr2("组合数量"), amount);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(okCancel(this, btnOK));
    // activated fires on the user's choice and not on setCurrentIndex, so cbbCode2Change does not
    // re-enter itself.
    connect(cbbCode2, &QComboBox::activated, this, [this](int i) {
        logsys::guarded("TfrmComb", "cbbCode2Change", [&] { cbbCode2Change(i); });
    });
    // editingFinished is connected only for the editable box, which exists only when there are no
    // candidates.
    if (cbbCode2->isEditable())
        connect(cbbCode2->lineEdit(), &QLineEdit::editingFinished, this,
                [this] { logsys::guarded("TfrmComb", "cbbCode2Exit", [&] { cbbCode2Exit(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { logsys::guarded("TfrmComb", "btnOKClick", [&] { btnOKClick(); }); });
}

void TfrmComb::cbbCode2Change(int index) {
    // Indexes out of range, including the -1 of a cleared box, are ignored.
    if (index < 0 || index >= candidates_.size()) return;
    cbbCode2->setCurrentIndex(index);
    cbbType->setCurrentIndex(index);
    const CombCandidate& c = candidates_[index];
    secondHedge_ = HedgeCodeOf(c.Position.HedgeText);
    limit_ = CombLimit(first_.Available, c.Position.Available, c.TypeText);
    if (!limit_) prompts_.warn(tr2("操作提示"), tr2("无可组合的第二腿合约！"));
    lbl5->setText(limitText(limit_));
}

void TfrmComb::cbbCode2Exit() {
    // The typed text is cut down to its code and rewritten as "code|available". Example: "b" with
    // 4 available becomes "b|4" with a limit of min(4, first leg available); no ratio applies. An
    // unknown code becomes "b|0", gets no limit and triggers the warning.
    const QString typed = LegCode(cbbCode2->currentText());
    if (typed.isEmpty()) return;
    const std::optional<CombPosition> found = FindTypedLeg(first_, typed, positions_);
    const int volume = found ? found->Available : 0;
    cbbCode2->setEditText(typed + QStringLiteral("|") + QString::number(volume));
    secondHedge_ = found ? HedgeCodeOf(found->HedgeText) : std::nullopt;
    limit_ = volume > 0 ? std::optional<int>(std::min(volume, first_.Available)) : std::nullopt;
    if (!limit_) prompts_.warn(tr2("操作提示"), tr2("无可组合的第二腿合约！"));
    lbl5->setText(limitText(limit_));
}

void TfrmComb::btnOKClick() {
    const QString leg2 = cbbCode2->currentText().trimmed();
    // CheckCombine runs first; a rewritten "b|0" passes its form check but fails on its volume,
    // since no limit is then set.
    CombCheck check = CheckCombine(leg2, edtAmount->text(), limit_);
    // A second leg whose hedge is unknown cannot be sent.
    if (check.ok() && !secondHedge_) check = {CombCheck::SecondLeg, tr2("请选择第二腿合约！"), 0};
    if (!check.ok()) {
        // The log line carries every entry of the window, and it is written only when a log
        // function was given.
        if (log_)
            log_(check.error + QStringLiteral("(") + windowTitle() + QStringLiteral(")") + QStringLiteral(" leg1:") +
                 edtCode1->text() + QStringLiteral(" leg2:") + leg2 + tr2(" 交易编码：") + edtFutuAccount->text() +
                 tr2(" 组合类型：") + cbbType->currentText() + tr2(" 组合数量：") + edtAmount->text() + tr2(" 数量限制：") +
                 lbl5->text());
        // The window stays open and the focus goes to the volume box or to the second leg,
        // according to the check's focus.
        prompts_.warn(tr2("操作提示"), check.error);
        (check.focus == CombCheck::Volume ? static_cast<QWidget*>(edtAmount) : cbbCode2)->setFocus();
        return;
    }
    request_ = CombRequestInput{};
    request_.TradingCode = first_.TradingCode;
    request_.Exchange = first_.Exchange;
    request_.FirstBS = first_.direction();
    // An unknown first-leg hedge falls back to '0', while the second leg's hedge must be known.
    request_.FirstHedge = HedgeCodeOf(first_.HedgeText).value_or('0');
    // secondHedge_ is set at this point, since the check above refused the confirm otherwise.
    request_.SecondHedge = *secondHedge_;
    request_.Volume = check.volume;
    // Both boxes keep their full leg texts; BuildCombRequest keeps only their code parts.
    request_.Leg1 = edtCode1->text();
    request_.Leg2 = leg2;
    accept();
}

Tfrmsplit::Tfrmsplit(const SplitRow& row, Prompts prompts, std::function<void(const QString&)> log, QWidget* parent)
    : QDialog(parent), row_(row), prompts_(std::move(prompts)), log_(std::move(log)) {
    setObjectName(QStringLiteral("Tfrmsplit"));
    setWindowTitle(tr2("拆分"));
    edtAmount = volumeBox(this);
    lbl3 = new QLabel(QStringLiteral("<=") + QString::number(row.Amount), this);
    lbl3->setObjectName(QStringLiteral("lbl3"));
    auto* form = new QFormLayout;
    form->addRow(tr2("第一腿"), readOnly(row.Code1, "edtCode1", this));
    form->addRow(tr2("第二腿"), readOnly(row.Code2, "edtCode2", this));
    form->addRow(tr2("组合属性"), readOnly(row.TypeText, "edtproperty", this));
    form->addRow(tr2("买卖方向"), readOnly(row.DirectionText, "edtBS", this));
    auto* amount = new QHBoxLayout;
    amount->addWidget(edtAmount);
    amount->addWidget(lbl3);
    form->addRow(tr2("拆分数量"), amount);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(okCancel(this, btnOK));
    connect(btnOK, &QPushButton::clicked, this, [this] { logsys::guarded("Tfrmsplit", "btnOKClick", [&] { btnOKClick(); }); });
}

void Tfrmsplit::btnOKClick() {
    // The same row amount shown in lbl3 is the limit, so with an amount of 0 every volume is
    // refused.
    const CombCheck check = CheckSplit(edtAmount->text(), row_.Amount);
    if (!check.ok()) {
        if (log_)
            log_(check.error + QStringLiteral("(") + windowTitle() + QStringLiteral(")") + tr2(" leg1：") + row_.Code1 +
                 QStringLiteral(" leg:") + row_.Code2 + tr2(" 组合属性： ") + row_.TypeText + tr2(" 买卖方向：") +
                 row_.DirectionText + tr2(" 拆分数量：") + edtAmount->text() + tr2(" 数量限制：") + lbl3->text());
        prompts_.warn(tr2("操作提示"), check.error);
        edtAmount->setFocus();
        return;
    }
    request_ = CombRequestInput{};
    request_.TradingCode = row_.TradingCode;
    request_.Exchange = row_.Exchange;
    // The direction comes from the shown text, and unknown hedge texts fall back to '0'.
    request_.FirstBS = LegDirectionCode(row_.DirectionText);
    request_.FirstHedge = HedgeCodeOf(row_.HedgeText).value_or('0');
    request_.SecondHedge = HedgeCodeOf(row_.HedgeText2).value_or('0');
    // BuildCombRequest turns Split into action '1'.
    request_.Split = true;
    request_.Volume = check.volume;
    request_.Leg1 = row_.Code1;
    request_.Leg2 = row_.Code2;
    accept();
}

}  // namespace pravex::orders::ui
