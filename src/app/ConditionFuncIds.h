#pragma once
// Function ids that go to the condition-order server instead of the counter.
#include <QString>
#include <array>

namespace pravex::app {

inline constexpr std::array<int, 8> kConditionFuncIds{338550, 338551, 338552, 338553,
                                                      338554, 338555, 338556, 338557};

// True when a condition-server address is configured and `funcId` is one of
// the listed ids (whole ids only: 33855 or 8550 are not in the list).
bool IsConditionFuncId(const QString& conditionAddress, int funcId);

}  // namespace pravex::app
