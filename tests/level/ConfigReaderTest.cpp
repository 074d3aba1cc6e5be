// The shared reader of JSON data assets: whatever stops a reader comes back as one problem.

#include "level/ConfigReader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(ConfigReaderTest, RunGivesTheValueOrTheProblemThatStoppedTheReader) {
    const ConfigReader reader("config/x.json");
    const auto good = reader.Run<int>([] { return 3; });
    ASSERT_TRUE(good.ok());
    EXPECT_EQ(*good, 3);

    // The lambda has no return statement, so Fail has to leave it by throwing; Run catches that
    // and joins the reader's name and the field path with ": " into the problem's where.
    const auto failed = reader.Run<int>([&]() -> int { reader.Fail("a.b", "missing"); });
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.problem().where, "config/x.json: a.b");
    EXPECT_EQ(failed.problem().what, "missing");

    // A plain standard exception is caught as well: its own message follows the file name, with no
    // field path between them.
    const auto thrown = reader.Run<int>([]() -> int { throw std::out_of_range("deep inside"); });
    ASSERT_FALSE(thrown.ok());
    EXPECT_EQ(thrown.problem().Text(), "config/x.json: deep inside");
}

TEST(ConfigReaderTest, AMissingAssetIsAProblemNamingIt) {
    const auto text = ConfigReader::ReadAsset("config/none_such.json");
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.problem().Text(), "config/none_such.json: cannot be read");
}

} // namespace
