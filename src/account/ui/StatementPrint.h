#pragma once
// Prints a statement text through Qt's print support: any printer the
// system offers, or a PDF file.
#include <QString>

class QPrinter;

namespace pravex::account::ui {

// Lays the text out in a fixed-width font (the statement's columns line up)
// and prints it; false when the printer could not be started.
bool PrintStatement(const QString& text, QPrinter& printer);
// Prints to a PDF file at `path`.
bool PrintStatementToPdf(const QString& text, const QString& path);

}  // namespace pravex::account::ui
