// The toolkit's scramble operations over the shared scramblers.
#include "base/TextScrambler.h"
#include "data/toolkit/ToolKit.h"

namespace pravex {

QString TToolKit::ScrambleText(const QString& text) { return TextScrambler().encode(text); }
QString TToolKit::UnscrambleText(const QString& text) { return TextScrambler().decode(text); }
QString TToolKit::SeedScramble(const QString& text) { return SeedScrambler().encode(text); }
QString TToolKit::SeedUnscramble(const QString& text) { return SeedScrambler().decode(text); }

}  // namespace pravex
