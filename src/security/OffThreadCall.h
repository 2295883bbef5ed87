#pragma once
// A blocking counter call (the synchronous password change waits up to its
// time-out) run on a worker thread while the GUI thread keeps its events
// going in a local loop, so a modal wait window paints and the program does
// not freeze. The caller shows and hides the wait window.
#include <functional>

namespace pravex::security {

// GUI thread. Runs `work` on a new thread and returns its result once it is
// done; an exception thrown by `work` is thrown here again.
int RunOffGuiThread(const std::function<int()>& work);

}  // namespace pravex::security
