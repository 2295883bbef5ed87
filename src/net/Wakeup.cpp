/*
 * Wakes a poll() loop through a non-blocking eventfd: signal() adds one, and a single drain() read
 * zeroes the count, so many signals need one drain.
 */
#include "net/Wakeup.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace pravex::net {

Wakeup::Wakeup() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

void Wakeup::signal() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd_.get(), &one, sizeof one);
}

void Wakeup::drain() {
    std::uint64_t value;
    [[maybe_unused]] const ssize_t n = ::read(fd_.get(), &value, sizeof value);
}

}  // namespace pravex::net
