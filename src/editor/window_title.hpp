#pragma once
// The titles of edit windows: a file in the current directory shows by its
// name alone; a long path is shortened to the root, "..." and its tail.

#include <string>
#include <string_view>

namespace kestrel {

inline constexpr std::string_view kClipboardTitle = "Clipboard";
inline constexpr std::string_view kUntitledTitle = "Untitled";

// fileName is a full path; currentDir the current directory (with or
// without its trailing "/"); maxSize the room the frame has. Both are paths
// in their on-disk bytes; the title answered is CP437 text, as the frame
// shows it.
std::string SourceWindowTitle(std::string_view fileName, std::string_view currentDir, int maxSize);

// The current directory, or empty when it cannot be found.
std::string CurrentDirectory();

} // namespace kestrel
