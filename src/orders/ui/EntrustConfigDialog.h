#pragma once
// The "委托参数" window (TfrmEntrustConfig): edits the trading preferences
// of MyTrade.ini. Checks and writing live in the core (EntrustConfigCommit).
#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "orders/TradePreferences.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace pravex::orders {
class ISoundOutput;
}

namespace pravex::orders::ui {

class TfrmEntrustConfig : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEntrustConfig(QWidget* parent = nullptr);

    // The path of MyTrade.ini; the account folder is its folder.
    void SetIniFile(const QString& path);
    // The values in use (for the confirmation-switch audit) and the sound output for "播放".
    void SetInUse(const TradePreferences& prefs) { inUse_ = prefs; }
    void SetSoundOutput(ISoundOutput* output) { sound_ = output; }
    void SetEnglish(bool english) { english_ = english; }
    // Asks the user a Yes/No question; replaceable in tests.
    std::function<bool(const QString&)> ask;
    std::function<void(const QString&)> error;

    void FormShow();   // fills every control from the file
    void btnOkClick();
    void btnUpClick();
    void btnDownClick();
    void btnResetClick();

    QCheckBox* check(const QString& caption) const;
    QListWidget* orderList() const { return lstOrder_; }
    QLineEdit* followInterval() const { return edtInterval_; }
    QLineEdit* closeTime(int exchange) const { return closeTimes_[std::size_t(exchange)]; }

private:
    struct BoolControl {
        QCheckBox* box;
        bool TradePreferences::*field;
    };
    struct IntControl {
        QComboBox* box;
        int TradePreferences::*field;
    };
    void build();
    void exclusive(QCheckBox* changed);
    TradePreferences collect() const;

    QString iniPath_;
    QString userDir_;
    TradePreferences inUse_;
    TradePreferences loaded_;
    ISoundOutput* sound_ = nullptr;
    bool english_ = false;
    QTabWidget* pages_ = nullptr;
    std::vector<BoolControl> bools_;
    std::vector<IntControl> ints_;
    QCheckBox* quickCode_ = nullptr;
    QCheckBox* quickMode_ = nullptr;
    QCheckBox* filterSearch_ = nullptr;
    QCheckBox* upDownTab_ = nullptr;
    QCheckBox* leftRightTab_ = nullptr;
    QCheckBox* chkUseSoundHint_ = nullptr;  // "下单反馈启用声音提示" (the sound settings carry it)
    QLineEdit* edtInterval_ = nullptr;
    QLineEdit* edtAutoLock_ = nullptr;
    QListWidget* lstOrder_ = nullptr;
    QRadioButton* rbHorizontal_ = nullptr;
    QRadioButton* rbVertical_ = nullptr;
    std::array<QLineEdit*, 4> soundFiles_{};
    std::array<QLineEdit*, 4> soundIntervals_{};
    std::array<QLineEdit*, 4> openTimes_{};
    std::array<QLineEdit*, 4> closeTimes_{};
};

}  // namespace pravex::orders::ui
