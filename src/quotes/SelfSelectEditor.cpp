/*
 * Keeps the two lists of the self-select dialog: the working list being edited and the entries
 * still available on the chosen exchange. Every change to the working list, the exchange or the F4
 * candidates recomputes the available list, so an entry never shows on both sides. Each move
 * returns a warning text or an empty string, and updates the caller's selection index in place.
 */
#include "quotes/SelfSelectEditor.h"

#include "base/Gbk.h"
#include "quotes/CategoryInsert.h"
#include "quotes/QuoteText.h"

namespace pravex::quotes {

namespace {
const QString kSelectFirst = QStringLiteral("请选择合约！");
const QString kSelectRecord = QStringLiteral("请先选择一条合约记录！");
const QString kAlreadyFirst = QStringLiteral("该条记录已经是第一条记录！");
const QString kAlreadyLast = QStringLiteral("该条记录已经是最后一条记录！");
}  // namespace

SelfSelectEditor::SelfSelectEditor(ListMode mode, std::vector<data::TContractRecord> contracts,
                                   std::function<QStringList(int)> combCodesOf)
    : mode_(mode), contracts_(std::move(contracts)), combCodesOf_(std::move(combCodesOf)) {
    // Fills the available list at once, so the dialog has entries to show before any exchange is
    // chosen.
    refreshAvailable();
}

QString SelfSelectEditor::caption() const {
    return mode_ == ListMode::Combination ? QStringLiteral("自选组合行情设置") : QStringLiteral("自选行情设置");
}

QStringList SelfSelectEditor::selectedDisplay() const {
    QStringList out;
    for (const QString& l : working_) {
        // A combination line with more than one "|" is shown whole; otherwise only its code is
        // shown. Other modes show "code|name" and drop any later fields.
        if (mode_ == ListMode::Combination)
            out.append(l.count(QLatin1Char('|')) > 1 ? l : FirstField(l));
        else
            out.append(l.section(QLatin1Char('|'), 0, 1));
    }
    return out;
}

void SelfSelectEditor::setExchange(int n) {
    // Out-of-range numbers keep the current exchange and list unchanged.
    if (n < 1 || n > 6) return;
    exchange_ = n;
    refreshAvailable();
}

void SelfSelectEditor::addF4Candidates(const QStringList& codes) {
    for (const QString& c : codes)
        if (!f4Candidates_.contains(c)) f4Candidates_.append(c);
    refreshAvailable();
}

void SelfSelectEditor::refreshAvailable() {
    available_.clear();
    QStringList chosen;
    // Compares codes only, because working lines carry an appended "|Fn" or further fields that
    // available entries lack.
    for (const QString& l : working_) chosen.append(FirstField(l));
    const QString exch = QStringLiteral("F%1").arg(exchange_);
    if (mode_ == ListMode::Combination) {
        // Exchange 4 in combination mode offers the collected F4 candidates; other exchanges ask
        // the callback, and without a callback nothing is offered.
        const QStringList codes = exchange_ == 4 ? f4Candidates_ : (combCodesOf_ ? combCodesOf_(exchange_) : QStringList());
        for (const QString& c : codes) {
            const QString code = FirstField(c);
            if (!code.isEmpty() && !chosen.contains(code) && !available_.contains(code)) available_.append(code);
        }
        return;
    }
    for (const data::TContractRecord& c : contracts_) {
        if (getField(c.ExchType) != exch) continue;
        // A contract counts as an option when either its product class is "2" or its kind is '2'.
        const bool option = getField(c.ProductClass) == QLatin1String("2") || c.ProductKind == '2';
        if (mode_ == ListMode::Option && !option) continue;
        const QString code = getField(c.ContractCode);
        if (chosen.contains(code)) continue;
        QString entry = code + QLatin1Char('|') + getField(c.ContractName);
        // In normal mode, option entries also carry strike, option type and underlying:
        // "code|name|strike|type|underlying".
        if (mode_ == ListMode::Normal && option)
            entry += QLatin1Char('|') + GeneralNumber(c.StrikePrice) + QLatin1Char('|') + QLatin1Char(c.OptionType) +
                     QLatin1Char('|') + getField(c.UnderlyingCode);
        available_.append(entry);
    }
}

QString SelfSelectEditor::MoveRight(int& selection) {
    if (selection < 0 || selection >= available_.size()) return kSelectFirst;
    QString entry = available_[selection];
    // Tags the entry with its exchange, e.g. "|F3", except for F4 combination entries, which are
    // added as they stand.
    if (!(mode_ == ListMode::Combination && exchange_ == 4)) entry += QStringLiteral("|F%1").arg(exchange_);
    // Category ordering applies only in normal mode with the by-category option on.
    InsertEntry(working_, entry, byCategory_ && mode_ == ListMode::Normal);
    available_.removeAt(selection);
    // After the last entry is removed, the selection moves to the new last entry, or to -1 when
    // the list is empty.
    if (selection >= available_.size()) selection = int(available_.size()) - 1;
    return QString();
}

void SelfSelectEditor::MoveAllRight() {
    int first = 0;
    while (!available_.isEmpty()) MoveRight(first = 0);
}

QString SelfSelectEditor::MoveLeft(int& selection) {
    if (selection < 0 || selection >= working_.size()) return kSelectFirst;
    working_.removeAt(selection);
    if (selection >= working_.size()) selection = int(working_.size()) - 1;
    // The removed line comes back to the available list only if it belongs to the current
    // exchange.
    refreshAvailable();
    return QString();
}

void SelfSelectEditor::MoveAllLeft() {
    working_.clear();
    refreshAvailable();
}

QString SelfSelectEditor::MoveUp(int& selection) {
    if (selection < 0 || selection >= working_.size()) return kSelectRecord;
    if (selection == 0) return kAlreadyFirst;
    // For example, selection 3 swaps with entry 2 and the selection follows it to 2.
    working_.swapItemsAt(selection, selection - 1);
    --selection;
    return QString();
}

QString SelfSelectEditor::MoveDown(int& selection) {
    if (selection < 0 || selection >= working_.size()) return kSelectRecord;
    if (selection == working_.size() - 1) return kAlreadyLast;
    working_.swapItemsAt(selection, selection + 1);
    ++selection;
    return QString();
}

}  // namespace pravex::quotes
