/*
 * Maps the three close switches to a CloseAction; a question or the suggestions window appears
 * only when asking is on and the session is ready.
 */
#include "app/CloseDecision.h"

namespace pravex::app {

CloseAction DecideClose(bool askBeforeClosing, bool sessionReady, bool noHintBeforeOut) {
    if (!askBeforeClosing || !sessionReady) return CloseAction::Allow;
    return noHintBeforeOut ? CloseAction::AskQuestion : CloseAction::ShowSuggestions;
}

}  // namespace pravex::app
