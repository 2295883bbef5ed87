/*
 * Rates a new password from 0 to 3 for the meter, by its length and by how many character classes
 * it mixes.
 */
#include "security/PasswordStrength.h"

namespace pravex::security {

int PasswordStrength(const QString& password) {
    if (password.isEmpty()) return 0;
    if (password.size() <= 5) return 1;
    bool digit = false, upper = false, lower = false, other = false;
    for (const QChar c : password) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9') digit = true;
        else if (u >= 'A' && u <= 'Z') upper = true;
        else if (u >= 'a' && u <= 'z') lower = true;
        else other = true;
    }
    const int classes = int(digit) + int(upper) + int(lower) + int(other);
    // Example: "abc123" has six characters and two classes (lower case and digits), so it gives 2;
    // "abc" gives 1 by length alone.
    return classes <= 1 ? 1 : classes == 2 ? 2 : 3;
}

}  // namespace pravex::security
