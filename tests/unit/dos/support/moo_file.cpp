/*
 * Reads gzip-compressed MOO test files, which are sequences of chunks, each a four-byte ID
 * followed by a little-endian 32-bit length and that many payload bytes. ReadMooFile inflates the
 * whole file with zlib. ParseMoo then walks the top-level chunks with ForEachChunk, taking the CPU
 * name from the "MOO " chunk and building one MooTest per "TEST" chunk. ParseTest and ParseState
 * descend into nested chunks the same way, each through a ByteReader limited to its own chunk, and
 * unknown IDs are skipped. A malformed chunk stops the walk and sets an error, keeping the tests
 * read before it.
 */
#include "unit/dos/support/moo_file.hpp"

#include <zlib.h>

#include <cstring>
#include <string_view>

namespace kestrel::dos::test {

namespace {

// A bounded view of chunk bytes; every read checks the bounds.
class ByteReader {
public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    // Written as a subtraction so that a huge length taken from the file cannot wrap around the
    // sum. The pos_ <= size_ test covers the case where the subtraction itself would wrap.
    bool Has(std::size_t n) const { return size_ - pos_ >= n && pos_ <= size_; }
    // U8, U16, U32 and Id read without checking. Each caller in this file calls Has for the needed
    // bytes first.
    uint8_t U8() { return data_[pos_++]; }
    uint16_t U16() {
        const auto v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        // Little-endian: the loop starts at the highest byte and shifts each one up. The bytes 01
        // 02 03 04 therefore give 04030201h.
        for (int i = 3; i >= 0; --i) {
            v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
        }
        pos_ += 4;
        return v;
    }
    std::string_view Id() {
        std::string_view id(reinterpret_cast<const char*>(data_ + pos_), 4);
        pos_ += 4;
        return id;
    }
    ByteReader Sub(std::size_t n) {
        // Hands out the next n bytes as a separate reader and moves past them, so a nested parser
        // stays within its chunk.
        ByteReader sub(data_ + pos_, n);
        pos_ += n;
        return sub;
    }
    const uint8_t* Here() const { return data_ + pos_; }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Calls visit(id, payload) for each chunk; false on a truncated chunk.
template <typename Visit> bool ForEachChunk(ByteReader reader, Visit&& visit) {
    while (!reader.AtEnd()) {
        // The eight header bytes are four ID bytes and the 32-bit length. Fewer than eight left,
        // or a length longer than the bytes left, counts as truncation.
        if (!reader.Has(8)) {
            return false;
        }
        const std::string_view id = reader.Id();
        const uint32_t length = reader.U32();
        if (!reader.Has(length)) {
            return false;
        }
        // A visitor that returns false ends the walk as a failure, and the failure propagates up
        // through every enclosing ForEachChunk.
        if (!visit(id, reader.Sub(length))) {
            return false;
        }
    }
    return true;
}

bool ParseRegisters(ByteReader payload, MooRegisters& out) {
    if (!payload.Has(2)) {
        return false;
    }
    // The first word is a bit mask. For each set bit i, in rising order, one 16-bit value follows
    // for register i, so a mask of 0005h is followed by the values of registers 0 and 2.
    out.present = payload.U16();
    for (std::size_t i = 0; i < kMooRegisterCount; ++i) {
        if ((out.present >> i) & 1) {
            if (!payload.Has(2)) {
                return false;
            }
            out.value[i] = payload.U16();
        }
    }
    return true;
}

bool ParseState(ByteReader payload, MooState& out) {
    return ForEachChunk(payload, [&](std::string_view id, ByteReader chunk) {
        if (id == "REGS") {
            return ParseRegisters(chunk, out.registers);
        }
        if (id == "RAM ") {
            if (!chunk.Has(4)) {
                return false;
            }
            const uint32_t count = chunk.U32();
            // Each entry is a 32-bit address plus one byte, five bytes in all. count is widened to
            // size_t before multiplying, so a large count cannot wrap the product in 32 bits.
            if (!chunk.Has(std::size_t{count} * 5)) {
                return false;
            }
            out.ram.reserve(count);
            for (uint32_t i = 0; i < count; ++i) {
                MooByte entry;
                entry.address = chunk.U32();
                entry.value = chunk.U8();
                out.ram.push_back(entry);
            }
        }
        return true;
    });
}

bool ParseTest(ByteReader payload, MooTest& out) {
    if (!payload.Has(4)) {
        return false;
    }
    // A TEST payload starts with the 32-bit test index, followed by its nested chunks.
    out.index = payload.U32();
    return ForEachChunk(payload, [&](std::string_view id, ByteReader chunk) {
        if (id == "NAME" || id == "BYTS") {
            if (!chunk.Has(4)) {
                return false;
            }
            // NAME and BYTS share a layout: a 32-bit length, then that many bytes.
            const uint32_t length = chunk.U32();
            if (!chunk.Has(length)) {
                return false;
            }
            const uint8_t* bytes = chunk.Here();
            if (id == "NAME") {
                out.name.assign(reinterpret_cast<const char*>(bytes), length);
            } else {
                out.bytes.assign(bytes, bytes + length);
            }
        } else if (id == "INIT") {
            return ParseState(chunk, out.initial);
        } else if (id == "FINA") {
            return ParseState(chunk, out.final);
        } else if (id == "EXCP") {
            // EXCP holds one exception-number byte followed by a 32-bit flags address.
            if (!chunk.Has(5)) {
                return false;
            }
            MooException exception;
            exception.number = chunk.U8();
            exception.flagsAddress = chunk.U32();
            out.exception = exception;
        }
        return true;
    });
}

} // namespace

MooReadResult ParseMoo(const std::vector<uint8_t>& data) {
    MooReadResult result;
    ByteReader reader(data.data(), data.size());
    const bool complete = ForEachChunk(reader, [&](std::string_view id, ByteReader chunk) {
        if (id == "MOO ") {
            // A MOO chunk shorter than 12 bytes is skipped rather than treated as an error.
            // Otherwise the two leading 32-bit words are read and discarded before the four-byte
            // CPU name.
            if (chunk.Has(12)) {
                chunk.U32();
                chunk.U32();
                result.file.cpuName = std::string(chunk.Id());
            }
        } else if (id == "TEST") {
            MooTest test;
            if (!ParseTest(chunk, test)) {
                return false;
            }
            result.file.tests.push_back(std::move(test));
        }
        return true;
    });
    if (!complete) {
        // The count shows where the walk stopped: with 3 tests read, the fault lies in the chunk
        // after the third.
        result.error = "truncated or malformed chunk after test " + std::to_string(result.file.tests.size());
    }
    return result;
}

MooReadResult ReadMooFile(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        return {{}, "cannot open " + path};
    }
    std::vector<uint8_t> data;
    std::vector<uint8_t> block(1 << 20);
    for (;;) {
        // Reads up to 1 MiB at a time. gzread returns 0 at the end and a negative value on a read
        // or decompression error.
        const int n = gzread(file, block.data(), static_cast<unsigned>(block.size()));
        if (n < 0) {
            gzclose(file);
            return {{}, "cannot decompress " + path};
        }
        if (n == 0) {
            break;
        }
        data.insert(data.end(), block.begin(), block.begin() + n);
    }
    gzclose(file);
    return ParseMoo(data);
}

} // namespace kestrel::dos::test
