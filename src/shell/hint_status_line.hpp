#pragma once
// The status line that shows a hint for the current help context, taken
// from the "HINTS" string list of the resource file.

#include <memory>

#include "tv/resources/string_list.hpp"
#include "tv/status/status_line.hpp"

namespace kestrel {

class THintStatusLine : public tv::TStatusLine {
public:
    THintStatusLine(const tv::TRect& bounds, std::unique_ptr<tv::TStatusDef> defs);

    std::string Hint(uint16_t helpCtx) override;

    std::unique_ptr<tv::TStringList> HintList;

    // Stream registration number of the type.
    static constexpr uint16_t kObjectType = 612;
};

} // namespace kestrel
