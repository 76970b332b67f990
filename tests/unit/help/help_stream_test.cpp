/*
 * Runs the same checks over both kinds of THelpStream, picked by the parameter: MemoryHelpStream
 * over a vector, or OpenHelpStream over a temporary file. Each must read any run lying wholly
 * inside the stream and fail one that does not. It must also keep the first error in Status while
 * later in-range reads still succeed.
 */
#include "help/help_stream.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tv/resources/stream_status.hpp"

namespace kestrel {
namespace {

// Bytes 0..n-1 as value i % 251, so each read shows where it came from.
std::vector<uint8_t> Pattern(std::size_t size) {
    std::vector<uint8_t> bytes(size);
    // With a period of 251 rather than 256, offsets a multiple of 256 apart hold different bytes
    // (offset 256 holds 5, offset 0 holds 0), so a read from a wrong offset shows.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 251);
    return bytes;
}

class HelpStreamTest : public ::testing::TestWithParam<const char*> {
protected:
    // For the file kind, the bytes go to path_ first; TearDown deletes the file after each test.
    std::unique_ptr<THelpStream> Open(const std::vector<uint8_t>& bytes) {
        if (std::string(GetParam()) == "memory") return MemoryHelpStream(bytes);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return OpenHelpStream(path_.string());
    }
    void TearDown() override { std::filesystem::remove(path_); }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() / "help_stream_test.hlp";
};

TEST_P(HelpStreamTest, ReadsAnyRunInsideTheStream) {
    const std::vector<uint8_t> bytes = Pattern(10000);
    auto stream = Open(bytes);
    ASSERT_EQ(stream->Status(), tv::stOk);
    EXPECT_EQ(stream->Size(), bytes.size());
    const struct {
        uint64_t position;
        std::size_t length;
    } reads[] = {{0, 4}, {9000, 2}, {4094, 6}, {4000, 5000}, {9996, 4}, {0, 10000}, {10000, 0}, {3, 1}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.position);
        std::vector<uint8_t> out(r.length);
        ASSERT_TRUE(stream->ReadAt(r.position, out));
        EXPECT_TRUE(std::equal(out.begin(), out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(r.position)));
    }
    EXPECT_EQ(stream->Status(), tv::stOk);
}

TEST_P(HelpStreamTest, AReadPastTheEndFailsAndTheErrorStays) {
    auto stream = Open(Pattern(100));
    std::vector<uint8_t> out(8);
    // 96 + 8 = 104 passes the 100-byte end. The next position is so large that position plus
    // length would overflow 64 bits, and it must fail too rather than wrap round.
    EXPECT_FALSE(stream->ReadAt(96, out));
    EXPECT_EQ(stream->Status(), tv::stReadError);
    EXPECT_FALSE(stream->ReadAt(UINT64_MAX - 2, out));
    EXPECT_TRUE(stream->ReadAt(0, out)) << "the bytes that are there still read";
    EXPECT_EQ(out[7], 7);
    EXPECT_EQ(stream->Status(), tv::stReadError);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HelpStreamTest, ::testing::Values("memory", "file"));

TEST(HelpFileStreamTest, AFileThatCannotBeOpenedIsAnEmptyStreamWithAnInitError) {
    // "/" opens as a directory, not a file, and must fail just as a missing path does.
    for (const std::string path : {"/nonexistent/KESTREL.HLP", "/"}) {
        SCOPED_TRACE(path);
        auto stream = OpenHelpStream(path);
        EXPECT_EQ(stream->Status(), tv::stInitError);
        EXPECT_EQ(stream->Size(), 0u);
        std::vector<uint8_t> out(1);
        EXPECT_FALSE(stream->ReadAt(0, out));
        EXPECT_EQ(stream->Status(), tv::stInitError) << "the first error stays";
    }
}

} // namespace
} // namespace kestrel
