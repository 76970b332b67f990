#pragma once
// A fixture for tests that run real programs: assembles them with nasm
// (skipping the test when nasm is missing) and runs them on a fake console.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "unit/dos/support/dos_program.hpp"
#include "unit/dos/support/machine_runner.hpp"
#include "unit/dos/support/nasm.hpp"

namespace kestrel::dos::test {

class DosProgramTest : public testing::Test {
protected:
    void SetUp() override {
        if (!NasmAvailable()) {
            GTEST_SKIP() << "nasm is not installed: the DOS service tests assemble their programs with it";
        }
    }

    // Builds the body (see DosProgram) and runs it; fails the test when it
    // does not assemble or does not end by itself.
    ProgramExit RunBody(std::string_view body, std::string_view parameters = {}) {
        std::string error;
        if (!runner_.Build(DosProgram(body), error)) {
            ADD_FAILURE() << "nasm: " << error;
            return {};
        }
        const RunOutcome outcome = runner_.Run(parameters);
        EXPECT_FALSE(outcome.timedOut) << "the program did not end";
        return outcome.exit;
    }

    MachineRunner runner_;
    FakeConsole& console_ = runner_.console;
};

} // namespace kestrel::dos::test
