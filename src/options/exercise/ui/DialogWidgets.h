#pragma once
// Small helpers the option dialogs share. GUI thread.
#include <QPushButton>

#include "i18n/Translation.h"

namespace pravex::options::ui {

// The text of the current language for a Chinese text.
inline QString tr2(const char* text) { return i18n::Translator::current().GetTransInfo(QString::fromUtf8(text)); }

// A named dialog button that Enter does not press by itself.
inline QPushButton* dialogButton(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(tr2(text), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace pravex::options::ui
