#pragma once
// The chain grid's 25 columns, declared as data: tag (= index), name,
// header and design width. Calls left of the strike, puts right of it; the
// hidden columns carry each row's previous settlements, limits and codes.
#include <array>

namespace pravex::options {

namespace col {
enum : int {
    CLastPrice = 0, CBuyPrice, CBuyAmount, CSellPrice, CSellAmount, CDirection, CHoldAmount, CBusinessAmount,
    ExecutePrice = 8,
    PLastPrice = 9, PBuyPrice, PBuyAmount, PSellPrice, PSellAmount, PDirection, PHoldAmount, PBusinessAmount,
    CPreSquarePrice = 17, PPreSquarePrice, CUpPrice, CDownPrice, PUpPrice, PDownPrice, CCode, PCode,
    Count = 25
};
}  // namespace col

// Put columns are the call columns shifted by this much.
inline constexpr int kPutShift = col::PLastPrice - col::CLastPrice;

struct ChainColumn {
    const char* name;
    const char* header;  // UTF-8; empty for hidden columns
    int width;
};

extern const std::array<ChainColumn, col::Count> kChainColumns;

inline bool IsPutColumn(int c) { return c > col::ExecutePrice; }
// Shown columns of one side (last price through volume).
inline bool IsSideColumn(int c) { return c != col::ExecutePrice && c < col::CPreSquarePrice; }

}  // namespace pravex::options
