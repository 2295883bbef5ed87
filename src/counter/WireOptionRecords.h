#pragma once
// Wire records of exercise applications, hedge settings and combinations,
// built from the counter's books.
#include "counter/Instruments.h"
#include "counter/OptionRecords.h"
#include "vendor/records/KestrinRecords.h"

namespace pravex::counter::wire {

CExecorderRspField execAnswer(const ExecApplication& a);
CFutuExpireserialField execFlowRecord(const ExecApplication& a, const QString& fundAccount);
CExpireinvestorpositionField expiringRecord(const ExpiringPosition& p, const QString& fundAccount);
COptHedgeResultField hedgeSettingRecord(const HedgeSettingRec& s);
COptHedgeFlowField hedgeFlowRecord(const HedgeFlowRec& f);
CFutuCombmarginactionRspField combAnswer(const CombOrderRec& o);
CFutuComentrustinfoField combOrderRecord(const CombOrderRec& o);
CFutuComholeinfoField combHoldRecord(const CombinationHold& h);

}  // namespace pravex::counter::wire
