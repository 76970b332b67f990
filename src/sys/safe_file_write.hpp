#pragma once
// The one way the program writes a file: the new contents go to a fresh
// file of a unique name beside the target, made exclusively, and only when
// they are complete on disk does that file take the target's name. A failure
// at any step leaves the old file as it was. Nothing that someone put at a
// predictable name is followed or opened, and no open waits on a pipe.

#include <span>
#include <string>
#include <string_view>

namespace kestrel {

enum class LinkHandling {
    // For the files the program makes for itself (NASM.BAT, SCREEN.TXT):
    // the name gets a new regular file. A symbolic link there is replaced,
    // never followed, and other hard links of the old file keep its old
    // contents, so that nothing planted at the name is ever written.
    ReplaceTheName,
    // For the user's files (sources, KESTREL.INI), which the user may have
    // linked on purpose: a symbolic link is followed and the file it leads
    // to is replaced (the new file is made beside that one, and the link
    // stays); a file with other hard links is rewritten in place, after its
    // old contents are safe in a copy, so that every name sees the new text.
    WriteThrough,
};

enum class SafeWriteResult {
    Written,
    CreateFailed, // no new file could be made or put in place, or the target may not be replaced
    WriteFailed,  // the contents could not be written completely
};

struct SafeWriteOptions {
    LinkHandling links = LinkHandling::ReplaceTheName;
    // When not empty and a file was there, its old contents stay under the
    // target's name with this extension (".BAK"), replacing an older copy.
    // Failing to make that copy is not an error.
    std::string backupExtension;
};

// Writes the pieces, one after the other, as the whole new contents of path.
// The new file keeps the old one's permission bits (and owner, where we may
// give it away); a new name gets 0666 less the umask. Only a regular file
// (or, when replacing the name, a link) is replaced: a directory, device,
// pipe or socket of that name stays, and so does a file nobody may write
// or one in a directory nobody may write (the permission bits decide, even
// for the superuser, as DOS refused to touch read-only files).
SafeWriteResult WriteFileSafely(const std::string& path, std::span<const std::string_view> pieces,
                                const SafeWriteOptions& options = {});
SafeWriteResult WriteFileSafely(const std::string& path, std::string_view contents,
                                const SafeWriteOptions& options = {});

} // namespace kestrel
