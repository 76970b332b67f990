/*
 * Checks that UserShell answers /bin/sh both when SHELL is unset and when it is set but empty.
 */
#include "sys/user_shell.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(DosShellTest, WithoutShellItIsBinSh) {
    const testing::ScopedEnvironment unset{"SHELL", std::nullopt};
    EXPECT_EQ(UserShell(), "/bin/sh");
    const testing::ScopedEnvironment empty{"SHELL", ""};
    EXPECT_EQ(UserShell(), "/bin/sh");
}

} // namespace
} // namespace kestrel
