#pragma once
// What the localisation needs from the application shell to apply a language
// switch: the shell's one shutdown routine, asked to close the main window
// without a question and to start the program again with its arguments.
namespace pravex::i18n {

class IShutdownRoutine {
public:
    virtual ~IShutdownRoutine() = default;
    // Ends the program the normal way (layouts saved, sessions released) and
    // starts it again. Called on the GUI thread.
    virtual void shutdownAndRestart() = 0;
};

}  // namespace pravex::i18n
