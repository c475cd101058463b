// SPDX-License-Identifier: GPL-3.0-or-later
// Whole playthroughs: every tests/scripts/NAME.script must print exactly NAME.expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptFile.h"

namespace drommelby::test {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class TranscriptTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TranscriptTest, PrintsItsExpectedTranscript) {
    const fs::path script = fs::path(DROMMELBY_SCRIPTS) / (GetParam() + ".script");
    std::ostringstream out, err;
    // A script that does not run to a result of 0 stops the test here with its error text, before
    // any output is compared.
    ASSERT_EQ(runScriptFile(script.string(), out, err), 0) << err.str();
    EXPECT_EQ(out.str(), slurp(fs::path(DROMMELBY_SCRIPTS) / (GetParam() + ".expected")));
}

std::vector<std::string> scripts() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(DROMMELBY_SCRIPTS))
        if (e.path().extension() == ".script") names.push_back(e.path().stem().string());
    // directory_iterator gives no fixed order; sorting keeps the order of the tests the same
    // everywhere.
    std::sort(names.begin(), names.end());
    return names;
}

// The script's name becomes the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, TranscriptTest, ::testing::ValuesIn(scripts()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace drommelby::test
