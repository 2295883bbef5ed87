#pragma once
// The language switch, GUI-free: a switch is never applied in place; the
// choice is written to UserInfo.ini and the program restarts itself.
#include <QString>

#include "i18n/ShutdownRoutine.h"

namespace pravex::i18n {

class LanguageSwitch {
public:
    LanguageSwitch(QString programDir, QString localesDir, int currentLanguage);

    // A menu item for `target` may start a switch only when it is not the
    // ticked item and, for a language other than Chinese, its pack exists.
    bool canSwitchTo(int target, bool itemChecked) const;

    // The question asked before switching, in the current language.
    static QString question(const QString& itemCaption);

    // Stores the choice in UserInfo.ini "Language"/"LType" and hands over to
    // the shell's shutdown routine. False (and no restart) when the choice
    // cannot be stored.
    bool apply(int target, IShutdownRoutine& shutdown) const;

    // The login window's language picture toggles English <-> Chinese
    // without looking for the pack.
    static int toggledLanguage(int current);

    int currentLanguage() const { return current_; }

private:
    QString programDir_;
    QString localesDir_;
    int current_;
};

}  // namespace pravex::i18n
