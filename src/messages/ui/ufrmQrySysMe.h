#pragma once
// TfrmQrySysMe "全量系统消息": every message of the last full query, newest
// first, filtered by the category box; "查询" asks again (at most once a
// second); a double click opens the message in the message window and
// confirms it by key. Refilled when a full query is answered. GUI thread.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <vector>

#include "query/QueryGuard.h"
#include "vendor/records/Messages.h"

class QComboBox;
class QPushButton;
class QTableWidget;

namespace pravex::messages::ui {

struct FullListPorts {
    // The store's list of the last full query, in answer order.
    std::function<std::vector<CMessageNotificationField>()> messages;
    std::function<void()> query;                   // all messages again
    std::function<void(const QString& key)> open;  // a double-clicked row
    std::function<std::int64_t()> monotonicMs;
};

class TfrmQrySysMe final : public QDialog {
public:
    static constexpr std::int64_t kQueryIntervalMs = 1000;
    explicit TfrmQrySysMe(FullListPorts ports, QWidget* parent = nullptr);

    void btnQueryClick();
    void RefreshData();
    void OpenRow(int row);
    // Refusals are shown in a message box unless replaced (tests).
    std::function<void(const QString& text)> ShowRefusal;

    QComboBox* cbbKind = nullptr;  // "全部", "0 系统消息", "1 风控消息", "2 其他"
    QPushButton* btnQuery = nullptr;
    QTableWidget* grdSysMsg = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FullListPorts ports_;
    query::LastQuery last_;
};

}  // namespace pravex::messages::ui
