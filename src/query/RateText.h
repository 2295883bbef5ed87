#pragma once
// Texts of the margin and fee windows' numbers.
#include <QString>

namespace pravex::query {

// The shortest text that reads back as the same number ("0.07", "10", "2e-05").
QString ShortestText(double v);
// A ratio as a percentage: 0.0001 → "0.01%".
QString PercentText(double ratio);

}  // namespace pravex::query
