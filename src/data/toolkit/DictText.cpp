/*
 * Looks up kind-"2" translations of dictionary texts in the current translator, and compares input
 * against a Chinese text or its translation. Every helper asks Translator::current() on each call,
 * so a change of language takes effect on the next call.
 */
#include "data/toolkit/DictText.h"

#include "i18n/Translation.h"

namespace pravex::dict {

QString translated(const QString& chinese) {
    if (const QString* t = i18n::Translator::current().find(chinese, i18n::kTransDict)) return *t;
    return chinese;
}

bool matches(QStringView value, const QString& chinese) {
    if (value == chinese) return true;
    const QString* t = i18n::Translator::current().find(chinese, i18n::kTransDict);
    return t && value == QStringView(*t);
}

bool matchesTrimmed(QStringView value, const QString& chinese) {
    const QStringView v = value.trimmed();
    const QStringView bare = QStringView(chinese).trimmed();
    if (v == bare) return true;
    const i18n::Translator& tr = i18n::Translator::current();
    if (const QString* t = tr.find(chinese, i18n::kTransDict); t && v == QStringView(*t).trimmed()) return true;
    // A translation may be keyed by the text without its blanks, so for a text such as " 卖出" the
    // bare key is tried as a second lookup; this is skipped when trimming removed nothing.
    if (bare.size() != chinese.size())
        if (const QString* t = tr.find(bare, i18n::kTransDict); t && v == QStringView(*t).trimmed()) return true;
    return false;
}

bool containsTextOrTranslation(QStringView value, const QString& chinese) {
    // The emptiness checks matter because any view contains an empty string.
    if (!chinese.isEmpty() && value.contains(chinese)) return true;
    const QString* t = i18n::Translator::current().find(chinese, i18n::kTransDict);
    return t && !t->isEmpty() && value.contains(*t);
}

}  // namespace pravex::dict
