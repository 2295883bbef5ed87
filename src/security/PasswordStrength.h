#pragma once
// The strength meter of the password windows: how many of the labels
// "低", "中", "高" light up for a new password.
#include <QString>

namespace pravex::security {

// 0 for an empty password; 1 for five characters or fewer; otherwise by the
// number of classes present (digits, A-Z, a-z, anything else): one class 1,
// two 2, three or four 3.
int PasswordStrength(const QString& password);

}  // namespace pravex::security
