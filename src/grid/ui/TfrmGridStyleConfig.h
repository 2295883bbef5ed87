#pragma once
// "外观自定义": the grid style window over TGridStyleConfig. The font and
// colour choosers are replaceable so the window can be driven without the
// system dialogs.
#include <QColor>
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

#include "grid/GridStyleConfig.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace pravex::grid {

struct StyleChoosers {
    std::function<std::optional<QFont>(const QFont& current, QWidget* parent)> font;
    std::function<std::optional<QColor>(const QColor& current, QWidget* parent)> color;
    // QFontDialog and QColorDialog.
    static StyleChoosers system();
};

class TfrmGridStyleConfig : public QDialog {
    Q_OBJECT
public:
    TfrmGridStyleConfig(TGridStyleConfig& logic, StyleChoosers choosers, QWidget* parent = nullptr);

    // Fills the controls from the opened logic (call after logic.Open()).
    void Fill();

    QListWidget* chklstFiledSelect = nullptr;
    QPushButton *btnHeaderFont = nullptr, *btn1 = nullptr, *btnFont = nullptr, *btn2 = nullptr,
                *btnSelRowColor = nullptr;
    QLabel *pnlDemoHeader = nullptr, *pnlDemo = nullptr, *pnlSelRowColor = nullptr;
    QCheckBox *chkUseHQGrid = nullptr, *chkUseHQFlash = nullptr;
    QComboBox* CbbEntrustStatusColor = nullptr;
    QLabel *pnlDemoStatus = nullptr, *lblHint = nullptr;
    QPushButton *btnOK = nullptr, *btnCancel = nullptr;

    // The status sample's click: a colour for the chosen status.
    void pnlDemoStatusClick();

    // Called whenever a font, a colour or a tick changes, so the grid can
    // show the window's choices (TGridStyleConfig::Preview) before OK.
    std::function<void()> OnPreview;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showSamples();
    void showStatus();
    void onItemClicked(QListWidgetItem* item);
    void onItemChanged(QListWidgetItem* item);
    void chooseFont(bool header);
    void chooseColor(WinColor& target);
    void btnOKClick();

    TGridStyleConfig& logic_;
    StyleChoosers choosers_;
    bool filling_ = false;
};

}  // namespace pravex::grid
