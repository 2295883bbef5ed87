#pragma once
// A stand-alone counter's first start on a home without counter.ini: the
// shipped sample becomes the home's configuration. The copy is owner-only (it
// names the demo accounts' passwords) and, when the sample sets an admin
// token, gets a random one of its own in place of the published one, so that
// only its owner can send admin commands to a counter that runs unattended
// (the systemd user unit). A sample without a token keeps the admin port closed.
#include <QString>

namespace pravex::counter {

// Creates `target` from `sample`; false with `error` when `target` exists or
// cannot be written. Any thread.
bool seedCounterConfig(const QString& sample, const QString& target, QString* error);

}  // namespace pravex::counter
