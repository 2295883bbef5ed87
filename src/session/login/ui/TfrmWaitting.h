#pragma once
// The two waiting windows: TfrmWaitting, the "connecting" strip of the login
// window, and TfrmWaitting2, the after-login progress window with its
// texts and percentage.
#include <QWidget>

class QLabel;
class QProgressBar;

namespace pravex::login {

class TfrmWaitting : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWaitting(QWidget* parent = nullptr);
    QLabel* lblText = nullptr;
};

class TfrmWaitting2 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmWaitting2(QWidget* parent = nullptr);
    void SetProgress(const QString& text, int percent);
    QLabel* lblCaption = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* lblPercent = nullptr;
    QProgressBar* pbProgress = nullptr;
};

// The progress points of the after-login environment, in order.
struct ProgressPoint {
    const char* text;
    int percent;
};
inline constexpr ProgressPoint kAfterLoginProgress[] = {
    {"恢复上次窗口大小完成！", 10},
    {"读取系统配置完成！", 40},
    {"设置委托面板风格完成！", 70},
    {"初始化表格完成！", 90},
};

}  // namespace pravex::login
