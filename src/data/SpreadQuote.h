#pragma once
// The shown quote of a combination contract: the better of the exchange's own
// combination book and the spread implied by the two legs' books.
#include "data/StoreRecords.h"

namespace pravex::data {

// Combines q (the exchange's combination quote, already in place) with the
// implied spread of leg quotes l1 and l2. Returns last(l1) − last(l2) when
// both last prices are positive, else 0. Where the implied price equals the
// exchange's, the volumes are added.
double combineSpreadQuote(TQuoteRecord& q, const TQuoteRecord& l1, const TQuoteRecord& l2);

}  // namespace pravex::data
