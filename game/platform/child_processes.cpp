// posix_spawnp: the child gets exactly the given words as its arguments.
#include "game/platform/child_processes.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

// Starts programs without waiting for them and remembers their process ids until they are
// collected; each start first collects those that have ended.
extern char** environ;

namespace lw {

std::string ChildProcesses::Start(const std::vector<std::string>& argv) {
    Reap(false);
    if (argv.empty()) return "nothing to start";
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    // The argument array must end in a null pointer.
    words.push_back(nullptr);
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, words[0], nullptr, nullptr, words.data(), environ); error != 0)
        return "cannot start " + argv[0] + ": " + std::strerror(error);
    running_.push_back(pid);
    return "";
}

void ChildProcesses::Reap(bool wait) {
    std::erase_if(running_, [wait](pid_t pid) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, wait ? 0 : WNOHANG);
        // A result of 0 means still running, so the id stays. An interrupted wait keeps it too,
        // while other errors drop it.
        return done == pid || (done < 0 && errno != EINTR);
    });
}

}  // namespace lw
