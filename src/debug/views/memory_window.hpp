#pragma once
// The memory window: an address line on top and the bytes from that
// address below (see memory_viewer.hpp). Ctrl+G, Tab or a click goes to the
// address line; Enter there shows the address typed (see
// ParseMemoryAddress for its forms), Esc goes back to the bytes. An
// address that cannot be read as one is refused with a message and the
// window stays where it was.

#include <cstdint>

#include "debug/views/debug_window.hpp"
#include "debug/views/memory_address.hpp"

namespace kestrel {

class TAddressLine;
class TMemoryViewer;

class TMemoryWindow : public TDebugWindow {
public:
    TMemoryWindow(tv::TRect bounds, MemorySource& source);

    // Shows memory from a linear address: in the program's segment when it
    // lies there, else as the segment of its paragraph.
    void GoTo(uint32_t linear);
    void GoTo(SegmentedAddress address);
    // Reads the shown bytes again.
    void Refresh();

    SegmentedAddress Top() const;
    void HandleEvent(tv::TEvent& event) override;

private:
    void AddressEntered();
    void ShowTopInAddressLine();

    MemorySource& source_;
    TAddressLine* line_ = nullptr;
    TMemoryViewer* viewer_ = nullptr;
};

} // namespace kestrel
