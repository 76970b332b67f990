#pragma once
// Error states of the framework's streams and resource files. A stream that
// fails keeps its status until Reset, so a caller can check once after a
// series of operations; the application turns the value into a message.

namespace tv {

inline constexpr int stOk = 0;          // no error
inline constexpr int stError = -1;      // access error
inline constexpr int stInitError = -2;  // cannot open the file, or it is not of the expected kind
inline constexpr int stReadError = -3;  // read past the end of the file (truncated)
inline constexpr int stWriteError = -4; // cannot write the file
inline constexpr int stGetError = -5;   // unknown object type or corrupt object
inline constexpr int stPutError = -6;   // object cannot be stored

} // namespace tv
