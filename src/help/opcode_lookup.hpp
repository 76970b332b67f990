#pragma once
// Finding an instruction's topic in the opcode help files from its mnemonic:
// each file's index topic lists every mnemonic as a cross reference whose
// text is the mnemonic itself.

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

// A topic of a help file: the file's full path and the topic's context.
struct HelpTopicPlace {
    std::string path;
    uint16_t context = 0;
};

// The topic for word (letter case aside): from 8086HELP.HLP's index first,
// then 8087HELP.HLP's. A word that neither lists gives the index of the
// floating-point file when it starts with F, else the integer file's.
// programDirectory ends in "/".
HelpTopicPlace FindOpcodeHelp(const std::string& programDirectory, std::string_view word);

} // namespace kestrel
