/*
 * Maps a grid name to a colour rule that the painter calls for each cell with the model, row and
 * logical column, returning foreground, background and per-figure colours. Most rules decide by
 * the column's Tag, so a colour follows its column wherever the user drags it. The fund grid
 * instead keys on fixed row and column positions. Every rule copies the ColorContext it was made
 * with: status, profit and loss colours, the marked-order test and the option look. Any unlisted
 * grid gets an empty rule.
 */
#include "grid/CellColorRules.h"

#include "data/toolkit/BusinessToolKit.h"
#include "data/toolkit/DictText.h"
#include "grid/GridRules.h"

namespace pravex::grid {
namespace {

// Row 0 is the first row, so rows 1, 3, 5… get the even-row background.
bool evenRow(int row) { return (row + 1) % 2 == 0; }  // rows count from 1

// True when the text holds the translation of the Chinese word.
bool containsWord(const QString& text, const QString& chinese) {
    // An empty translation would be contained in every text, so it never counts as a match.
    const QString word = dict::translated(chinese).trimmed();
    return !word.isEmpty() && text.contains(word);
}

// Buy is checked first, so a text holding both words is coloured as a buy. A text with neither is
// set to black explicitly rather than left unset.
std::optional<WinColor> buySellColor(const QString& text) {
    if (containsWord(text, QStringLiteral("买"))) return kMaroon;
    if (containsWord(text, QStringLiteral("卖"))) return kGreen;
    return kBlack;
}

}  // namespace

WinColor StatusColor(const StatusColors& colors, const QString& shownText) {
    const int i = StatusColorIndex(shownText);
    // A negative index from StatusColorIndex gives black. Otherwise only the low 24 bits of the
    // stored colour are kept.
    return i < 0 ? kBlack : WinColor(colors[std::size_t(i)]) & 0xFFFFFF;
}

ColorRule colorRuleFor(const QString& g, ColorContext ctx) {
    if (g == u"AdvGridEntrust" || g == u"AdvGridQueryEntrust" || g == u"AdvGridQueryBusin" ||
        g == u"AdvGridPreEntrust" || g == u"AdvGridCombEntrust") {
        const bool entrust = g == u"AdvGridEntrust";
        const bool query = g == u"AdvGridQueryEntrust";
        // The live entrust grid shows status at tag 1 or 2 and the order query at tag 9. The other
        // grids of this group only get buy/sell colours and stripes.
        return [ctx, entrust, query](const TGridModel& m, int row, int logical) {
            CellColors c;
            const int tag = m.layout().column(logical).Tag;
            const QString& text = m.cell(row, logical);
            if (tag == 3 || tag == 4) c.foreground = buySellColor(text);
            if ((entrust && (tag == 1 || tag == 2)) || (query && tag == 9))
                c.foreground = StatusColor(ctx.statusColors, text);
            if (evenRow(row)) c.background = kEvenRow;
            // A marked order replaces the stripe with the selected-row colour. This happens only
            // on the entrust and query grids, only when a marked test is set, and only for rows
            // with a non-negative key.
            if (ctx.marked && (entrust || query)) {
                const qint64 key = m.row(row).key;
                if (key >= 0 && ctx.marked(key)) c.background = ctx.selectedRowColor;
            }
            return c;
        };
    }
    // History grids: a leading date column (and the trade time) moves the
    // direction to tag 4 (orders) and 5 (trades), the order status to tag 10.
    if (g == u"AdvGridQueryHisEntrust" || g == u"AdvGridQueryHisBusin") {
        const int directionTag = g == u"AdvGridQueryHisEntrust" ? 4 : 5;
        // The value -1 matches no column tag, so trade history has no status colour.
        const int statusTag = g == u"AdvGridQueryHisEntrust" ? 10 : -1;
        return [ctx, directionTag, statusTag](const TGridModel& m, int row, int logical) {
            CellColors c;
            const int tag = m.layout().column(logical).Tag;
            if (tag == directionTag) c.foreground = buySellColor(m.cell(row, logical));
            if (tag == statusTag) c.foreground = StatusColor(ctx.statusColors, m.cell(row, logical));
            if (evenRow(row)) c.background = kEvenRow;
            return c;
        };
    }
    if (g == u"AdvGridQueryHold" || g == u"AdvGridQueryHoldF") {
        return [ctx](const TGridModel& m, int row, int logical) {
            CellColors c;
            const int tag = m.layout().column(logical).Tag;
            const QString& text = m.cell(row, logical);
            // Any minus sign anywhere in the cell selects the loss colour.
            if (tag == 8 || tag == 9 || tag == 13) c.foreground = text.contains(u'-') ? ctx.lossColor : ctx.profitColor;
            if (tag == 1) c.foreground = buySellColor(text);
            if (evenRow(row)) c.background = kEvenRow;
            return c;
        };
    }
    if (g == u"AdvGridQueryArbitHold" || g == u"AdvGridEmergencyHold") {
        return [](const TGridModel& m, int row, int logical) {
            CellColors c;
            const int tag = m.layout().column(logical).Tag;
            const QString& text = m.cell(row, logical);
            if (tag == 1) c.foreground = buySellColor(text);
            if (tag == 2 && dict::matchesTrimmed(text, QStringLiteral("套保"))) c.foreground = kMaroon;
            if (tag == 6 || tag == 7) {
                QString t = text;
                t.remove(u',');
                // Commas are stripped before parsing. The small offset makes zero, tiny negatives
                // above -0.0001 and unparsable text (which parses as 0) red. These grids get no
                // stripes.
                c.foreground = t.toDouble() + 0.0001 > 0 ? kRed : kGreen;
            }
            return c;
        };
    }
    if (g == u"AdvGridOption") {
        return [ctx](const TGridModel& m, int row, int logical) {
            CellColors c;
            const OptionLook& look = ctx.optionLook;
            // Unstriped rows take their whole background from the actual_flag cell through
            // MoneynessIndex, which must return 0, 1 or 2 because it indexes this three-entry
            // array. Without that column, an empty text is passed.
            if (!look.striped) {
                const int i = m.layout().logicalByName(QStringLiteral("actual_flag"));
                const WinColor byIndex[] = {look.outOfMoney, look.atTheMoney, look.inTheMoney};
                c.background = byIndex[TBusinessToolKit::MoneynessIndex(i >= 0 ? m.cell(row, i).trimmed() : QString())];
                return c;
            }
            if (evenRow(row)) c.background = kEvenRow;
            // The exercise profit: its sign picks the profit or loss colour.
            if (m.layout().column(logical).Tag == 10)
                c.foreground = m.cell(row, logical).trimmed().startsWith(u'-') ? ctx.lossColor : ctx.profitColor;
            return c;
        };
    }
    if (g == u"AdvGridQueryFund") {
        return [ctx](const TGridModel& m, int row, int logical) {
            CellColors c;
            const int col = logical;
            // The fund grid has a fixed layout, so cells are chosen by row and column rather than
            // by tag.
            const bool profitCell = (col == 1 && (row == 0 || row == 3)) || (col == 3 && row == 3) || (col == 5 && row == 1);
            const bool maroonCell = (col == 1 && (row == 1 || row == 2)) || (col == 7 && (row == 1 || row == 2));
            if (profitCell) c.foreground = m.cell(row, col).contains(u'-') ? ctx.lossColor : ctx.profitColor;
            if (maroonCell) c.foreground = kMaroon;
            // Close, position and total profit: marked-to-market / floating,
            // each figure in its own sign's colour on white.
            if (col == 3 && row <= 2 && m.cell(row, col).contains(u'/')) {
                c.background = kWhite;
                for (const QString& figure : m.cell(row, col).split(u'/'))
                    c.figures.push_back(figure.trimmed().startsWith(u'-') ? ctx.lossColor : ctx.profitColor);
            }
            return c;
        };
    }
    if (g == u"AdvGridQueryCurrent" || g == u"AdvGridBankReq" || g == u"AdvGridCombHold" ||
        g.startsWith(u"AdvGridMargin_") || g == u"AdvGridQueryHisBank" || g == u"AdvGridOption_ExcuFlows") {
        return [](const TGridModel&, int row, int) {
            CellColors c;
            if (evenRow(row)) c.background = kEvenRow;
            return c;
        };
    }
    // An empty std::function means the grid has no colour rule.
    return {};
}

}  // namespace pravex::grid
