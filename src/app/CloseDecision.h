#pragma once
// What closing the main window does, decided from three switches.
namespace pravex::app {

enum class CloseAction {
    Allow,            // close at once
    AskQuestion,      // ask "程序还在运行,您确认要退出吗?"; close only on Yes
    ShowSuggestions,  // open the suggestions window; the main window stays open
};

// askBeforeClosing: the process-wide flag, cleared when the program closes
// itself. sessionReady: the login sequence has shown the main window.
// noHintBeforeOut: the "other"/"bNoHintBeforOut" option.
CloseAction DecideClose(bool askBeforeClosing, bool sessionReady, bool noHintBeforeOut);

}  // namespace pravex::app
