#pragma once
// The function table: for every trader callback slot its function id, the
// record it carries, the request that asks for it, the refresh-queue kind the
// session hands its records to, and what the plug-ins receive. Terminal,
// client libraries, simulated counter and plug-in host all read this one table.
#include <cstddef>
#include <cstdint>
#include <span>

#include "vendor/KestrinTraderApi.h"

namespace pravex {

enum class CallbackKind : std::uint8_t { Answer, Push };

struct TraderFunctionInfo {
    std::int32_t functionId;        // wire id (unique)
    std::int16_t slot;              // IKestrinTraderSpi slot (2..186)
    CallbackKind kind;
    const char* callbackName;       // OnRsp… / OnRtn…
    const char* requestName;        // ReqFunc… or nullptr (push, or sent only by plug-ins)
    bool typedRecord;               // the callback takes a record type of ours
    std::uint32_t recordSize;       // bytes of one answer/push record (0 = not fixed)
    std::uint32_t requestSize;      // bytes of the request record (0 = no typed request)
    std::int16_t queueKind;         // refresh-queue kind, -1 = not queued
    std::int16_t altQueueKind;      // kind for the session's own 9999 requests, -1 = none
    std::int32_t pluginFunctionId;  // id the plug-ins see
    std::uint32_t pluginRecordSize; // size forwarded to the plug-ins
};

// Slots 2..186 in slot order.
std::span<const TraderFunctionInfo> traderFunctions();
const TraderFunctionInfo* findTraderFunction(std::int32_t functionId);
const TraderFunctionInfo* findTraderFunctionBySlot(int slot);
const TraderFunctionInfo* findTraderRequest(const char* requestName);

// Market-data functions: the pushes (slots 6 and 9 of IKestrinMdSpi) and
// the subscription requests (slot -1: answered through slots 2..5).
struct MdFunctionInfo {
    std::int32_t functionId;
    std::int16_t slot;
    const char* name;
    std::uint32_t recordSize;       // push record size (0 for requests: a ","-separated code list)
    std::int16_t queueKind;         // refresh-queue kind, -1 = none
    std::int32_t pluginFunctionId;  // -1 = not forwarded to the plug-ins
};
std::span<const MdFunctionInfo> marketDataFunctions();
const MdFunctionInfo* findMarketDataFunction(std::int32_t functionId);

// Bytes the refresh queue copies for a kind (0 for the kinds without a
// record: 43, 44); -1 for kinds that are ignored.
int refreshKindSize(int kind);

// Calls the slot of `info` on `spi`. A non-null record of a slot with a fixed
// size must be exactly recordSize bytes, typed or not: every later copy (the
// refresh queue, the plug-in forward) reads that many bytes, so a short record
// stops here. Returns 0 or KestrinResult::InvalidArgument (nothing called).
// Answers pass info/requestId/isLast; pushes ignore them.
int dispatchTraderCallback(IKestrinTraderSpi& spi, const TraderFunctionInfo& info, const void* record,
                           std::size_t length, const TRspInfo* rspInfo, int requestId, bool isLast);

// The bytes the plug-ins receive for one record of `info`: the record's own
// recordSize bytes (as checked by dispatchTraderCallback), zeros after them
// up to `outSize`; a record of a slot without a fixed size gives only zeros.
void copyPluginRecord(const TraderFunctionInfo& info, const void* record, void* out, std::size_t outSize);

}  // namespace pravex
