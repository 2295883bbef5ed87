#pragma once
// The 21 figures of the real-time profit bar: tag, RealPL.ini section key,
// caption, default slot and default colours, and the rule that picks one of a
// figure's three colours from its text. Any thread (constant data).
#include <QStringView>
#include <array>
#include <cstdint>

namespace pravex::profit {

enum Figure : int {
    IniRight = 0,
    CurRight,
    EnableMoney,
    FetchMoney,
    PledgeMoney,
    CloseFloatPL,
    HoldFloatPL,
    TotalFloatPL,
    FreezeMoney,
    Fee,
    HoldMargin,
    ClientRisk,
    ExchRisk,
    TotalPLDecFee,
    MarketRight,
    OptionPL,
    DynaMarketValue,
    FrozenBalance,
    UnfrozenBalance,
    MarketRisk,
    SelfBalance,
};
inline constexpr int kFigureCount = 21;

// Windows colour integers 0x00BBGGRR.
inline constexpr std::int32_t kRed = 255, kGreen = 32768, kOlive = 32896, kBlack = 0;

enum class FigureKind { Plain, Profit, Risk };

struct FigureDef {
    int tag;
    const char* key;      // section of RealPL.ini
    const char* caption;  // Chinese key text, translated when shown
    int slot;             // default slot, -1 hidden
    std::int32_t colours[3];
};

const std::array<FigureDef, kFigureCount>& FigureTable();

// Profit figures colour by sign, risk figures by the 50 % / 80 % thresholds.
FigureKind KindOf(int tag);

// The colour a figure's text is shown in: profit figures take colour 2 when
// the text holds "-", else colour 1; risk figures take colour 1 below 50 %,
// colour 3 from 80 %, colour 2 between; every other figure colour 1.
std::int32_t FigureColour(int tag, QStringView text, const std::int32_t colours[3]);

// Blanks put before a caption so that the captions line up in their boxes.
int CaptionIndent(int tag);

}  // namespace pravex::profit
