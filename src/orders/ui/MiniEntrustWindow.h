#pragma once
// TfrmMiniEntrust, "迷你委托": a small window with only the order panel, a
// hint line and "窗体置顶", for trading while the terminal takes little
// room. Its panel is a second view of the main window's ticket, so the order
// under composition is the same in both windows. Everything the ticket says
// while the window is open goes to lblHint; nothing opens a message box
// except the ticket's own questions. GUI thread; the main window's wiring
// creates it, shows it and deletes it once closed.
#include <QWidget>
#include <functional>

#include "orders/MiniEntrustHint.h"
#include "orders/ui/EntrustInputPanel.h"

class QCheckBox;
class QLabel;

namespace pravex::orders::ui {

class TfrmMiniEntrust : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMiniEntrust(TEntrustTicket& ticket, QWidget* parent = nullptr);

    TEntrustInputPanel* Panel() const { return panel_; }
    QLabel* lblHint = nullptr;
    QCheckBox* chkTopShow = nullptr;

    void ShowHint(const MiniHintLine& line);
    // "窗体置顶" without running its handler (the main window's state on opening).
    void SetStayOnTop(bool on);
    // Asked when the window is minimised: true hides it instead (the tray
    // can bring it back).
    std::function<bool()> HideOnMinimise;
    // "窗体置顶" clicked by the trader, after the window changed its own state.
    std::function<void(bool on)> OnStayOnTop;
    // The tray's left click: the window back from the tray or the task bar.
    void Restore();

signals:
    // The trader closed the window; the wiring takes the order back.
    void closed();

protected:
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void chkTopShowClick(bool on);
    void applyStayOnTop(bool on);

    TEntrustInputPanel* panel_ = nullptr;
};

}  // namespace pravex::orders::ui
