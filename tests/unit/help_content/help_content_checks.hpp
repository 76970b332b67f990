#pragma once
// The checks run on the real help: its NASM examples assemble, every context
// the program can ask for has a topic, and every instruction the DOS machine
// runs is in its help file's index. Each check returns what it finds wrong,
// so the same check is run on the real help and on a small fixture.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "help/help_file_reader.hpp"
#include "tv/menus/menu.hpp"

namespace kestrel::testing {

// Every *.txt below folder, in the order of their paths.
std::vector<std::string> HelpSourceFiles(const std::string& folder);

struct HelpExample {
    std::string file;
    int line = 0; // the ```nasm line
    std::string text;
};

// Every ```nasm block of the files.
std::vector<HelpExample> HelpExamples(const std::vector<std::string>& files);

// Assembles each example with nasm -f bin in scratch (a folder of its own); one report per example
// that fails: "file:line: ..." and nasm's messages, their line numbers
// turned into the help source's.
std::vector<std::string> ExamplesThatFail(const std::vector<HelpExample>& examples, const std::string& scratch);

bool NasmIsInstalled();

// The help file at path, read as the program reads it; null when it cannot
// be opened.
std::unique_ptr<THelpFileReader> OpenHelp(const std::string& path);

// True when the context shows a topic of the file, not the one for contexts
// that have none.
bool HasTopic(THelpFileReader& help, uint16_t context);

using NamedContexts = std::vector<std::pair<std::string, uint16_t>>;

// The names of the contexts that have no topic.
std::vector<std::string> ContextsWithoutTopic(THelpFileReader& help, const NamedContexts& contexts);

// Every context of the program's contexts header, and context 0.
NamedContexts ProgramContexts();

// The help context of every item and submenu of the menu tree, named by the
// item's path ("~F~ile > ~O~pen...").
NamedContexts MenuContexts(const tv::TMenu& menu);

// The mnemonics that the index topic lists as cross references whose text is
// the mnemonic (in lower case) and whose topic exists.
std::map<std::string, uint16_t> IndexedMnemonics(THelpFileReader& help, uint16_t indexContext);

// The words of wanted (lower case) that the index does not list.
std::vector<std::string> MissingMnemonics(THelpFileReader& help, uint16_t indexContext,
                                          const std::vector<std::string>& wanted);

// "a, b, c".
std::string Joined(const std::vector<std::string>& items, const std::string& separator = ", ");

} // namespace kestrel::testing
