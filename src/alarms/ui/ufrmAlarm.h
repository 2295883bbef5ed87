#pragma once
// TfrmAlarm "预警设置": the switch, the way alarms are announced, the alarm
// sound and its interval, and the alarms in a grid with "新增", "修改" and
// "删除". Works on copies; "确定" hands out the new settings and alarm sound
// entry, which the caller stores. Modal, GUI thread.
#include <QDialog>
#include <functional>

#include "alarms/AlarmFiles.h"
#include "alarms/AlarmSettingsLogic.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace pravex::alarms::ui {

class TfrmAddAlarm;

class TfrmAlarm final : public QDialog {
public:
    TfrmAlarm(const AlarmSettings& settings, const SoundEntry& alarmSound, int language, QWidget* parent = nullptr);

    // Dialog hooks (tests replace them).
    std::function<bool(TfrmAddAlarm& dialog)> ExecEdit;
    std::function<bool(const QString& text, const QString& caption)> Ask;  // Yes/No
    std::function<QString()> ChooseFile;                                   // "浏览"
    std::function<void(const QString& path)> Play;                         // "播放"
    std::function<void()> Stop;                                            // "停止"

    AlarmSettings ResultSettings() const { return settings_; }
    SoundEntry ResultSound() const { return sound_; }
    std::vector<AlarmRow> Rows() const;

    QCheckBox* chkEnable = nullptr;     // "启用预警"
    QRadioButton* rbSound = nullptr;    // "声音提示"
    QRadioButton* rbWindow = nullptr;   // "弹出框提示"
    QLineEdit* edtSoundPath = nullptr;
    QLineEdit* edtInterval = nullptr;   // "连续播放间隔"
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnPlay = nullptr;
    QPushButton* btnStop = nullptr;
    QTableWidget* grdAlarm = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnModify = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnAddClick();
    void btnModifyClick();
    void btnDeleteClick();
    void btnOkClick();

private:
    void setRows(const std::vector<AlarmRow>& rows);
    bool runEdit(TfrmAddAlarm& dialog);

    AlarmSettings settings_;
    SoundEntry sound_;
    int language_;
};

}  // namespace pravex::alarms::ui
