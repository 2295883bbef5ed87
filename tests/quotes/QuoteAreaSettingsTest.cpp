// The board settings the main window's quote area takes from the trading
// preferences and from the keys of MyTrade.ini the preferences do not carry.
#include <gtest/gtest.h>

#include "app/ui/QuoteArea.h"
#include "orders/TradePreferences.h"
#include "support/TempHome.h"

namespace pravex::quotes::test {
namespace {

struct SettingsCase {
    const char* name;
    QByteArray myTrade;  // empty: no MyTrade.ini
    bool usePriceLink;
    QString openSound;   // relative to the home folder ("" = none)
    bool absoluteOpen;   // the file was given as an absolute path
};

TEST(QuoteAreaSettings, PriceLinkAndSoundFilesFromTheAccountFile) {
    const SettingsCase cases[] = {
        {"no file: price link on, no sounds", "", true, "", false},
        {"price link off", "[PriceLink]\r\nUsePriceLink=0\r\n", false, "", false},
        {"relative sound under the program folder",
         "[Quotation]\r\nOpenSound=res\\sound\\open.wav\r\n", true, "res/sound/open.wav", false},
        {"absolute sound kept", "[Quotation]\r\nOpenSound=@ABS@\r\n", true, "abs/open.wav", true},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        pravex::test::TempHome home;
        const QString userDir = home.file(QStringLiteral("100001"));
        QByteArray ini = c.myTrade;
        ini.replace("@ABS@", home.file(QStringLiteral("abs/open.wav")).toUtf8());
        if (!ini.isEmpty()) home.write(QStringLiteral("100001/MyTrade.ini"), ini);
        orders::TradePreferences prefs;
        prefs.UseHQFlash = true;
        prefs.FlashShowTime = 300;
        prefs.UseQuotationNet = false;
        prefs.ShowLevelPrice = true;
        prefs.Quotation.UseQuoSound = true;
        prefs.Quotation.Open[3] = QStringLiteral("09:30");

        const app::QuoteAreaSettings s = app::ReadQuoteAreaSettings(prefs, userDir, home.path());
        EXPECT_EQ(s.usePriceLink, c.usePriceLink);
        const QString expected = c.openSound.isEmpty()
                                     ? QString()
                                     : (c.absoluteOpen ? home.file(QStringLiteral("abs/open.wav"))
                                                       : home.path() + QLatin1Char('/') + c.openSound);
        EXPECT_EQ(s.sound.openSound, expected);
        EXPECT_TRUE(s.sound.closeSound.isEmpty());
        // The rest follows the preferences object, never the file.
        EXPECT_TRUE(s.flash.on);
        EXPECT_EQ(s.flash.durationMs, 300);
        EXPECT_FALSE(s.flash.quotationNet);
        EXPECT_TRUE(s.showLevelPrice);
        EXPECT_TRUE(s.sound.on);
        EXPECT_EQ(s.sound.openTimes[3], QStringLiteral("09:30"));
    }
}

}  // namespace
}  // namespace pravex::quotes::test
