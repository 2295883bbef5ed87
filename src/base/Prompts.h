#pragma once
// The message boxes a window shows, as replaceable functions: the program
// gives them real boxes, tests their own answers.
#include <QString>
#include <functional>

namespace pravex {

struct Prompts {
    // A warning or error box with one button.
    std::function<void(const QString& title, const QString& text)> Warn;
    // A Yes/No question; true for Yes.
    std::function<bool(const QString& title, const QString& text)> Ask;

    void warn(const QString& title, const QString& text) const {
        if (Warn) Warn(title, text);
    }
    bool ask(const QString& title, const QString& text) const { return Ask && Ask(title, text); }
};

}  // namespace pravex
