#pragma once
// The toolkit's text descrambler behind the shell's ITextUnscrambler.
#include "app/OrderChannel.h"
#include "data/toolkit/ToolKit.h"

namespace pravex::app {

class ToolkitUnscrambler final : public ITextUnscrambler {
public:
    QString UnscrambleText(const QString& scrambled) const override { return TToolKit::UnscrambleText(scrambled); }
};

}  // namespace pravex::app
