// Programs the desktop hands work to (the browser opener, the notifier),
// started from an argument list with no shell between, so no part of an
// address or text is ever read as a command. Finished ones are reaped later.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace lw {

class ChildProcesses {
public:
    ChildProcesses() = default;
    ChildProcesses(const ChildProcesses&) = delete;
    ChildProcesses& operator=(const ChildProcesses&) = delete;
    ~ChildProcesses() { Reap(false); }

    // Starts argv[0], found on PATH; "" when it started, else why not.
    std::string Start(const std::vector<std::string>& argv);
    // Collects the children that have ended; with `wait`, waits for all.
    void Reap(bool wait);

private:
    std::vector<pid_t> running_;
};

}  // namespace lw
