#pragma once
// Record formats of the market-data and update services that have no counter
// record of their own (see docs/protocol.md): subscription code lists and
// download chunks. Shared by the client libraries and the simulated counter.
#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace pravex::net {

// Subscription request record: every code followed by ",", e.g. "a2405,m2409,".
// Codes are GBK bytes without "," or NUL.
QByteArray encodeCodeList(const std::vector<std::string>& codes);
// Most codes one subscription request may carry; the client library splits
// longer lists, the market-data front refuses the codes beyond it.
inline constexpr std::size_t kMaxCodesPerRequest = 10000;
std::vector<std::string> decodeCodeList(const QByteArray& record);

// Download answer record: 16-byte head (offset of the bytes in the file and
// the file's total size, both 64-bit little-endian) followed by the bytes.
inline constexpr std::size_t kChunkHeadSize = 16;
inline constexpr std::size_t kMaxChunkData = 64 * 1024;
QByteArray encodeChunk(std::uint64_t offset, std::uint64_t total, const char* data, std::size_t size);
// False when the record is shorter than the head or the chunk lies outside the file.
bool decodeChunk(const QByteArray& record, std::uint64_t& offset, std::uint64_t& total, QByteArray& data);

// Disconnect notice: a push the counter sends right before it closes a
// connection on purpose (session taken over, counter shutting down). Record:
// reason (signed 32-bit) then the text (256 bytes, GBK, zero-terminated). The
// client libraries report that reason and text when the close follows.
inline constexpr std::int32_t kDisconnectNoticeFunction = 340098;
inline constexpr std::size_t kDisconnectNoticeSize = 260;
QByteArray encodeDisconnectNotice(std::int32_t reason, const QByteArray& gbkText);
bool decodeDisconnectNotice(const QByteArray& record, std::int32_t& reason, QByteArray& gbkText);

// A file name the update service may name: one plain name, no folder part,
// no "..", no control characters.
bool isPlainFileName(const std::string& name);

}  // namespace pravex::net
