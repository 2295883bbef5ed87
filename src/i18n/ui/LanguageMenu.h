#pragma once
// The main window's language menu "语言" (mniLanguages) with "简体中文"
// (mniChinese, 2052) and "English" (mniEnglish, 1033). An item's language id
// is its data(); a switch is asked for, stored and applied by restarting.
#include <QString>
#include <functional>

#include "i18n/LanguageSwitch.h"
#include "i18n/Translation.h"

class QAction;
class QMenu;
class QWidget;

namespace pravex::i18n {

// Adds the two language items to `mniLanguages` (checkable, data = id).
void BuildLanguageMenu(QMenu* mniLanguages);

// Unticks every item and ticks the one whose id equals `language`.
void CheckLanguageMenu(QMenu* menu, int language = Translator::current().language());

// Asks a Yes/No question; true for Yes.
using ConfirmFn = std::function<bool(QWidget* parent, const QString& title, const QString& question)>;
// The default question box (title "操作提示", Yes/No).
bool askYesNo(QWidget* parent, const QString& title, const QString& question);

// Click on a language item: nothing for the ticked item or for a language
// whose pack is missing; otherwise asks and, on Yes, stores the choice and
// restarts through the shell. True when the restart was requested.
bool SwitchLanguage(QWidget* mainForm, QAction* item, const LanguageSwitch& languageSwitch,
                    IShutdownRoutine& shutdown, const ConfirmFn& confirm = askYesNo);

}  // namespace pravex::i18n
