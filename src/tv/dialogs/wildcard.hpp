#pragma once
// File-name wildcards as the file dialogs use them: '*' stands for any run
// of characters, '?' for one. Letter case does not matter, so "*.ASM" finds
// "boot.asm" as well as "BOOT.ASM"; "*.*" and "*" match every name.

#include <string_view>

namespace tv {

bool IsWild(std::string_view text);
bool MatchWildcard(std::string_view pattern, std::string_view name);

} // namespace tv
