#pragma once
// Which order status may replace a stored one. Final states are never left,
// and a late message cannot move an order back along its progression.

namespace pravex::data {

// Stored "5", "6", "8", "9" (partly cancelled, cancelled, filled, invalid): never.
// Stored "2" (reported): only "3", "5", "6", "7", "8", "9", "D".
// Stored "7" (partly filled): only "4", "5", "8", "D".
// Any other stored status: always.
bool statusUpdateAllowed(char stored, char incoming);

// Statuses after which nothing stays frozen for the order: "5", "6", "8", "9"
// (partly cancelled, cancelled, filled, invalid).
bool statusReleasesFrozen(char status);

}  // namespace pravex::data
