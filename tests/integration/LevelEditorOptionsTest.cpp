// The designer's command line: --scene editor and testbench, --level FILE straight into the test
// bench, --levels-dir for its folder, all listed by --help.

#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Plays the part of the shell: the program name fills argv[0], as main would receive it. The
// stored pointers borrow from args, which outlives the call, and text sent to the second stream is
// dropped.
CommandLine Read(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<const char*> argv{"boltwood"};
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    std::ostringstream o, e;
    CommandLine line = ReadCommandLine(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out) *out = o.str();
    return line;
}

TEST(LevelEditorOptions, SceneNamesOpenTheEditorAndTheTestBench) {
    EXPECT_EQ(Read({"--scene", "editor"}).options.scene, StartScene::Editor);
    const CommandLine bench = Read({"--scene", "testbench", "--levels-dir", "my_levels"});
    EXPECT_EQ(bench.options.scene, StartScene::TestBench);
    EXPECT_EQ(bench.options.levelsDir, "my_levels");
    EXPECT_EQ(Read({}).options.levelsDir, "_levels/");
}

TEST(LevelEditorOptions, ALevelFileOpensTheTestBenchAndAMissingOneIsRefused) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "boltwood-option-level.drawio").string();
    // The unnamed stream closes at the end of this statement, so the file is complete on disk
    // before the options are read.
    std::ofstream(path) << "<mxfile/>";
    const CommandLine line = Read({"--level", path});
    // Deleting the file before the checks leaves nothing behind when one fails, and turns the
    // second read of the same path into the missing file case.
    std::remove(path.c_str());
    ASSERT_FALSE(line.exitStatus);
    EXPECT_EQ(line.options.scene, StartScene::TestBench);
    EXPECT_EQ(line.options.level.value_or(""), path);

    // An absent status becomes 0 here and so fails the comparison with 2.
    EXPECT_EQ(Read({"--level", path}).exitStatus.value_or(0), 2);
}

TEST(LevelEditorOptions, HelpListsTheDesignerOptions) {
    std::string help;
    // The fallback is -1 because 0 is the expected status and must not come from an absent one.
    EXPECT_EQ(Read({"--help"}, &help).exitStatus.value_or(-1), 0);
    for (const char* text : {"--level", "--levels-dir", "editor", "testbench"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
}

} // namespace
