// Records read back from a database file, through the dump function and the built command line.

#include "Dump.h"
#include "StubFixture.h"

#include <csignal>
#include <cstdio>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

using namespace stubtest;
using nlohmann::json;

namespace {

// BOLTWOOD_BINARY_DIR has to be a string literal given by the build, since it is joined to the
// rest of the path by literal concatenation.
const std::string kProgram = BOLTWOOD_BINARY_DIR "/tools/publisher-stub/publisher-stub";

// A database file holding two level records and one advert record, in that order.
void Fill(const std::string& database) {
    // The service is local to this function, so the callers read the file after Fill has let go of
    // it. The first post carries two records and the second one, which puts both the batch and the
    // single route into the same database.
    auto service = Started({.database = database});
    Post(*service, kBatch,
         Batch({Envelope("f_sdk_level_data", {{"currentLevel$", 1}}),
                Envelope("f_sdk_ads_data", {{"adWhere$", "win"}})}));
    Post(*service, kSingle, Envelope("f_sdk_level_data", {{"currentLevel$", 2}}).dump());
}

// Runs the command through the shell and returns its standard output; error output is not
// captured. pclose hands back the wait status, so the check holds only for a command that exits
// with 0.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[4096];
    size_t n;
    // Exactly n bytes are appended each time, so the buffer needs no terminator; a count of 0, at
    // the end of the output, ends the loop.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << command;
    return output;
}

} // namespace

TEST(DumpTest, FiltersByEvent) {
    TempDir dir;
    const std::string database = (dir.path / "stub.db").string();
    Fill(database);

    std::ostringstream out, err;
    ASSERT_EQ(stub::DumpRecords({database, "f_sdk_level_data", false}, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<std::string> records;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.find("\tf_sdk_level_data\ttovalinapp\t"), std::string::npos) << line;
        // The record, then how many times it came again.
        const size_t repeats = line.rfind('\t');
        EXPECT_EQ(line.substr(repeats + 1), "0");
        // rfind also looks at the position it starts from, so the search begins one before the
        // last tab; starting on it would find the same tab again. From a line ending in a tab,
        // {"currentLevel$":1}, a tab and 0, the cut leaves {"currentLevel$":1}.
        const size_t record = line.rfind('\t', repeats - 1);
        records.push_back(line.substr(record + 1, repeats - record - 1));
    }
    EXPECT_EQ(records,
              (std::vector<std::string>{R"({"currentLevel$":1})", R"({"currentLevel$":2})"}));

    // With the last option true the output parses as one JSON list. The three records keep the
    // order in which Fill posted them, which puts the advert record at index 1.
    std::ostringstream all;
    stub::DumpRecords({database, "", true}, all, err);
    const json list = json::parse(all.str());
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1]["event"], "f_sdk_ads_data");
    EXPECT_EQ(list[1]["record"], json({{"adWhere$", "win"}}));
}

TEST(DumpTest, MissingDatabaseIsAnErrorAndNotCreated) {
    TempDir dir;
    const std::string database = (dir.path / "absent.db").string();
    std::ostringstream out, err;
    EXPECT_EQ(stub::DumpRecords({database, "", false}, out, err), 1);
    EXPECT_NE(err.str().find("absent.db"), std::string::npos) << err.str();
    // Reading must not leave a new database behind at a mistyped path, so the failure code alone
    // is not enough.
    EXPECT_FALSE(std::filesystem::exists(database));
}

TEST(DumpTest, CommandLineDumpsOneEventAsJson) {
    TempDir dir;
    const std::string database = (dir.path / "stub.db").string();
    Fill(database);
    // The path is in single quotes because the command goes through a shell.
    const json list = json::parse(
        RunCommand(kProgram + " dump --db '" + database + "' --event f_sdk_ads_data --json"));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["package"], "tovalinapp");
    EXPECT_EQ(list[0]["record"], json({{"adWhere$", "win"}}));
}

TEST(DumpTest, CommandLineServesUntilTerminatedAndKeepsWhatItStored) {
    TempDir dir;
    const std::string database = (dir.path / "stub.db").string();
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Port 0 leaves the choice of a free port to the system, which is why the test has to learn
    // the port from the tool's first line.
    std::vector<std::string> args = {kProgram, "serve", "--port", "0", "--db", database};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, kProgram.c_str(), &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before the read loop: while it is open, a tool
    // that died without printing would never give end of file and the read would block.
    close(out[1]);

    // The first line names the address.
    std::string line;
    // One byte at a time, so that nothing past the newline is taken; end of file ends the loop
    // too, and the prefix check then fails on the short line.
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(out[0]);
    const std::string prefix = "listening on http://127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    httplib::Client client("127.0.0.1", std::stoi(line.substr(prefix.size())));
    const auto reply =
        client.Post(kBatch, Batch({Envelope("f_sdk_retention_data")}), "application/json");
    ASSERT_TRUE(reply);
    EXPECT_EQ(json::parse(reply->body)["successCount"], 1);

    // The tool has to turn SIGTERM into a normal exit with 0: if the signal itself ended it,
    // WIFEXITED would be false. Waiting for it first also means that the dump reads a file its
    // writer has finished with.
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ostringstream dumped, err;
    stub::DumpRecords({database, "f_sdk_retention_data", false}, dumped, err);
    EXPECT_NE(dumped.str().find("f_sdk_retention_data"), std::string::npos) << err.str();
}
