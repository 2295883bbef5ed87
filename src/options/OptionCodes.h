#pragma once
// Option codes: regular options ("常规期权") and serial options ("系列期权"),
// told apart by the character before the call/put letter.
#include <QStringView>

namespace pravex::options {

enum class OptionKind { Regular = 0, Serial = 1 };

// True for a serial option code: scanning from the end, the first capital
// "C" or "P" is preceded (past any character that is neither letter nor
// digit) by a letter. Codes of two characters or fewer are regular.
bool IsSerialOptionCode(QStringView code);

inline bool FitsKind(QStringView code, OptionKind kind) {
    return IsSerialOptionCode(code) == (kind == OptionKind::Serial);
}

}  // namespace pravex::options
