/*
 * Builds the language menu, ticks the item of a language id and handles a click on an item. The
 * clicked item's data() gives the target language; a refused or declined switch sets the tick
 * back, and an accepted one goes to LanguageSwitch::apply with the shutdown routine.
 */
#include "i18n/ui/LanguageMenu.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include "i18n/Translation.h"

namespace pravex::i18n {

void BuildLanguageMenu(QMenu* mniLanguages) {
    if (!mniLanguages) return;
    // Each item's data carries its language id, which CheckLanguageMenu and SwitchLanguage read
    // back.
    auto add = [mniLanguages](const char* name, const QString& caption, int id) {
        auto* item = new QAction(caption, mniLanguages);
        item->setObjectName(QLatin1String(name));
        item->setCheckable(true);
        item->setData(id);
        mniLanguages->addAction(item);
    };
    add("mniChinese", QStringLiteral("简体中文"), kChinese);
    add("mniEnglish", QStringLiteral("English"), kEnglish);
}

void CheckLanguageMenu(QMenu* menu, int language) {
    if (!menu) return;
    for (QAction* item : menu->actions()) {
        // Items without data are not language items and are left alone.
        if (item->isSeparator() || !item->data().isValid()) continue;
        item->setCheckable(true);
        item->setChecked(item->data().toInt() == language);
    }
}

bool askYesNo(QWidget* parent, const QString& title, const QString& question) {
    return QMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool SwitchLanguage(QWidget* mainForm, QAction* item, const LanguageSwitch& languageSwitch,
                    IShutdownRoutine& shutdown, const ConfirmFn& confirm) {
    if (!item) return false;
    const int target = item->data().toInt();
    // The click has already toggled a checkable item; the tick that counts is the current language's.
    const bool ticked = target == languageSwitch.currentLanguage();
    if (!languageSwitch.canSwitchTo(target, ticked)) {
        if (item->isCheckable()) item->setChecked(ticked);
        return false;
    }
    // Removes '&' mnemonic markers so the question shows the plain caption.
    const QString caption = item->text().remove(u'&');
    if (!confirm(mainForm, GetTransInfo(QStringLiteral("操作提示")), LanguageSwitch::question(caption))) {
        // A declined switch leaves the clicked item unticked.
        if (item->isCheckable()) item->setChecked(false);
        return false;
    }
    return languageSwitch.apply(target, shutdown);
}

}  // namespace pravex::i18n
