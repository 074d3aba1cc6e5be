// The built sheet tool against a sheet service on loopback: a good sheet replaces the file, and
// every failure (no answer, an error status, a page that is no sheet, a sheet too long or with a
// bad row) keeps the old file and says why.

#include "support/LoopbackListener.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each case starts its own HTTP server on loopback, puts a file with known old contents in the
// fixture's folder and runs the tool's fetch command on it. The table at the end pairs a path of
// the server with the expected status, message and fate of the file. It expects status 1 when no
// usable answer arrives and 2 when one arrives but does not read as a sheet. The last test needs
// no server and runs the tool through the shell without an address.
const std::string kTool = BOLTWOOD_BINARY_DIR "/tools/sheettool/sheettool";
const fs::path kShippedSheet = fs::path(BOLTWOOD_SOURCE_DIR) / "assets/config/card_rewards.tsv";

// What the stand-in sheet service answers on each path.
class SheetService {
public:
    SheetService() {
        server_.Get("/sheet", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(ReadAll(kShippedSheet), "text/tab-separated-values");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/sheet");
        });
        server_.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("Not Found", "text/plain");
        });
        server_.Get("/signin", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>\n<body>Sign in</body>\n</html>\n", "text/html");
        });
        // The header is good and only the level is wrong, so the refusal must come from reading
        // the row. The header counts as row 1, which makes this row 2 in the expected message.
        server_.Get("/levelzero", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("group\tlevel\tstickerBackground\tstickerPet\tstickerReward\n"
                            "1\t0\tmeadow\tcat\tundo\n",
                            "text/tab-separated-values");
        });
        // Sends 65536 bytes, well over the 1000 that the TooLong case allows.
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 16, 'x'), "text/plain");
        });
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts, so port_ is set before url can be called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The deadline turns a server that never starts into failed checks instead of an endless
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!server_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    ~SheetService() {
        // Stopping must come first, since it makes the listening call return and lets the join
        // finish. Destroying a thread that was not joined would end the whole test program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// One fetch: the path asked for (or a peer that never answers), extra arguments, and what the
// tool does.
struct FetchCase {
    const char* name;
    std::string path; // "" for the silent peer
    std::vector<std::string> args;
    int status;
    // A part of what standard error must contain, not the whole of it.
    std::string says;
    bool replaced;
};

// GoogleTest finds this by its name and uses it to show the case by name in its messages.
void PrintTo(const FetchCase& c, std::ostream* out) {
    *out << c.name;
}

class SheetToolTest : public ToolFixture<::testing::TestWithParam<FetchCase>> {
protected:
    SheetToolTest() : ToolFixture(kTool, "sheettool") {}
};

TEST_P(SheetToolTest, ReplacesTheSheetOnlyWhenTheGameReadsIt) {
    const FetchCase& c = GetParam();
    SheetService service;
    LoopbackListener silent(4);
    const fs::path sheet = dir_ / "card_rewards.tsv";
    // The contents differ from the shipped sheet, so the comparison after the run can tell a kept
    // file from a replaced one.
    std::ofstream(sheet, std::ios::binary) << "old";
    std::vector<std::string> args{
        "fetch", c.path.empty() ? silent.url() + "/sheet" : service.url(c.path), sheet.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());

    const ToolRun run = Tool(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_EQ(ReadAll(sheet), c.replaced ? ReadAll(kShippedSheet) : "old");
    size_t files = 0;
    for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(dir_))
        ++files;
    // Two of the three files are the captured streams, so a fourth would be a download left
    // behind.
    EXPECT_EQ(files, 3u) << "the sheet and the captured output, no temporary file";
}

// The last argument names each test after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ. The short time-out in NoAnswer keeps the wait for
// the silent peer to about a second.
INSTANTIATE_TEST_SUITE_P(
    Answers, SheetToolTest,
    ::testing::Values(
        FetchCase{
            "GoodSheet", "/sheet", {}, 0, "[DownloadCardConfig] Received: group\tlevel", true},
        FetchCase{"Redirected", "/moved", {}, 0, "[DownloadCardConfig] Received: ", true},
        FetchCase{"NotFound", "/gone", {}, 1, "[DownloadCardConfig] Error: HTTP status 404", false},
        FetchCase{"SignInPage", "/signin", {}, 2, "the header has no column group", false},
        FetchCase{"LevelZero", "/levelzero", {}, 2, "row 2: expected a level of at least 1", false},
        FetchCase{"TooLong",
                  "/huge",
                  {"--max-bytes", "1000"},
                  1,
                  "the sheet is longer than 1000 bytes",
                  false},
        FetchCase{"NoAnswer", "", {"--timeout", "1"}, 1, "[DownloadCardConfig] Error: ", false}),
    [](const ::testing::TestParamInfo<FetchCase>& param) { return std::string(param.param.name); });

TEST(SheetToolUsage, WithoutAnAddressItStopsWithUsage) {
    const std::string command = kTool + " fetch > /dev/null 2>&1";
    // The result is a wait status and not the exit code itself, so it must be taken apart with the
    // macros below.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
}

} // namespace
