#pragma once
// The "委托参数" window (TfrmEntrustConfig): edits the trading preferences
// of MyTrade.ini. Checks and writing live in the core (EntrustConfigCommit).
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

#include "orders/TradePreferences.h"

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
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
    // Without the site's reverse orders the reverse method and its two
    // confirmations are not offered (their stored values are kept).
    void SetReverseAllowed(bool allowed);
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
    QLineEdit* openTime(int exchange) const { return openTimes_[std::size_t(exchange)]; }
    QLineEdit* closeTime(int exchange) const { return closeTimes_[std::size_t(exchange)]; }
    // Page "开盘收盘": the switch and the open (0) and close (1) sound files.
    QCheckBox* quoteSoundSwitch() const { return chkUseQuoSound_; }
    QLineEdit* quoteSoundFile(int which) const { return quoteSounds_[std::size_t(which)]; }
    QComboBox* dropOpenType() const { return cbbDropOpenType_; }
    // Page "止损/盈设置": the panel a stop or condition plug-in builds its
    // settings form in (pnlStopConfig). The page is hidden until shown.
    QWidget* StopConfigPanel();
    void ShowStopConfigPage(bool show);
    bool StopConfigPageShown() const;
    // The page "止损/盈设置" came to the front.
    std::function<void()> OnStopConfigSelected;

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
    void buildQuotationPage(QWidget* page);
    // A file edit with "浏览" and "播放" in row `row` of `grid`.
    QLineEdit* addSoundRow(QWidget* page, QGridLayout* grid, int row, const QString& caption);
    void exclusive(QCheckBox* changed);
    TradePreferences collect() const;

    QString iniPath_;
    QString userDir_;
    TradePreferences inUse_;
    TradePreferences loaded_;
    ISoundOutput* sound_ = nullptr;
    bool english_ = false;
    QTabWidget* pages_ = nullptr;
    QWidget* pnlStopConfig_ = nullptr;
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
    QCheckBox* chkUseQuoSound_ = nullptr;
    std::array<QLineEdit*, 2> quoteSounds_{};
    QComboBox* cbbDropOpenType_ = nullptr;
    QFormLayout* dropOpenForm_ = nullptr;
};

}  // namespace pravex::orders::ui
