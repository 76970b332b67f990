/*
 * Holds the pieces the assistant pages share. InsertPageText places the page text and two
 * diagonals of coloured letters. The Next and Finish buttons are built alike, both sending cmOK as
 * the page default, with different titles and help contexts.
 */
#include "assistant/page_parts.hpp"

#include <memory>

#include "core/help_contexts.hpp"
#include "dialogs/color_text.hpp"
#include "tv/commands.hpp"
#include "tv/controls/button.hpp"
#include "tv/controls/static_text.hpp"

namespace kestrel {
namespace {

struct Letter {
    const char* text;
    uint8_t attr;
};
// The order here is the order on both diagonals: A first, then S, then M.
constexpr Letter kLetters[] = {{"A", kLetterAAttr}, {"S", kLetterSAttr}, {"M", kLetterMAttr}};

void InsertLetter(tv::TGroup& page, int x, int y, const Letter& letter) {
    page.Insert(std::make_unique<TColorText>(tv::TRect(x, y, x + 1, y + 1), letter.text, letter.attr));
}

void InsertPageButton(tv::TGroup& page, const tv::TRect& bounds, std::string title, uint16_t helpCtx) {
    // Both buttons end the modal page with cmOK. AskAsmProjectChoices tests only for cmCancel, so
    // either one moves on.
    page.Insert(std::make_unique<tv::TButton>(bounds, std::move(title), tv::cmOK, tv::bfDefault))->HelpCtx = helpCtx;
}

} // namespace

void InsertPageText(tv::TGroup& page, const tv::TRect& bounds, std::string text, int rightColumn) {
    page.Insert(std::make_unique<tv::TStaticText>(bounds, std::move(text)));
    // With rightColumn 50, the left letters land at (2,2), (3,3) and (4,4) and the right ones at
    // (50,2), (49,3) and (48,4).
    for (int i = 0; i < 3; ++i) InsertLetter(page, 2 + i, 2 + i, kLetters[i]);
    for (int i = 0; i < 3; ++i) InsertLetter(page, rightColumn - i, 2 + i, kLetters[i]);
}

void InsertNextButton(tv::TGroup& page, const tv::TRect& bounds) {
    InsertPageButton(page, bounds, "~N~ext >>", hcNextButton);
}

void InsertFinishButton(tv::TGroup& page, const tv::TRect& bounds) {
    InsertPageButton(page, bounds, "~F~inish", hcFinishButton);
}

} // namespace kestrel
