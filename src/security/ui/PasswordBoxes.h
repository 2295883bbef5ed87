#pragma once
// The three masked boxes of the password windows with the strength meter
// "低" "中" "高" under the new one, repainted on every key. A new password has
// at most eight characters; the old box takes as many as the login window's
// password box, so that every password that logs in can also be changed.
#include <QWidget>

class QLabel;
class QGridLayout;

namespace pravex::login {
class TPasswordEdit;
}

namespace pravex::security::ui {

class PasswordBoxes : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxNewLength = 8;
    static constexpr int kMaxOldLength = 16;
    explicit PasswordBoxes(QWidget* parent = nullptr);
    ~PasswordBoxes() override;

    login::TPasswordEdit* edtOldPass = nullptr;
    login::TPasswordEdit* edtNewPass = nullptr;
    login::TPasswordEdit* edtConfirmPass = nullptr;
    QLabel* lblOldPass = nullptr;
    QLabel* lblStrength = nullptr;
    QLabel* lblLow = nullptr;
    QLabel* lblMiddle = nullptr;
    QLabel* lblHigh = nullptr;
    QGridLayout* grid = nullptr;  // windows add rows of their own below

    void ClearAll();
    // The old-password row and the meter are hidden for the authorization code.
    void ShowOldAndMeter(bool on);
    void PaintStrength();
};

}  // namespace pravex::security::ui
