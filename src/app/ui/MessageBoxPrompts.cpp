/*
 * Builds a Prompts whose Warn shows a warning box and whose Ask shows a Yes/No question over the
 * captured parent, returning true only for Yes.
 */
#include "app/ui/MessageBoxPrompts.h"

#include <QMessageBox>

namespace pravex::app {

Prompts MessageBoxPrompts(QWidget* parent) {
    Prompts p;
    p.Warn = [parent](const QString& title, const QString& text) { QMessageBox::warning(parent, title, text); };
    p.Ask = [parent](const QString& title, const QString& text) {
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    return p;
}

}  // namespace pravex::app
