#pragma once
// The numbers that fix the help file format, shared by the reader and the
// help compiler. All numbers in a help file are little-endian.
//
//   header   signature (4), file length - 8 (4), index position (4)
//   index    type 20002, valid count (2), stored count (2),
//            contexts (2 each, ascending), topic positions (4 each)
//   topic    type 20001, paragraph count (2), per paragraph: length (2),
//            wrap flag (1), text; cross-reference count (2), per reference:
//            context (2), 1-based offset in the topic's text (2), length (1)

#include <cstdint>

namespace kestrel {

inline constexpr uint32_t kHelpSignature = 0x46484246; // "FBHF"
inline constexpr uint16_t kHelpTopicRecord = 20001;
inline constexpr uint16_t kHelpIndexRecord = 20002;
inline constexpr uint32_t kHelpHeaderSize = 12;

// A topic's lines are at most this long; longer runs are cut.
inline constexpr int kHelpMaxLineLength = 255;

} // namespace kestrel
