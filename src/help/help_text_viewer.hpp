#pragma once
// The scrolling view of one help topic. Its cross references are picked with
// Tab, Shift+Tab or a click, and followed with Enter or a double click; Esc
// closes the window around it.

#include <cstdint>
#include <memory>
#include <vector>

#include "help/help_file_reader.hpp"
#include "help/help_topic_text.hpp"
#include "tv/controls/scroller.hpp"

namespace kestrel {

// How far a topic scrolls sideways, whatever its lines.
inline constexpr int kHelpHorizontalLimit = 100;

class THelpTextViewer : public tv::TScroller {
public:
    THelpTextViewer(const tv::TRect& bounds, tv::TScrollBar* hScrollBar, tv::TScrollBar* vScrollBar,
                    std::unique_ptr<THelpFileReader> helpFile, uint16_t context);

    // Lays the topic out again at the new width.
    void ChangeBounds(const tv::TRect& bounds) override;
    void Draw() override;
    // Normal text, cross reference, selected cross reference.
    tv::TPalette GetPalette() const override;
    void HandleEvent(tv::TEvent& event) override;

    // Shows the context's topic of another help file, which the viewer then owns.
    virtual void SwitchHelpFile(std::unique_ptr<THelpFileReader> helpFile, uint16_t context);
    // Shows the context's topic of the current help file.
    void GoToTopic(uint16_t context);

    std::unique_ptr<THelpFileReader> HelpFile;
    std::unique_ptr<THelpTopicText> CurrentTopic;
    // 1-based number of the selected cross reference.
    int16_t SelectedRef = 1;

private:
    // Sets the topic's width to the viewer's and finds where its cross
    // references fall; answers the topic's line count.
    int LayOut();
    void ShowTopic(uint16_t context, int horizontalLimit);
    int RefCount() const { return static_cast<int>(refPlaces_.size()); }
    void StepSelection(int step);
    void MakeSelectedVisible();
    void FollowSelected();
    // The 1-based number of the cross reference under a screen position, or 0.
    int RefAt(tv::TPoint where) const;
    void HandleKey(tv::TEvent& event);
    void HandleMouse(tv::TEvent& event);
    void HandleCommand(tv::TEvent& event);

    std::vector<HelpCrossRefPlace> refPlaces_;
};

} // namespace kestrel
