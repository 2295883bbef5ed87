// The grid style window's logic: the field list, what OK writes to the
// layout file and MyTrade.ini, status colours before OK, and a style folder
// that cannot be made.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "base/IniFile.h"
#include "grid/GridStyleConfig.h"
#include "grid/GridStyleFile.h"
#include "support/TempHome.h"

using namespace pravex;
using namespace pravex::grid;

namespace {

// Each test gets its own temporary home with user directory "123456", which holds the style files
// and MyTrade.ini.
struct StyleConfigFixture : ::testing::Test {
    test::TempHome home;
    QString userDir() const { return home.path() + QStringLiteral("/123456"); }
    QString myTrade() const { return userDir() + QStringLiteral("/MyTrade.ini"); }
    // The layout as the main window holds it: read through its layout file.
    TGridLayout applied(const QString& grid, bool english = false) const {
        // The layout starts from the grid's design and then takes whatever the style file in the
        // user directory holds. ApplyGridStyle must return true for the layout to be used.
        TGridLayout l = TGridLayout::fromDesign(grid);
        StyleOptions o;
        o.english = english;
        EXPECT_TRUE(ApplyGridStyle(l, userDir(), o));
        return l;
    }
    // Keeps the names of the fields that pass the predicate, in the order the list gives them.
    static QStringList names(const std::vector<StyleField>& fields, bool (*keep)(const StyleField&)) {
        QStringList out;
        for (const StyleField& f : fields)
            if (keep(f)) out << f.name;
        return out;
    }
    int widthIn(const QString& grid, const QString& column) const {
        // Reads the Width key of the column's section in the grid's style file, giving -1 when the
        // key is absent.
        return IniFile(styleFilePath(userDir(), grid)).readInteger(column, QStringLiteral("Width"), -1);
    }
};

struct FieldCase {
    const char* grid;
    bool english;
    QStringList absent;    // left out of the list
    QStringList disabled;  // listed but cannot change
};

// For each grid and language, the field list must match the design's display order of columns with
// a header, less the omitted names. Only HedgeType on the two position grids is listed but locked,
// and every field starts ticked.
TEST_F(StyleConfigFixture, FieldListLeavesOutAndLocksByGrid) {
    const FieldCase cases[] = {
        {"AdvGridEntrust", false, {}, {}},
        {"AdvGridEntrust", true, {QStringLiteral("WeaveType")}, {}},
        {"AdvGridQueryEntrust", true, {QStringLiteral("WeaveType")}, {}},
        {"AdvGridQueryHold", false, {}, {QStringLiteral("HedgeType")}},
        {"AdvGridQueryHoldF", true,
         {QStringLiteral("ExchType"), QStringLiteral("FutuAccount"), QStringLiteral("ProfitPoint")},
         {QStringLiteral("HedgeType")}},
        // The hedge column of other grids stays free.
        {"AdvGridQueryEntrust", false, {}, {}},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 english=%2").arg(QLatin1String(c.grid)).arg(c.english).toStdString());
        const TGridLayout design = TGridLayout::fromDesign(QLatin1String(c.grid));
        const std::vector<StyleField> fields = StyleFields(design, c.english, QString());
        // In display order, one per column with a header, less the omissions.
        QStringList expected;
        // logicalAt turns a display position into a column index, so the expected names follow
        // what the screen shows, not the design's storage order.
        for (int v = 0; v < design.columnCount(); ++v) {
            const TGridColumn& col = design.column(design.logicalAt(v));
            if (!col.Header.isEmpty() && !c.absent.contains(col.Name)) expected << col.Name;
        }
        EXPECT_EQ(names(fields, [](const StyleField&) { return true; }), expected);
        EXPECT_EQ(names(fields, [](const StyleField& f) { return !f.enabled; }), c.disabled);
        EXPECT_EQ(names(fields, [](const StyleField& f) { return !f.checked; }), QStringList());
    }
}

// Open writes the on-screen layout to the style file before listing the fields. A width of 0 set
// only in memory therefore reaches the file, and that column starts unticked while the first
// column stays ticked.
TEST_F(StyleConfigFixture, OpeningWritesTheScreenAndUnticksHiddenColumns) {
    TGridLayout l = applied(QStringLiteral("AdvGridQueryBusin"));
    const int hidden = l.logicalAt(1);
    l.column(hidden).Width = 0;  // hidden on screen, not yet in the file
    TGridStyleConfig config(l, {userDir()});
    // Open returns an empty string on success and the path it could not create on failure.
    ASSERT_TRUE(config.Open().isEmpty());
    EXPECT_EQ(widthIn(l.gridName(), l.column(hidden).Name), 0);
    ASSERT_FALSE(config.fields().empty());
    QStringList unticked;
    for (const StyleField& f : config.fields())
        if (!f.checked) unticked << f.name;
    EXPECT_TRUE(unticked.contains(l.column(hidden).Name));
    EXPECT_FALSE(unticked.contains(l.column(l.logicalAt(0)).Name));
    // The disabled hedge item of a position grid does not change.
    TGridLayout hold = applied(QStringLiteral("AdvGridQueryHold"));
    TGridStyleConfig holdConfig(hold, {userDir()});
    ASSERT_TRUE(holdConfig.Open().isEmpty());
    // SetChecked returns whether the change was taken. On the position grid only the locked
    // HedgeType item refuses.
    for (int i = 0; i < int(holdConfig.fields().size()); ++i)
        EXPECT_EQ(holdConfig.SetChecked(i, false), holdConfig.fields()[std::size_t(i)].name != u"HedgeType");
}

// On OK a ticked, shown column keeps its width, a ticked, hidden one comes back at 64, and an
// unticked one is written as 0. The column's Index key stays as it was in every case.
TEST_F(StyleConfigFixture, OkWritesWidthsByTick) {
    struct Case {
        const char* what;
        bool hiddenNow;
        bool ticked;
        int expected;  // -1: the column's current width
    };
    const Case cases[] = {
        {"shown and ticked keeps its width", false, true, -1},
        {"hidden and ticked again comes back at 64", true, true, 64},
        {"shown and unticked", false, false, 0},
        {"hidden and left unticked", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one user directory, so each one's applied layout reads the file the
        // previous case's OK wrote. The expected width is taken after that read.
        TGridLayout l = applied(QStringLiteral("AdvGridQueryBusin"));
        const int logical = l.logicalAt(2);
        const QString name = l.column(logical).Name;
        if (c.hiddenNow) l.column(logical).Width = 0;
        const int width = l.column(logical).Width;
        // The Index is read with the sentinel -7 before OK and compared after, so a missing key
        // must also stay missing.
        const int index = IniFile(styleFilePath(userDir(), l.gridName())).readInteger(name, QStringLiteral("Index"), -7);
        TGridStyleConfig config(l, {userDir()});
        ASSERT_TRUE(config.Open().isEmpty());
        for (int i = 0; i < int(config.fields().size()); ++i)
            if (config.fields()[std::size_t(i)].name == name) config.SetChecked(i, c.ticked);
        ASSERT_TRUE(config.Ok());
        EXPECT_EQ(widthIn(l.gridName(), name), c.expected < 0 ? width : c.expected);
        EXPECT_EQ(IniFile(styleFilePath(userDir(), l.gridName())).readInteger(name, QStringLiteral("Index"), -7), index);
    }
}

// Unticking every field writes width 0 for each enabled field. Locked fields keep their current
// width, and reading the layout back makes every enabled column invisible.
TEST_F(StyleConfigFixture, UntickingEveryColumnHidesThemAll) {
    TGridLayout l = applied(QStringLiteral("AdvGridQueryHoldF"));
    TGridStyleConfig config(l, {userDir()});
    ASSERT_TRUE(config.Open().isEmpty());
    for (int i = 0; i < int(config.fields().size()); ++i) config.SetChecked(i, false);
    ASSERT_TRUE(config.Ok());
    for (const StyleField& f : config.fields())
        EXPECT_EQ(widthIn(l.gridName(), f.name), f.enabled ? 0 : l.column(f.logical).Width) << f.name.toStdString();
    const TGridLayout back = applied(l.gridName());
    for (const StyleField& f : config.fields())
        if (f.enabled) EXPECT_FALSE(back.column(f.logical).visible()) << f.name.toStdString();
}

// The chosen fonts and colours must land in the Common section, whose key names, RowHight
// included, are the file's own. Reading the file back must give an equal choice, with the row
// height from rowHeightForFont for the cell font size of 12.
TEST_F(StyleConfigFixture, OkWritesCommonSectionThatReadsBack) {
    TGridLayout l = applied(QStringLiteral("AdvGridEntrust"));
    TGridStyleConfig config(l, {userDir()});
    ASSERT_TRUE(config.Open().isEmpty());
    StyleChoice& c = config.choice();
    // The fourth and fifth GridFont values are what the file stores as the font style and the
    // character set.
    c.headerFont = GridFont{QStringLiteral("Arial"), 11, colorText(0x0000FF), 3, 0};
    c.cellFont = GridFont{QStringLiteral("SimSun"), 12, colorText(0x008000), 2, 134};
    c.headerBackground = 0x00FFFF;
    c.background = 0xEEDDCC;
    c.selectedRow = 0x112233;
    ASSERT_TRUE(config.Ok());

    const IniFile ini(styleFilePath(userDir(), l.gridName()));
    const QString common = QStringLiteral("Common");
    EXPECT_EQ(ini.readInteger(common, QStringLiteral("RowHight"), 0), 22);
    EXPECT_EQ(ini.readInteger(common, QStringLiteral("HeaderBackGround"), 0), 0x00FFFF);
    EXPECT_EQ(ini.readInteger(common, QStringLiteral("HeaderFontStyle"), -1), 3);
    EXPECT_EQ(ini.readInteger(common, QStringLiteral("FontStyle"), -1), 2);
    EXPECT_EQ(ini.readInteger(common, QStringLiteral("HeaderFontCharSet"), -1), 0);

    const TGridLayout back = applied(l.gridName());
    const StyleChoice read = CurrentStyleChoice(back);
    EXPECT_EQ(read, c);
    EXPECT_EQ(back.common().RowHeight, rowHeightForFont(12));
}

// OK writes only what belongs to each grid. The quote board grids get a PriceLink section in
// MyTrade.ini and no layout file. Both order grids get a layout file and the status colour
// section, and the trade query grid gets only its layout file.
TEST_F(StyleConfigFixture, OkWritesTheSwitchesAndColoursOfTheirGridsOnly) {
    struct Case {
        const char* grid;
        bool layoutFile, switches, colours;
    };
    const Case cases[] = {
        {"AdvGridPrice_Select", false, true, false},
        {"AdvGridPrice_Option", false, true, false},
        {"AdvGridEntrust", true, false, true},
        {"AdvGridQueryEntrust", true, false, true},
        {"AdvGridQueryBusin", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        test::TempHome local;
        const QString dir = local.path() + QStringLiteral("/1");
        const QString grid = QLatin1String(c.grid);
        // Quote board grids are built with an empty column list instead of from a design.
        const TGridLayout l = isQuoteBoardGrid(grid) ? TGridLayout(grid, {}) : TGridLayout::fromDesign(grid);
        TGridStyleConfig::Context ctx{dir};
        TGridStyleConfig config(l, ctx);
        ASSERT_TRUE(config.Open().isEmpty());
        config.switches() = {false, true};
        // Only status colour 3 changes, so the other entries written must still equal the
        // defaults.
        config.SetStatusColor(3, 0x123456);
        ASSERT_TRUE(config.Ok());
        const IniFile ini(dir + QStringLiteral("/MyTrade.ini"));
        EXPECT_EQ(QFileInfo::exists(styleFilePath(dir, grid)), c.layoutFile);
        EXPECT_EQ(ini.sectionExists(QStringLiteral("PriceLink")), c.switches);
        EXPECT_EQ(ini.sectionExists(QLatin1String(kStatusColorSection)), c.colours);
        if (c.switches) EXPECT_EQ(ReadQuoteBoardSwitches(ini.path()), (QuoteBoardSwitches{false, true}));
        if (c.colours) {
            StatusColors expected = defaultStatusColors();
            expected[3] = 0x123456;
            EXPECT_EQ(readStatusColors(ini), expected);
        }
    }
}

// SetStatusColor reports the new colours through statusColorsChanged at once. MyTrade.ini gets no
// colour section unless OK is called, and this test never calls it.
TEST_F(StyleConfigFixture, StatusColourTakesEffectAtOnceAndIsStoredOnlyByOk) {
    const TGridLayout l = applied(QStringLiteral("AdvGridEntrust"));
    StatusColors shown = defaultStatusColors();
    TGridStyleConfig::Context ctx{userDir()};
    ctx.statusColorsChanged = [&](const StatusColors& colors) { shown = colors; };
    TGridStyleConfig config(l, ctx);
    ASSERT_TRUE(config.Open().isEmpty());
    config.SetStatusColor(7, 0x00AA00);
    EXPECT_EQ(shown[7], 0x00AA00);
    EXPECT_FALSE(IniFile(myTrade()).sectionExists(QLatin1String(kStatusColorSection)));  // cancelled here
    // The status box belongs to the Status item of the order grids.
    QStringList withStatus;
    // Among all listed fields, only the Status item of the order grid shows the status colour box.
    for (int i = 0; i < int(config.fields().size()); ++i)
        if (config.ShowsStatusColors(i)) withStatus << config.fields()[std::size_t(i)].name;
    EXPECT_EQ(withStatus, QStringList{QStringLiteral("Status")});
    // The colour texts run from the cancelled-and-void status first to the query-error status
    // last.
    EXPECT_EQ(StatusColorTexts().front(), QStringLiteral("撤废"));
    EXPECT_EQ(StatusColorTexts().back(), QStringLiteral("查错"));
}

// A plain file at 123456/style blocks the style folder. Open returns the path it could not make,
// OK then fails, and neither MyTrade.ini nor the blocking file is written.
TEST_F(StyleConfigFixture, StyleFolderThatCannotBeMadeWritesNothing) {
    home.write(QStringLiteral("123456/style"), "a file where the folder belongs");
    const TGridLayout l = TGridLayout::fromDesign(QStringLiteral("AdvGridEntrust"));
    TGridStyleConfig config(l, {userDir()});
    const QString failed = config.Open();
    EXPECT_TRUE(failed.endsWith(QStringLiteral("style"))) << failed.toStdString();
    EXPECT_TRUE(failed.contains(QStringLiteral("123456")));
    EXPECT_FALSE(config.Ok());
    EXPECT_FALSE(QFileInfo::exists(myTrade()));
    EXPECT_EQ(home.read(QStringLiteral("123456/style")), QByteArray("a file where the folder belongs"));
}

}  // namespace
