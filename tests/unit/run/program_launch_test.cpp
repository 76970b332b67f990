/*
 * PlanLaunch chooses the argv that starts a program. A .COM program, matched in any letter case,
 * is handed to kestrel-dos in the given directory, with the program path and each argument passed
 * as separate elements. If kestrel-dos is absent there, the plan names the path it checked and
 * leaves argv empty. Any other program, whatever its arguments, forms argv unchanged.
 */
#include "run/program_launch.hpp"

#include "unit/sys/file_test_support.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using testing::TemporaryDirectory;
using testing::WriteFile;
using Argv = std::vector<std::string>;

TEST(ProgramLaunchTest, ADosProgramGoesToTheDosMachine) {
    const TemporaryDirectory dir;
    // An empty file is enough for PlanLaunch to find the DOS machine here.
    WriteFile(dir.File("kestrel-dos"), "");
    for (const char* program : {"/w/HELLO.COM", "/w/hello.com", "/w/Mixed.Com"}) {
        // "-a  b" with two spaces stays one element. Arguments are never split or joined.
        const LaunchPlan plan = PlanLaunch(program, {"-a  b"}, dir.Path());
        EXPECT_TRUE(plan.missingDosMachine.empty());
        EXPECT_EQ(plan.argv, (Argv{dir.File("kestrel-dos"), program, "-a  b"}));
    }
    // With no arguments, argv holds just the machine and the program.
    EXPECT_EQ(PlanLaunch("/w/HELLO.COM", {}, dir.Path()).argv, (Argv{dir.File("kestrel-dos"), "/w/HELLO.COM"}));
}

TEST(ProgramLaunchTest, WithoutTheDosMachineADosProgramNamesWhereItWasLookedFor) {
    const TemporaryDirectory dir;
    const LaunchPlan plan = PlanLaunch("/w/HELLO.COM", {}, dir.Path());
    // The path checked is the directory plus "kestrel-dos", so a caller can report exactly where
    // it looked.
    EXPECT_EQ(plan.missingDosMachine, dir.File("kestrel-dos"));
    EXPECT_TRUE(plan.argv.empty());
}

TEST(ProgramLaunchTest, AnyOtherFileIsStartedAsItStands) {
    const TemporaryDirectory dir;
    WriteFile(dir.File("kestrel-dos"), "");
    // A .BAT file given as an argument does not redirect the launch. .SYS and a file named COM
    // with no dot are started directly, so only a ".COM" ending selects the machine.
    EXPECT_EQ(PlanLaunch("/bin/sh", {"/p/NASM.BAT"}, dir.Path()).argv, (Argv{"/bin/sh", "/p/NASM.BAT"}));
    EXPECT_EQ(PlanLaunch("/w/DRIVER.SYS", {}, dir.Path()).argv, (Argv{"/w/DRIVER.SYS"}));
    EXPECT_EQ(PlanLaunch("/w/COM", {}, dir.Path()).argv, (Argv{"/w/COM"}));
}

} // namespace
} // namespace kestrel
