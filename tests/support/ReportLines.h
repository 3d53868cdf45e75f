#pragma once
// Checks what a reader of the player's files reported: one line per problem,
// in order, each starting "rainlap: FILE" and then the expected text.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

inline void ExpectReportLines(const std::string& report, const std::string& file,
                              const std::vector<std::string>& starts)
{
    std::istringstream lines(report);
    std::string line;
    size_t i = 0;
    for (; std::getline(lines, line); ++i) {
        ASSERT_LT(i, starts.size()) << "unexpected: " << line;
        EXPECT_EQ(line.rfind("rainlap: " + file + starts[i], 0), 0u) << line;
    }
    EXPECT_EQ(i, starts.size()) << report;
}

} // namespace testsupport
