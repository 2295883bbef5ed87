/*
 * A password line edit that shuts out the clipboard, context menu, drag and drop and input
 * methods, so text reaches it only by typed keys or through AppendChar and RemoveLast; a
 * class-wide digits-only switch can drop keys.
 */
#include "session/login/ui/TPasswordEdit.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

namespace pravex::login {

bool TPasswordEdit::DigitsOnly = false;

TPasswordEdit::TPasswordEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    setContextMenuPolicy(Qt::NoContextMenu);
    setDragEnabled(false);
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setMaxLength(16);
}

TPasswordEdit::~TPasswordEdit() { Wipe(); }

void TPasswordEdit::Wipe() {
    QString value = text();
    value.fill(QChar(0));
    clear();
}

void TPasswordEdit::AppendChar(QChar c) {
    // The soft keyboard types through here, so the same maxLength limit holds for clicked keys.
    if (text().size() >= maxLength()) return;
    insert(QString(c));
}

void TPasswordEdit::RemoveLast() { backspace(); }

void TPasswordEdit::keyPressEvent(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Paste) ||
        e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) {
        e->accept();  // nothing leaves or enters the box through the clipboard
        return;
    }
    const QString t = e->text();
    if (DigitsOnly && t.size() == 1 && t.at(0).isPrint()) {
        // A printable non-digit, or any printable key once the box holds more than 8 characters,
        // turns the shared mode off for every box and is itself discarded; non-printable keys such
        // as Backspace pass on.
        if (!t.at(0).isDigit() || text().size() > 8) {
            DigitsOnly = false;
            e->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(e);
}

void TPasswordEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TPasswordEdit::mouseMoveEvent(QMouseEvent* e) { QLineEdit::mouseMoveEvent(e); }

void TPasswordEdit::inputMethodEvent(QInputMethodEvent* e) { e->ignore(); }

}  // namespace pravex::login
