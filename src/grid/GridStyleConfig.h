#pragma once
// The logic of the grid style window "外观自定义", free of widgets: which
// columns the field list offers, the samples it starts from, and what OK
// writes — the grid's layout file ("Common" and each listed column's
// "Width"), the quote boards' two "PriceLink" switches and the order grids'
// seventeen status colours in MyTrade.ini. Status colours picked in the
// window are handed to the grids at once; only OK stores them.
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "config/StatusColors.h"
#include "grid/GridColor.h"
#include "grid/GridLayout.h"

namespace pravex::grid {

// The board grids of the quote page ("AdvGridPrice_Select", the six
// exchange boards, "AdvGridPrice_Arbit", "AdvGridPrice_Option").
bool isQuoteBoardGrid(const QString& gridName);
// "AdvGridEntrust" and "AdvGridQueryEntrust": the grids with status colours.
bool isOrderStatusGrid(const QString& gridName);

// One item of the field list.
struct StyleField {
    int logical = -1;  // the column in the layout
    QString name;      // the column's Name (its section in the layout file)
    QString header;
    bool checked = true;
    bool enabled = true;
    bool operator==(const StyleField&) const = default;
};

// The field list in display order: every column with a header, checked;
// English mode leaves out the order type of the order grids and the
// exchange, trading code and profit-point columns of the position grids.
// On the position grids the hedge column cannot be changed. Columns whose
// "Width" is 0 in `styleFile` (when it exists) are unticked.
std::vector<StyleField> StyleFields(const TGridLayout& layout, bool english, const QString& styleFile);

// The seventeen status texts, untranslated, in the order of the colours.
const std::array<QString, kStatusColorCount>& StatusColorTexts();

// The samples of the window.
struct StyleChoice {
    GridFont headerFont;
    WinColor headerBackground = 0;
    GridFont cellFont;
    WinColor background = kWhite;
    WinColor selectedRow = kGradientInactiveCaption;
    bool operator==(const StyleChoice&) const = default;
};

// Header colour of a layout whose file names none.
inline constexpr WinColor kDesignHeaderColor = 0xF0F0F0;

// The samples as the grid shows them now (fonts of the first shown column).
StyleChoice CurrentStyleChoice(const TGridLayout& layout);

// The quote boards' switches of MyTrade.ini "PriceLink".
struct QuoteBoardSwitches {
    bool useQuotationNet = true;  // "UseQuotationNet": grid lines
    bool useHQFlash = false;      // "UseHQFlash": flashing
    bool operator==(const QuoteBoardSwitches&) const = default;
};
QuoteBoardSwitches ReadQuoteBoardSwitches(const QString& myTradeIni);

// Makes sure UserDir/style exists; the folder path when it cannot be made,
// empty otherwise.
QString EnsureStyleFolder(const QString& userDir);

// Writes "Common" from the samples and "Width" for each field: ticked gives
// the column's width, or 64 when the column is hidden now; unticked gives 0.
// "Index" values are left alone. False when the file cannot be written.
bool WriteStyleChoice(const TGridLayout& layout, const QString& userDir, const StyleChoice& choice,
                      const std::vector<StyleField>& fields);

// The layout as the grid shows it once OK has written the samples and the
// ticks and the file is read back: the samples' fonts and colours on every
// column, each listed column's width by its tick as WriteStyleChoice
// stores it, the row heights of the fonts. Order and unlisted columns as
// they are.
TGridLayout PreviewLayout(const TGridLayout& layout, const StyleChoice& choice, const std::vector<StyleField>& fields);

bool WriteQuoteBoardSwitches(const QString& myTradeIni, const QuoteBoardSwitches& switches);
bool WriteStatusColors(const QString& myTradeIni, const StatusColors& colors);

// One opening of the window for one grid.
class TGridStyleConfig {
public:
    struct Context {
        QString userDir;
        bool english = false;
        StatusColors statusColors = defaultStatusColors();
        // Called with the colours whenever one of them changes, so the
        // grids show it before OK.
        std::function<void(const StatusColors&)> statusColorsChanged;
    };
    TGridStyleConfig(const TGridLayout& layout, Context context);

    // Writes the grid's current layout to its file, makes the style folder
    // and reads the field list. The folder path when the folder cannot be
    // made (nothing is written then), empty otherwise.
    QString Open();

    const QString& gridName() const { return layout_.gridName(); }
    bool quoteBoard() const { return isQuoteBoardGrid(gridName()); }
    bool orderGrid() const { return isOrderStatusGrid(gridName()); }

    std::vector<StyleField>& fields() { return fields_; }
    const std::vector<StyleField>& fields() const { return fields_; }
    // Ticks or unticks an enabled item; false when it cannot be changed.
    bool SetChecked(int item, bool checked);
    // The status box belongs to the order grids' "Status" item.
    bool ShowsStatusColors(int item) const;

    StyleChoice& choice() { return choice_; }
    const StyleChoice& choice() const { return choice_; }
    QuoteBoardSwitches& switches() { return switches_; }
    const QuoteBoardSwitches& switches() const { return switches_; }

    const StatusColors& statusColors() const { return statusColors_; }
    // Takes effect at once (see Context::statusColorsChanged); stored by OK.
    void SetStatusColor(int status, std::int32_t color);

    // The grid as it is to look with the window's choices (live preview).
    TGridLayout Preview() const { return PreviewLayout(layout_, choice_, fields_); }

    // Writes the layout file, the "PriceLink" switches of a quote board or
    // the status colours of an order grid. False when a file could not be
    // written.
    bool Ok();

private:
    QString myTradeIni() const;

    const TGridLayout& layout_;
    Context ctx_;
    std::vector<StyleField> fields_;
    StyleChoice choice_;
    QuoteBoardSwitches switches_;
    StatusColors statusColors_;
    bool opened_ = false;
};

}  // namespace pravex::grid
