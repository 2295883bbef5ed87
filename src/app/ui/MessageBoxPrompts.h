#pragma once
// The program's message boxes behind a window's Prompts. GUI thread.
#include "base/Prompts.h"

class QWidget;

namespace pravex::app {

// Warnings as warning boxes, questions as Yes/No boxes, over `parent`.
Prompts MessageBoxPrompts(QWidget* parent);

}  // namespace pravex::app
