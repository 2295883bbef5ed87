#pragma once
// What the password and lock windows share: the "确定"/"取消" row, the
// message boxes (replaceable in tests) and the translation at first show.
#include <QDialog>
#include <functional>

#include "security/ui/PasswordWindowPorts.h"

class QBoxLayout;
class QPushButton;

namespace pravex::security::ui {

class SecurityDialog : public QDialog {
    Q_OBJECT
public:
    explicit SecurityDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // Message boxes; tests replace it.
    std::function<void(const QString& text, const QString& caption, BoxIcon icon)> ShowBox;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // Adds the "确定"/"取消" row (OK the default) at the end of `layout`;
    // `first` goes before the stretch, left of them.
    void addButtonRow(QBoxLayout* layout, QWidget* first = nullptr);
    void showEvent(QShowEvent* e) override;

private:
    bool translated_ = false;
};

}  // namespace pravex::security::ui
