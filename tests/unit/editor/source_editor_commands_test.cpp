/*
 * Checks, case by case, which action SourceEditorActionFor picks for a command number, given
 * whether a primary file is set. Print and Assemble act on the window either way. Build and Run
 * act only when no primary file is set. The other commands tried give None.
 */
#include "core/commands.hpp"
#include "editor/source_editor_commands.hpp"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// One row of the table: the command number, whether a primary file is set, and the action expected
// back.
struct RouteCase {
    std::uint16_t command;
    bool primaryFileSet;
    SourceEditorAction action;
};

class SourceEditorRouteTest : public ::testing::TestWithParam<RouteCase> {};

TEST_P(SourceEditorRouteTest, TakesOrLeavesTheCommand) {
    EXPECT_EQ(SourceEditorActionFor(GetParam().command, GetParam().primaryFileSet), GetParam().action);
}

// cmBuild without a primary file expects Assemble, not a build action of its own. With a primary
// file set, it gives None, as cmRun does.
INSTANTIATE_TEST_SUITE_P(Commands, SourceEditorRouteTest,
                         ::testing::Values(RouteCase{cmPrint, false, SourceEditorAction::Print},
                                           RouteCase{cmPrint, true, SourceEditorAction::Print},
                                           // Assemble is always the window's own file, primary file or not.
                                           RouteCase{cmAssemble, false, SourceEditorAction::Assemble},
                                           RouteCase{cmAssemble, true, SourceEditorAction::Assemble},
                                           RouteCase{cmBuild, false, SourceEditorAction::Assemble},
                                           RouteCase{cmBuild, true, SourceEditorAction::None},
                                           RouteCase{cmRun, false, SourceEditorAction::Run},
                                           RouteCase{cmRun, true, SourceEditorAction::None},
                                           RouteCase{cmErrorInformation, false, SourceEditorAction::None},
                                           RouteCase{tv::cmSave, false, SourceEditorAction::None}));

} // namespace
} // namespace kestrel
