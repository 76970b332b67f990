#pragma once
// The read-only bytes a help file is read from: a file opened for reading,
// or a block of memory (tests and fuzzing). A failed open or a read past the
// end sets Status() to a tv stream error, which stays set.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kestrel {

class THelpStream {
public:
    virtual ~THelpStream() = default;

    // tv::stOk, or the first error met (tv/resources/stream_status.hpp).
    virtual int Status() const = 0;
    virtual uint64_t Size() const = 0;
    // Fills out with the bytes at position; false, and the status set to
    // tv::stReadError, when they do not all lie inside the stream.
    virtual bool ReadAt(uint64_t position, std::span<uint8_t> out) = 0;
};

// The file at path, opened read-only; Status() is tv::stInitError when it
// cannot be opened.
std::unique_ptr<THelpStream> OpenHelpStream(const std::string& path);
std::unique_ptr<THelpStream> MemoryHelpStream(std::vector<uint8_t> bytes);

} // namespace kestrel
