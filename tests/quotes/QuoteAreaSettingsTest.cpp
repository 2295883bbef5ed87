// The board settings the main window's quote area takes from the account's
// trading preferences (MyTrade.ini read by the preferences loader).
#include <gtest/gtest.h>

#include "app/ui/QuoteArea.h"
#include "orders/TradePreferences.h"
#include "support/TempHome.h"

namespace pravex::quotes::test {
namespace {

struct SettingsCase {
    const char* name;
    bool file;           // false: no MyTrade.ini
    QByteArray priceLinkLine;  // added to [PriceLink]
    QByteArray quotationLine;  // added to [Quotation]
    bool usePriceLink;
    QString openSound;   // relative to the home folder ("" = none)
    bool absoluteOpen;   // the file was given as an absolute path
};

TEST(QuoteAreaSettings, PriceLinkAndSoundFilesFromTheAccountFile) {
    const SettingsCase cases[] = {
        {"no file: price link on, no sounds", false, "", "", true, "", false},
        {"price link off", true, "UsePriceLink=0\r\n", "", false, "", false},
        {"relative sound under the program folder", true, "", "OpenSound=res\\sound\\open.wav\r\n", true,
         "res/sound/open.wav", false},
        {"absolute sound kept", true, "", "OpenSound=@ABS@\r\n", true, "abs/open.wav", true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        pravex::test::TempHome home;
        const QString userDir = home.file(QStringLiteral("100001"));
        QByteArray ini = "[PriceLink]\r\nUseHQFlash=1\r\nFlashShowTime=300\r\nUseQuotationNet=0\r\n" + c.priceLinkLine +
                         "[Param]\r\nShowLevelPrice=1\r\n[Quotation]\r\nUseQuoSound=1\r\nZJOT=09:30\r\n" +
                         c.quotationLine;
        ini.replace("@ABS@", home.file(QStringLiteral("abs/open.wav")).toUtf8());
        if (c.file) home.write(QStringLiteral("100001/MyTrade.ini"), ini);

        const orders::TradePreferences prefs = orders::LoadTradeConfig({userDir, home.path()});
        const app::QuoteAreaSettings s = app::ReadQuoteAreaSettings(prefs);
        EXPECT_EQ(s.usePriceLink, c.usePriceLink);
        const QString expected = c.openSound.isEmpty()
                                     ? QString()
                                     : (c.absoluteOpen ? home.file(QStringLiteral("abs/open.wav"))
                                                       : home.path() + QLatin1Char('/') + c.openSound);
        EXPECT_EQ(s.sound.openSound, expected);
        EXPECT_TRUE(s.sound.closeSound.isEmpty());
        // Board flashing, grid lines, depth panel and sound times come with the file.
        const bool fromFile = c.file;
        EXPECT_EQ(s.flash.on, fromFile);
        EXPECT_EQ(s.flash.durationMs, fromFile ? 300 : 500);
        EXPECT_EQ(s.flash.quotationNet, !fromFile);
        EXPECT_EQ(s.showLevelPrice, fromFile);
        EXPECT_EQ(s.sound.on, fromFile);
        EXPECT_EQ(s.sound.openTimes[3], fromFile ? QStringLiteral("09:30") : QStringLiteral("09:15"));
    }
}

}  // namespace
}  // namespace pravex::quotes::test
