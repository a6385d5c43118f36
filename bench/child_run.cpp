#include "child_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace {

pid_t StartChild(const std::vector<std::string>& argv) {
    const pid_t pid = fork();
    if (pid == 0) {
        FILE* null = std::freopen("/dev/null", "w", stdout);
        (void)null;
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

}  // namespace

Measured RunChild(const std::vector<std::string>& argv) {
    return RunChildren({argv});
}

Measured RunChildren(const std::vector<std::vector<std::string>>& argvs) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> pids;
    for (const std::vector<std::string>& argv : argvs) pids.push_back(StartChild(argv));
    Measured m;
    bool failed = false;
    for (const pid_t pid : pids) {
        int status = -1;
        rusage usage{};
        if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) status = -1;
        if (!failed) m.status = status;
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        if (usage.ru_maxrss > m.peakKiB) m.peakKiB = usage.ru_maxrss;
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}
