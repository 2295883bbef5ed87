/*
 * Checks whether a language menu item may start a switch, builds the confirmation question, and
 * applies a switch by storing it and asking the shell to restart; the installed translator is
 * never changed here.
 */
#include "i18n/LanguageSwitch.h"

#include "i18n/LanguageSetting.h"
#include "i18n/Translation.h"

namespace pravex::i18n {

LanguageSwitch::LanguageSwitch(QString programDir, QString localesDir, int currentLanguage)
    : programDir_(std::move(programDir)), localesDir_(std::move(localesDir)), current_(currentLanguage) {}

bool LanguageSwitch::canSwitchTo(int target, bool itemChecked) const {
    // The ticked item is the language already in use; ids of zero or below name no language.
    if (itemChecked || target <= 0) return false;
    return target == kChinese || packExists(localesDir_, target);
}

QString LanguageSwitch::question(const QString& itemCaption) {
    return GetTransInfo(QStringLiteral("是否要切换为 ")) + itemCaption + GetTransInfo(QStringLiteral(" ？"));
}

bool LanguageSwitch::apply(int target, IShutdownRoutine& shutdown) const {
    if (!SaveLanguageSetting(programDir_, QStringLiteral("Language"), QStringLiteral("LType"), target)) return false;
    // The restart follows the save, so the new process reads the stored LType.
    shutdown.shutdownAndRestart();
    return true;
}

int LanguageSwitch::toggledLanguage(int current) { return current == kEnglish ? kChinese : kEnglish; }

}  // namespace pravex::i18n
