/*
 * Classifies an option code as serial by scanning back to its last capital C or P, then checking
 * whether a letter comes before any digit.
 */
#include "options/OptionCodes.h"

namespace pravex::options {

bool IsSerialOptionCode(QStringView code) {
    if (code.size() <= 2) return false;
    qsizetype i = code.size() - 1;
    while (i >= 0 && code[i] != u'C' && code[i] != u'P') --i;
    if (i < 0) return false;
    for (--i; i >= 0; --i) {
        const QChar c = code[i];
        if (c.isDigit()) return false;
        if (c.isLetter()) return true;
    }
    return false;
}

}  // namespace pravex::options
