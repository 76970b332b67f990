#pragma once
// Help contexts and input-line history lists of the Find, Replace, Go to
// line number and Tab Settings dialogs. Their OK and Cancel buttons use the
// program-wide hcOKButton and hcCancelButton.

#include <cstdint>

namespace kestrel {

enum : uint16_t {
    hcFindDialog = 3300,
    hcReplaceDialog = 3310,
    hcGotoLineDialog = 3320,
    hcFindText = 3330,
    hcReplaceText = 3340,
    hcSearchOptions = 3350,
    hcLineNumberInput = 3360,
    hcTabRulerInput = 3600,
};

// The histories live for the whole run and are never saved.
enum : uint8_t {
    hlLineNumbers = 5,
    hlSearchTexts = 10,
    hlReplaceTexts = 11,
    hlTabRulers = 14,
};

} // namespace kestrel
