#pragma once
// TfrmSysMsg "消息通知": page "系统通知" with the login notice, the reserved
// identity text, the last login time and address and the risk label; page
// "个人消息" with one message (chosen in the full list, or the head of the
// personal queue) and "下一条". Stays on top. Shows what TMessageCenter
// renders; counter text is plain text. GUI thread.
#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace pravex::messages {
class TMessageCenter;
}

namespace pravex::messages::ui {

class TfrmSysMsg final : public QDialog {
public:
    explicit TfrmSysMsg(TMessageCenter& center, QWidget* parent = nullptr);

    // Selects the centre's page and fills both pages.
    void RefreshData();
    void btnNextClick();
    // Called when the window closes (the status bar's hint).
    std::function<void()> OnClosed;

    QTabWidget* pcSysMsg = nullptr;  // "系统通知", "个人消息"
    QPlainTextEdit* memNotice = nullptr;
    QLabel* lblIdentity = nullptr;
    QLabel* lblLastLogin = nullptr;
    QLabel* lblLastAddress = nullptr;
    QLabel* lblRisk = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblTime = nullptr;
    QPlainTextEdit* memContent = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void fill();
    TMessageCenter& center_;
    bool filling_ = false;
};

}  // namespace pravex::messages::ui
