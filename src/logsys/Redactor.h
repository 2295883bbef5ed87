#pragma once
// Masks passwords and keys in log lines before they reach a file.
//
// Two rules:
//  - every registered secret (process-wide, shared by all logs) is replaced
//    wherever it occurs;
//  - the value after a password-like key ("password=", "Pwd: ", "密码：", ...)
//    is replaced up to the next blank or separator.
// The mask has a fixed length so that it does not reveal the secret's length.
#include <string>
#include <string_view>

namespace pravex::logsys {

inline constexpr std::string_view kMask = "******";

// Process-wide registry of secrets; safe from any thread.
void addSecret(std::string_view secret);
void removeSecret(std::string_view secret);
void clearSecrets();

// Masks secrets in a UTF-8 line in place.
void redact(std::string& line);

}  // namespace pravex::logsys
