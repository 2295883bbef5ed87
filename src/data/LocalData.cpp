/*
 * Decides whether the locally kept data is stale for this login and, if so, clears the store.
 */
#include "data/LocalData.h"

#include "data/BasicInfoImpl.h"

namespace pravex::data {

bool TLocalData::CheckLocalData(TBasicInfo_Impl& store, const QString& rememberedAccount, const QString& loginAccount,
                                std::int32_t tradingDate) {
    // Blanks around either account are ignored.
    const bool stale = rememberedAccount.trimmed() != loginAccount.trimmed() || tradingDate_ != tradingDate;
    tradingDate_ = tradingDate;
    if (stale) store.ClearLocalData();
    return stale;
}

}  // namespace pravex::data
