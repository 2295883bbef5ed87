#pragma once
// Dictionary texts and the translation lookup. The dictionaries return the
// Chinese text; these helpers give its translation (kind "2") and let the
// reverse dictionaries accept either form.
#include <QString>
#include <QStringView>

namespace pravex::dict {

// The kind-"2" translation of a Chinese dictionary text (the text itself when
// no translation is active or the language pack lacks it).
QString translated(const QString& chinese);

// True when `value` is the Chinese text or its translation.
bool matches(QStringView value, const QString& chinese);

// Blanks around the texts ignored: true when `value` is the Chinese text, its
// translation, or the translation of the Chinese text without its blanks.
bool matchesTrimmed(QStringView value, const QString& chinese);

// True when `value` contains the Chinese text or its translation (an empty
// text never matches).
bool containsTextOrTranslation(QStringView value, const QString& chinese);

}  // namespace pravex::dict
