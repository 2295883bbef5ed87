#pragma once
// The protected password box: shows one "*" per character, offers no
// context menu, no copy, cut, drag or input-method composition, and keeps
// the value only in its own buffer, which it wipes when cleared.
#include <QLineEdit>

namespace pravex::login {

class TPasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPasswordEdit(QWidget* parent = nullptr);
    ~TPasswordEdit() override;

    // The shared digits-only mode (numeric codes): at most 8 digits are
    // taken; any other key switches the mode off and is dropped.
    static bool DigitsOnly;

    QString Password() const { return text(); }
    void AppendChar(QChar c);
    void RemoveLast();
    void Wipe();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
};

}  // namespace pravex::login
