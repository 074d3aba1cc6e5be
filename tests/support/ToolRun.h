#pragma once
// Runs a built tool from a test, its standard output and error captured in files of a folder the
// test owns, and gives back how it ended and what it wrote. ToolFixture gives each test that
// folder, fresh, and removes it afterwards.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdlib.h>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

struct ToolRun {
    int status = -1;
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The exit status is the tool's own, or 128 plus the signal that ended it.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
                       const std::filesystem::path& folder) {
    const std::string out = (folder / "stdout").string(), err = (folder / "stderr").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{tool};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolRun run;
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << tool;
    if (spawned != 0) return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

template <class Base = ::testing::Test>
class ToolFixture : public Base {
protected:
    ToolFixture(std::string tool, std::string folderPrefix)
        : tool_(std::move(tool)), folderPrefix_(std::move(folderPrefix)) {}

    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (folderPrefix_ + "-XXXXXX")).string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::filesystem::path Temp(const std::string& name) const { return dir_ / name; }
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(tool_, args, dir_); }

    std::filesystem::path dir_;

private:
    std::string tool_;
    std::string folderPrefix_;
};
