#pragma once
// TMsgfrm: the borderless pop-up in the bottom-right corner of the screen
// that stays on top: page "注意" with the password-risk sentence, page "消息"
// with the current message, "上一条", "下一条", the position "n/total",
// "不再提示" and "X". It shows what TMessageCenter's pop-up view says and
// never takes the focus from the main window. GUI thread.
#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPropertyAnimation;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace pravex::messages {
class TMessageCenter;
}

namespace pravex::messages::ui {

class TMsgfrm final : public QWidget {
public:
    explicit TMsgfrm(TMessageCenter& center, QWidget* parent = nullptr);

    // Shows the centre's pop-up view: placed, translated, the current message.
    void Render();
    void btnPriorClick();
    void btnNextClick();
    void btnCloseClick();
    // Called after "X" has hidden the pop-up (the status bar's hint).
    std::function<void()> OnClosed;

    QTabWidget* pcMsg = nullptr;  // "注意", "消息"
    QLabel* lblRisk = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblTime = nullptr;
    QPlainTextEdit* memContent = nullptr;
    QLabel* lblCount = nullptr;
    QWidget* pnlNav = nullptr;
    QPushButton* btnPrior = nullptr;
    QPushButton* btnNext = nullptr;
    QCheckBox* chkNoMore = nullptr;  // "不再提示"
    QToolButton* btnClose = nullptr;

private:
    void place();
    TMessageCenter& center_;
    QWidget* pageAttention_ = nullptr;
    QWidget* pageMessages_ = nullptr;
    QPointer<QPropertyAnimation> slide_;  // the closing slide while it runs
};

}  // namespace pravex::messages::ui
