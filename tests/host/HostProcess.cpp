#include "HostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace HostTest {
namespace {

// Both ends of a pipe, closed when it goes.
struct PipeStruct {
    int fds[2] = {-1, -1};
    bool Open() { return pipe2(fds, O_CLOEXEC) == 0; }
    void Close(int end) {
        if (fds[end] >= 0) {
            close(fds[end]);
            fds[end] = -1;
        }
    }
    ~PipeStruct() {
        Close(0);
        Close(1);
    }
};

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::string HostRunStruct::ErrLineWith(const std::string& fragment) const {
    std::istringstream lines(err);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(fragment) != std::string::npos) {
            return line;
        }
    }
    return {};
}

std::string HostRunStruct::Transcript() const {
    return "exit " + std::to_string(exitCode) + (timedOut ? " (timed out)" : "") + "\n--- stdout\n" + out +
           "--- stderr\n" + err;
}

const char* HostProgramPath() {
    return INVENTORY_HOST_PROGRAM;
}

HostRunStruct RunHostProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                             std::chrono::milliseconds timeout) {
    HostRunStruct run;
    PipeStruct out;
    PipeStruct err;
    if (!out.Open() || !err.Open()) {
        run.err = "no pipes";
        return run;
    }
    std::vector<std::string> argv = {HostProgramPath()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envp;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        // A name given in `environment` replaces the test's own.
        const std::string own = *entry;
        const std::string name = own.substr(0, own.find('=') + 1);
        const bool replaced = std::any_of(environment.begin(), environment.end(), [&name](const std::string& given) {
            return given.rfind(name, 0) == 0;
        });
        if (!replaced) {
            envp.push_back(own);
        }
    }
    envp.insert(envp.end(), environment.begin(), environment.end());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out.fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err.fds[1], STDERR_FILENO);
    pid_t child = -1;
    std::vector<char*> argvPointers = Pointers(argv);
    std::vector<char*> envPointers = Pointers(envp);
    const int spawned = posix_spawn(&child, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    out.Close(1);
    err.Close(1);
    if (spawned != 0) {
        run.err = std::string("cannot start ") + argv[0] + ": " + std::strerror(spawned);
        return run;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd fds[2] = {{out.fds[0], POLLIN, 0}, {err.fds[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        if (poll(fds, 2, static_cast<int>(left.count())) < 0) {
            continue;  // EINTR
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace HostTest
