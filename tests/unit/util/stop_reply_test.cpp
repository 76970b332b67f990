/*
 * Table-driven test of ParseStopReply. S and T map to Stopped, W to Exited and X to Killed, each
 * followed by two hex digits, and any text after the digits is ignored. OK, error replies, a
 * missing or non-hex number, and the empty string all give nullopt.
 */
#include <gtest/gtest.h>

#include "util/gdb/stop_reply.hpp"

namespace kestrel {
namespace {

TEST(StopReplyTest, ReadsEveryKindOfStop) {
    struct Case {
        const char* reply;
        std::optional<StopReply> stop;
    };
    // The number is read as hexadecimal, so "0b" gives 11 and "ff" gives 255.
    const Case cases[] = {
        {"S05", StopReply{StopReply::Kind::Stopped, 5}},
        {"T02thread:1;", StopReply{StopReply::Kind::Stopped, 2}},
        {"T0b", StopReply{StopReply::Kind::Stopped, 11}},
        {"W07", StopReply{StopReply::Kind::Exited, 7}},
        {"Wff;process:1", StopReply{StopReply::Kind::Exited, 255}},
        {"X09", StopReply{StopReply::Kind::Killed, 9}},
        {"OK", std::nullopt},
        {"E01", std::nullopt},
        {"W", std::nullopt},
        {"Szz", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseStopReply(c.reply), c.stop) << c.reply;
}

} // namespace
} // namespace kestrel
