/*
 * Hints are looked up in HintList by help context; with no list loaded, every context's hint is
 * empty.
 */
#include "shell/hint_status_line.hpp"

namespace kestrel {

THintStatusLine::THintStatusLine(const tv::TRect& bounds, std::unique_ptr<tv::TStatusDef> defs)
    : tv::TStatusLine(bounds, std::move(defs)) {}

std::string THintStatusLine::Hint(uint16_t helpCtx) { return HintList ? HintList->Get(helpCtx) : std::string(); }

} // namespace kestrel
