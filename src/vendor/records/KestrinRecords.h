#pragma once
// Every wire record of the counter protocol.
//
// Layout rules: packed, little-endian, fixed size; text fields are fixed-width
// GBK arrays, zero-terminated when shorter; codes are single characters;
// integers 32-bit, prices and amounts 64-bit floats. A record is zero-filled
// before its fields are set.
//
// Which places are fixed: every offset and size the counter protocol gives
// (the places the session, the store, the grids and the plug-ins read) is
// pinned with KESTRIN_OFFSET/KESTRIN_SIZE next to its struct, and
// tests/vendor/RecordLayoutTest.cpp lists them once more. The remaining fields
// of a record are this system's own layout, chosen from what the store and
// the grids show; a few of those are pinned too where two records must share
// them (order answer and order push, trade answer and trade push).
#include "vendor/records/Bank.h"
#include "vendor/records/Combination.h"
#include "vendor/records/Contracts.h"
#include "vendor/records/EntrustOrder.h"
#include "vendor/records/Funds.h"
#include "vendor/records/Login.h"
#include "vendor/records/Messages.h"
#include "vendor/records/Options.h"
#include "vendor/records/Orders.h"
#include "vendor/records/Positions.h"
#include "vendor/records/Proxy.h"
#include "vendor/records/Quotes.h"
#include "vendor/records/Site.h"
#include "vendor/records/Trades.h"
#include "vendor/records/Update.h"
