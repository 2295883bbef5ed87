#pragma once
// The order channel code sent with every login: "7" unless EntrustWay.ini
// holds another one, stored scrambled.
#include <QString>

namespace pravex::app {

// The text descrambler the toolkit supplies.
class ITextUnscrambler {
public:
    virtual ~ITextUnscrambler() = default;
    virtual QString UnscrambleText(const QString& scrambled) const = 0;
};

inline constexpr char kDefaultOrderChannel = '7';

// Reads "EntrustWay"/"Type" of the given EntrustWay.ini. The default stays
// when the file or the value is missing, no descrambler is given, or the
// descrambled value is not exactly one character.
char ReadOrderChannelCode(const QString& entrustWayIniPath, const ITextUnscrambler* unscrambler);

}  // namespace pravex::app
