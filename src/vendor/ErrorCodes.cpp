/*
 * Maps the result codes and disconnect reasons declared in ErrorCodes.h to fixed UTF-8 texts, with
 * one switch for each family of numbers, so callers can show a message without keeping their own
 * table.
 */
#include "vendor/ErrorCodes.h"

namespace pravex {

// Returns a pointer to a string literal that lives for the whole program and is never null, so the
// caller may keep it and must not free it.
const char* kestrinResultText(int code) {
    switch (code) {
    case KestrinResult::Ok: return "成功";
    case KestrinResult::NotConnected: return "未连接到服务器";
    case KestrinResult::InvalidArgument: return "请求参数错误";
    case KestrinResult::Timeout: return "等待应答超时";
    case KestrinResult::Busy: return "已有同步请求在处理中";
    case KestrinResult::TooLarge: return "请求数据过长";
    case KestrinResult::Released: return "连接已释放";
    case KestrinResult::NoAnswer: return "没有可读取的应答";
    case KestrinResult::NotLoggedIn: return "用户尚未登录";
    default: return "";
    }
}

// Each named KestrinDisconnectReason value has its own text. Any other number, such as 0x3006 or a
// negative value, falls to the empty literal.
const char* kestrinDisconnectText(int reason) {
    switch (reason) {
    case KestrinDisconnectReason::Requested: return "主动断开连接";
    case KestrinDisconnectReason::ReadFailed: return "网络读失败";
    case KestrinDisconnectReason::WriteFailed: return "网络写失败";
    case KestrinDisconnectReason::HeartbeatTimeout: return "接收心跳超时";
    case KestrinDisconnectReason::BadFrame: return "收到错误报文";
    case KestrinDisconnectReason::ConnectFailed: return "连接服务器失败";
    case KestrinDisconnectReason::ProxyFailed: return "代理服务器连接失败";
    case KestrinDisconnectReason::TlsFailed: return "安全连接握手失败";
    case KestrinDisconnectReason::UnsupportedCertKind: return "不支持的国密证书类型";
    case KestrinDisconnectReason::ClosedByPeer: return "服务器关闭了连接";
    default: return "";
    }
}

}  // namespace pravex
