#pragma once
// Translates a form when it is first shown: walks its named child objects
// and looks every caption up under "<prefix>.<form>.<component>.<property>",
// falling back to the translation of the current text, so an untranslated
// control stays as designed.
#include <QString>

#include "i18n/Translation.h"

class QWidget;
class QLabel;

namespace pravex::i18n {

// Does nothing unless translation is active. Keys, by control:
//   form title                          <prefix>.<form>.Caption
//   label                               <base>.EditLabel.Caption, then <base>.Caption
//   button, check/radio box,
//   group box, tab page, menu, action   <base>.Caption
//   any widget's tool tip               <base>.Hint
//   tool bar button i                   <base>.buttons[i].Caption
//   grid (item view) column i header    <base>.Columns[i].Header
//   combo box                           <base>.Text, <base>.items[i]; the selected index is kept
//   radio buttons inside a group box    <base>.items[i]
//   memo (plain/rich text edit) line i  <base>.lines.strings[i]
//   picture label                       picture "<PREFIX>_<form>_<component>" of the pack
// with <base> = <prefix>.<form>.<component>. A failure stops the walk and
// leaves the rest as designed. Always returns true.
bool TranslateForm(QWidget* form, const QString& prefix, const Translator& translator = Translator::current());

// Replaces the label's picture by the pack's JPEG picture of that name.
// False when translation is inactive or the pack has no such picture.
bool LoadTransImage(const QString& resourceName, const QString& kind, QLabel* image,
                    const Translator& translator = Translator::current());

// English mode uses a narrower font on labels and combo boxes.
void SetEnglishFont(QWidget* control, const Translator& translator = Translator::current());
// The same for every label and combo box inside `form`.
void SetEnglishFontAll(QWidget* form, const Translator& translator = Translator::current());

}  // namespace pravex::i18n

namespace pravex {
using i18n::LoadTransImage;
using i18n::SetEnglishFont;
using i18n::SetEnglishFontAll;
using i18n::TranslateForm;
}  // namespace pravex
