#pragma once
// An eventfd that wakes a network thread blocked in poll().
#include "net/Socket.h"

namespace pravex::net {

class Wakeup {
public:
    Wakeup();
    bool valid() const { return fd_.valid(); }
    int fd() const { return fd_.get(); }
    void signal();  // any thread
    void drain();   // the waiting thread, after poll() reported it

private:
    Fd fd_;
};

}  // namespace pravex::net
