#pragma once
// The logic of the self-select editor ("自选行情设置"): the available entries
// of an exchange, the working list, the moves between them and the warnings.
// The dialog shows `available()` and `selectedDisplay()` and reports clicks.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "data/StoreRecords.h"
#include "quotes/SelfSelectList.h"

namespace pravex::quotes {

class SelfSelectEditor {
public:
    // combCodesOf(n): combination codes of exchange n (the FnAC.dat lines).
    SelfSelectEditor(ListMode mode, std::vector<data::TContractRecord> contracts,
                     std::function<QStringList(int)> combCodesOf = {});

    ListMode mode() const { return mode_; }
    QString caption() const;
    void setWorking(const QStringList& lines) { working_ = lines; refreshAvailable(); }
    const QStringList& working() const { return working_; }
    QStringList selectedDisplay() const;

    void setExchange(int n);  // 1..6
    int exchange() const { return exchange_; }
    const QStringList& available() const { return available_; }
    void setByCategory(bool on) { byCategory_ = on; }
    // Financial-exchange combinations offered in combination mode.
    void addF4Candidates(const QStringList& codes);

    // Each returns the warning text to show, or an empty text on success;
    // `selection` is updated to where the selection goes.
    QString MoveRight(int& selection);
    void MoveAllRight();
    QString MoveLeft(int& selection);
    void MoveAllLeft();
    QString MoveUp(int& selection);
    QString MoveDown(int& selection);

private:
    void refreshAvailable();

    ListMode mode_;
    std::vector<data::TContractRecord> contracts_;
    std::function<QStringList(int)> combCodesOf_;
    QStringList working_;
    QStringList available_;
    QStringList f4Candidates_;
    int exchange_ = 1;
    bool byCategory_ = false;
};

}  // namespace pravex::quotes
