#pragma once
// The soft keyboard: digit and letter keys in a new random order at every
// showing, Backspace, Caps Lock, Enter and Cancel. It types into one
// attached password box.
#include <QDialog>
#include <QList>

class QPushButton;

namespace pravex::login {

class TPasswordEdit;

class TfrmKeyBoard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKeyBoard(QWidget* parent = nullptr);
    void Attach(TPasswordEdit* edit) { edit_ = edit; }
    // New random order of the digits and the letters.
    void Shuffle();
    QList<QPushButton*> DigitKeys() const { return digits_; }
    QList<QPushButton*> LetterKeys() const { return letters_; }
    QPushButton* btnBackspace = nullptr;
    QPushButton* btnCaps = nullptr;
    QPushButton* btnEnter = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void keyClick(QPushButton* key);
    TPasswordEdit* edit_ = nullptr;
    QList<QPushButton*> digits_;
    QList<QPushButton*> letters_;
    bool upper_ = false;
};

}  // namespace pravex::login
