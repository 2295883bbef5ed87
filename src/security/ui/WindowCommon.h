#pragma once
// Small helpers the password and lock windows share.
#include <QByteArray>
#include <QString>
#include <functional>

#include "security/PasswordChangeRules.h"
#include "security/ui/PasswordWindowPorts.h"

class QWidget;

namespace pravex::security::ui {

class PasswordBoxes;

QString tr(const char* text);  // the translated key text
// The session's 16-byte encoding of a typed (trimmed) password.
QByteArray EncodedOf(const QString& password);
// The modal message box behind the windows' ShowBox.
void ShowMessageBox(QWidget* parent, const QString& text, const QString& caption, BoxIcon icon);
// Shows the refusal ("操作提示") and focuses its box; `pin` for the PIN row.
void ShowRefusal(const std::function<void(const QString&, const QString&, BoxIcon)>& box, const PassRefusal& r,
                 PasswordBoxes& boxes, QWidget* pin = nullptr);
// Runs the blocking change on a worker thread behind a modal wait strip.
int RunBehindWait(QWidget* parent, const std::function<int()>& work);

}  // namespace pravex::security::ui
