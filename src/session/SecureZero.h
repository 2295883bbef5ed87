#pragma once
// Overwrites memory that held a password so the compiler cannot drop the write.
#include <cstddef>

namespace pravex::session {

inline void secureZero(void* data, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(data);
    while (size--) *p++ = 0;
}

}  // namespace pravex::session
