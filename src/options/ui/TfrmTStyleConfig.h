#pragma once
// "期权链样式自定义": fonts and colours of the chain's header and cells and
// the four moneyness colours, written to TOption.ini only on "确定".
#include <QDialog>

#include "options/ChainStyle.h"

class QLabel;

namespace pravex::options::ui {

class TfrmTStyleConfig : public QDialog {
public:
    TfrmTStyleConfig(QString userDir, ChainStyle style, QWidget* parent = nullptr);
    const ChainStyle& style() const { return style_; }
    // "确定": writes the file and closes with OK; false when it cannot be written.
    bool btnOKClick();

    // The choices the buttons open dialogs for (tests set them directly).
    void setHeaderFont(const ChainFont& f);
    void setCellFont(const ChainFont& f);
    void setHeaderBackground(int color);
    void setCellBackground(int color);
    void setMoneyness(int inTheMoney, int atTheMoney, int outOfTheMoney, int strike);

private:
    void showSamples();
    QString userDir_;
    ChainStyle style_;
    QLabel* header_ = nullptr;
    QLabel* cells_ = nullptr;
    QLabel* swatches_[4] = {};
};

}  // namespace pravex::options::ui
