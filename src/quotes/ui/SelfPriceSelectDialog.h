#pragma once
// TfrmSelfPriceSelect: the self-select editor window over SelfSelectEditor.
// On OK the working list is saved to the mode's file in the account folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>

#include "quotes/SelfSelectEditor.h"

namespace pravex::quotes::ui {

class SelfPriceSelectDialog : public QDialog {
    Q_OBJECT
public:
    SelfPriceSelectDialog(SelfSelectEditor& editor, QString userDir, QWidget* parent = nullptr);
    void accept() override;
    // Test hook: the last warning shown.
    const QString& lastWarning() const { return lastWarning_; }
    QListWidget* availableList() const { return lstAll_; }
    QListWidget* selectedList() const { return lstSelect_; }
    void setWarningsShown(bool shown) { showWarnings_ = shown; }

private:
    void redraw(int availableRow, int selectedRow);
    void warn(const QString& text);

    SelfSelectEditor& editor_;
    QString userDir_;
    QComboBox* cbbExch_;
    QListWidget* lstAll_;
    QListWidget* lstSelect_;
    QCheckBox* chkCategory_;
    QString lastWarning_;
    bool showWarnings_ = true;
};

}  // namespace pravex::quotes::ui
