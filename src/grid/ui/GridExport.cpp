/*
 * ExportGridData builds the default file name from the grid name, the all-positions switch and the
 * current time. It asks for a path through the callback, writes the CSV, and may then tell the
 * user the outcome.
 */
#include "grid/ui/GridExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "data/toolkit/DictText.h"
#include "i18n/Translation.h"

namespace pravex::grid {

AskSavePath saveDialog(QWidget* parent) {
    return [parent](const QString& defaultName) {
        return QFileDialog::getSaveFileName(parent, QString(), defaultName, QStringLiteral("*.csv"));
    };
}

ExportResult ExportGridData(QWidget* parent, const TGridModel& grid, bool allHolds, const AskSavePath& ask,
                            bool report) {
    ExportResult result = ExportResult::NotExportable;
    const QString name = exportDefaultName(grid.gridName(), allHolds, QDateTime::currentDateTime());
    // An empty default name means the grid cannot be exported: no path is asked, and with
    // reporting on the failure message is shown.
    if (!name.isEmpty()) {
        // A missing callback counts as a cancel.
        const QString path = ask ? ask(name) : QString();
        result = path.isEmpty() ? ExportResult::Cancelled : writeCsv(grid, path);
    }
    if (report && result != ExportResult::Cancelled) {
        const QString caption = GetTransInfo(QStringLiteral("系统提示"));
        if (result == ExportResult::Written)
            QMessageBox::information(parent, caption, GetTransInfo(QStringLiteral("数据导出成功！")));
        else
            QMessageBox::critical(parent, caption, GetTransInfo(QStringLiteral("数据导出失败！")));
    }
    return result;
}

}  // namespace pravex::grid
