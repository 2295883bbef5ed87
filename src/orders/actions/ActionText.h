#pragma once
// Texts of the order actions: every user-visible text passes the translator.
#include <QDateTime>
#include <QString>

#include "i18n/Translation.h"

namespace pravex::actions {

inline QString tr(const QString& text) { return i18n::Translator::current().GetTransInfo(text); }

// "HH:MM:SS ZZZ ->", the stamp of the order hint and the order log.
inline QString Stamp(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss zzz ->")); }

}  // namespace pravex::actions
