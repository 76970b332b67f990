/*
 * Reads and writes memory control blocks directly in emulated memory: type byte at 0, owner word
 * at 1, size in paragraphs at 3, name at 8 to 15. The chain in memory is the only state; nothing
 * is cached between calls. Every public change except LargestFree, LargestFor and SetName first
 * checks the chain with ChainValid. Allocate and Resize then join free neighbours with Coalesce
 * before searching. Segments taken and returned are one paragraph past their MCB.
 */
#include "dos/services/memory_arena.hpp"

#include <algorithm>

namespace kestrel::dos {

namespace {

constexpr uint8_t kMiddle = 'M';
constexpr uint8_t kLast = 'Z';
// An owner of 0 marks a free block.
constexpr uint16_t kFree = 0;

} // namespace

MemoryArena::Block MemoryArena::Read(uint16_t mcb) const {
    Block block;
    block.mcb = mcb;
    block.type = memory_.Read8(mcb, 0);
    block.owner = memory_.Read16(mcb, 1);
    block.size = memory_.Read16(mcb, 3);
    return block;
}

void MemoryArena::Write(const Block& block) {
    memory_.Write8(block.mcb, 0, block.type);
    memory_.Write16(block.mcb, 1, block.owner);
    memory_.Write16(block.mcb, 3, block.size);
}

void MemoryArena::Reset() {
    Block block;
    block.mcb = first_;
    block.type = kLast;
    block.owner = kFree;
    // The size excludes the MCB's own paragraph. With the first MCB at 0700h and the end at A000h,
    // the block gets A000h - 0700h - 1 = 98FFh paragraphs.
    block.size = static_cast<uint16_t>(end_ - first_ - 1);
    Write(block);
    // Clears the rest of the MCB paragraph, including the eight name bytes at 8.
    for (uint16_t i = 5; i < 16; ++i) {
        memory_.Write8(first_, i, 0);
    }
}

bool MemoryArena::ChainValid() const {
    uint16_t mcb = first_;
    // Each step must move forward and stay below end_, and the guard caps the walk, so a valid
    // chain always reaches a 'Z' block.
    for (int guard = 0; guard < 0x10000; ++guard) {
        const Block block = Read(mcb);
        if (block.type != kMiddle && block.type != kLast) {
            return false;
        }
        if (block.type == kLast) {
            return true;
        }
        if (block.NextMcb() <= mcb || block.NextMcb() >= end_) {
            return false;
        }
        mcb = block.NextMcb();
    }
    return false;
}

bool MemoryArena::Find(uint16_t segment, Block& found) const {
    uint16_t mcb = first_;
    for (;;) {
        const Block block = Read(mcb);
        // Matches only a block's data segment exactly. A segment inside a block, or the MCB
        // itself, is not found.
        if (block.Segment() == segment) {
            found = block;
            return true;
        }
        // Stops at the last block, or at a link that does not move forward, so a damaged chain
        // cannot loop.
        if (block.type != kMiddle || block.NextMcb() <= mcb) {
            return false;
        }
        mcb = block.NextMcb();
    }
}

// Called only after ChainValid has passed, since it follows links without bounds checks.
void MemoryArena::Coalesce() {
    uint16_t mcb = first_;
    for (;;) {
        Block block = Read(mcb);
        if (block.type == kLast) {
            return;
        }
        Block next = Read(block.NextMcb());
        if (block.owner == kFree && next.owner == kFree) {
            // Two free blocks of 10 and 20 become one of 10 + 1 + 20 = 31, because the second
            // MCB's paragraph becomes data. Taking the absorbed block's type keeps a merged 'Z' as
            // the last block. Continuing without advancing rereads the same MCB, so a run of three
            // or more free blocks ends up as one.
            block.size = static_cast<uint16_t>(block.size + 1 + next.size);
            block.type = next.type;
            Write(block);
            continue;
        }
        mcb = block.NextMcb();
    }
}

DosResult<uint16_t> MemoryArena::Allocate(uint16_t paragraphs, uint16_t owner) {
    if (!ChainValid()) {
        return DosError::ArenaTrashed;
    }
    Coalesce();
    uint16_t mcb = first_;
    for (;;) {
        Block block = Read(mcb);
        // First fit. An exact fit keeps the block's type; a larger block is split.
        if (block.owner == kFree && block.size >= paragraphs) {
            if (block.size > paragraphs) {
                SplitOff(block, paragraphs);
            }
            block.owner = owner;
            Write(block);
            return block.Segment();
        }
        if (block.type == kLast) {
            return DosError::InsufficientMemory;
        }
        mcb = block.NextMcb();
    }
}

void MemoryArena::SplitOff(Block& block, uint16_t paragraphs) {
    Block rest;
    // Block at 1000h of 100 paragraphs, request 30: the rest's MCB is at 1000h + 1 + 30 = 101Fh
    // with 100 - 30 - 1 = 69 paragraphs.
    rest.mcb = static_cast<uint16_t>(block.mcb + 1 + paragraphs);
    rest.type = block.type;
    rest.owner = kFree;
    rest.size = static_cast<uint16_t>(block.size - paragraphs - 1);
    Write(rest);
    // The front part is now followed by the rest, so it can no longer be last.
    block.type = kMiddle;
    block.size = paragraphs;
}

DosError MemoryArena::Free(uint16_t segment) {
    if (!ChainValid()) {
        return DosError::ArenaTrashed;
    }
    Block block;
    if (!Find(segment, block)) {
        return DosError::InvalidBlock;
    }
    // Freeing does not merge neighbours; the next Allocate or Resize coalesces them.
    block.owner = kFree;
    Write(block);
    return DosError::None;
}

DosError MemoryArena::Resize(uint16_t segment, uint16_t paragraphs) {
    if (!ChainValid()) {
        return DosError::ArenaTrashed;
    }
    // Coalescing first means the block after this one, if free, is already the whole free run.
    Coalesce();
    Block block;
    if (!Find(segment, block)) {
        return DosError::InvalidBlock;
    }
    if (paragraphs <= block.size) {
        // After a shrink, the cut-off tail is coalesced with any free block that follows it.
        if (paragraphs < block.size) {
            SplitOff(block, paragraphs);
            Write(block);
            Coalesce();
        }
        return DosError::None;
    }
    if (block.type == kLast) {
        return DosError::InsufficientMemory;
    }
    const Block next = Read(block.NextMcb());
    // Computed in 32 bits because size + 1 + next.size can pass FFFFh.
    const uint32_t available = uint32_t{block.size} + 1 + next.size;
    if (next.owner != kFree || available < paragraphs) {
        return DosError::InsufficientMemory;
    }
    // Absorbs the free neighbour, then the recursive call takes the shrink path, which now ends
    // it. Block of 10, free neighbour of 20, request 25: merged to 31, then split into 25 and a
    // free 5.
    block.type = next.type;
    block.size = static_cast<uint16_t>(available);
    Write(block);
    return Resize(segment, paragraphs);
}

uint16_t MemoryArena::LargestFree() const {
    uint16_t largest = 0;
    uint16_t mcb = first_;
    // Free neighbours count as one block, as they will be joined.
    uint32_t run = 0;
    for (;;) {
        const Block block = Read(mcb);
        if (block.owner == kFree) {
            // Free 10 then free 20 give a run of 10 + 1 + 20 = 31, capped at FFFFh for the 16-bit
            // result.
            run = run == 0 ? block.size : run + 1 + block.size;
            largest = static_cast<uint16_t>(std::max<uint32_t>(largest, std::min<uint32_t>(run, 0xFFFF)));
        } else {
            run = 0;
        }
        if (block.type != kMiddle || block.NextMcb() <= mcb) {
            return largest;
        }
        mcb = block.NextMcb();
    }
}

uint16_t MemoryArena::LargestFor(uint16_t segment) const {
    Block block;
    if (!Find(segment, block)) {
        return 0;
    }
    // The block's own size plus each following free block and its MCB, up to the first owned block
    // or the last block.
    uint32_t size = block.size;
    Block next = block;
    while (next.type == kMiddle) {
        next = Read(next.NextMcb());
        if (next.owner != kFree) {
            break;
        }
        size += 1u + next.size;
    }
    return static_cast<uint16_t>(std::min<uint32_t>(size, 0xFFFF));
}

void MemoryArena::SetName(uint16_t segment, const char (&name)[9]) {
    // The MCB is the paragraph before the segment. Only name[0..7] are written, so an
    // eight-character name is stored without a terminator.
    const uint16_t mcb = static_cast<uint16_t>(segment - 1);
    for (uint16_t i = 0; i < 8; ++i) {
        memory_.Write8(mcb, static_cast<uint16_t>(8 + i), static_cast<uint8_t>(name[i]));
    }
}

} // namespace kestrel::dos
