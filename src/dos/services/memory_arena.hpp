#pragma once
// Conventional memory as DOS manages it: a chain of memory control blocks
// (MCBs) in emulated memory, one paragraph each, in front of every block.
// Programs may walk the chain themselves, so it is kept exactly as DOS does.

#include <cstdint>

#include "dos/memory.hpp"
#include "dos/services/dos_error.hpp"

namespace kestrel::dos {

class MemoryArena {
public:
    // The chain starts at `firstMcb` and ends below `endSegment` (A000h).
    MemoryArena(Memory& memory, uint16_t firstMcb, uint16_t endSegment)
        : memory_(memory), first_(firstMcb), end_(endSegment) {}

    // One free block over the whole arena.
    void Reset();

    // A block of `paragraphs` for `owner` (first fit); its segment (after the MCB).
    DosResult<uint16_t> Allocate(uint16_t paragraphs, uint16_t owner);
    DosError Free(uint16_t segment);
    // Grows or shrinks a block in place.
    DosError Resize(uint16_t segment, uint16_t paragraphs);
    // The largest block that could be allocated, or that `segment` could grow to.
    uint16_t LargestFree() const;
    uint16_t LargestFor(uint16_t segment) const;
    // The name shown in the MCB (DOS 4 and later) of an owner's block.
    void SetName(uint16_t segment, const char (&name)[9]);

private:
    struct Block {
        uint16_t mcb = 0;
        uint8_t type = 0; // 'M' or 'Z'
        uint16_t owner = 0;
        uint16_t size = 0;
        uint16_t Segment() const { return static_cast<uint16_t>(mcb + 1); }
        uint16_t NextMcb() const { return static_cast<uint16_t>(mcb + 1 + size); }
    };

    Block Read(uint16_t mcb) const;
    void Write(const Block& block);
    // The block whose data starts at `segment`; false if the chain has no such block.
    bool Find(uint16_t segment, Block& block) const;
    // Joins every free block with the free blocks that follow it.
    void Coalesce();
    // Cuts block down to paragraphs and makes the rest a free block after it;
    // the caller writes block itself.
    void SplitOff(Block& block, uint16_t paragraphs);
    bool ChainValid() const;

    Memory& memory_;
    uint16_t first_;
    uint16_t end_;
};

} // namespace kestrel::dos
