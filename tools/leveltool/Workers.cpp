/*
 * Starts copies of one program as child processes, up to a set number at a time, and collects
 * their exit status and standard output. A child writes to a temporary file of its own rather than
 * a pipe, so the parent can block until one exits without having to drain output meanwhile.
 * RunWorkers fills the free places, waits for one exit, then reads and deletes that child's file.
 * Results land at the index of their run, whatever order the children finish in.
 */
#include "Workers.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace leveltool {

namespace {

// A temporary file that takes one worker's standard output.
std::string OutputFile() {
    std::string path =
        (std::filesystem::temp_directory_path() / "leveltool-worker-XXXXXX").string();
    // Creates the file and writes the chosen name over the X's inside path, so path names a real
    // file from here on.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    ::close(fd);
    return path;
}

pid_t Start(const std::string& program, const WorkerRun& run, const std::string& output) {
    std::vector<std::string> words{program};
    words.insert(words.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    // The pointers borrow from words, so the list must be complete before this loop: a later
    // push_back could move the strings.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, so a nonzero value means there
    // is no child.
    const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::string SelfPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

void RunWorkers(const std::string& program, std::vector<WorkerRun>& runs, int jobs) {
    struct Running {
        size_t index;
        std::string output;
    };
    std::map<pid_t, Running> running;
    size_t next = 0;
    auto finish = [&](pid_t pid, int status) {
        auto found = running.find(pid);
        if (found == running.end()) return;
        WorkerRun& run = runs[found->second.index];
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.output = ReadAll(found->second.output);
        std::error_code ignored;
        std::filesystem::remove(found->second.output, ignored);
        running.erase(found);
    };
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < std::max(jobs, 1)) {
            const std::string output = OutputFile();
            const pid_t pid = output.empty() ? -1 : Start(program, runs[next], output);
            if (pid < 0) {
                runs[next].status = -1;
                runs[next].output.clear();
                if (!output.empty()) std::remove(output.c_str());
            } else {
                running.emplace(pid, Running{next, output});
            }
            // A run that could not start is passed over too, keeping status -1, so it is not tried
            // again.
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            // No child left to wait for: whatever is still listed has gone.
            for (auto& [id, run] : running)
                runs[run.index].status = -1;
            running.clear();
            continue;
        }
        finish(pid, status);
    }
}

} // namespace leveltool
