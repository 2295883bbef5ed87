/*
 * Lays out plain statement text in a QTextDocument using the system fixed-width font at 8 points
 * and prints it on the given printer. The PDF variant sets up a high-resolution printer that
 * writes to a file, then reuses the same routine.
 */
#include "account/ui/StatementPrint.h"

#include <QFontDatabase>
#include <QPrinter>
#include <QTextDocument>

namespace pravex::account::ui {

bool PrintStatement(const QString& text, QPrinter& printer) {
    if (!printer.isValid())
        return false;
    QTextDocument doc;
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(8);
    doc.setDefaultFont(font);
    doc.setPlainText(text);
    doc.print(&printer);
    // The document's print call returns nothing, so success is judged from the printer's state
    // afterwards.
    return printer.printerState() != QPrinter::Error;
}

bool PrintStatementToPdf(const QString& text, const QString& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PrintStatement(text, printer);
}

}  // namespace pravex::account::ui
