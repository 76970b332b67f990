#pragma once
// Views removed while they may still be on the call stack (a window closing
// itself from its own event handler) wait here until the event is finished.

#include <memory>
#include <vector>

namespace tv {

class TView;

class TViewGraveyard {
public:
    static void Bury(std::unique_ptr<TView> view);
    // Disposes of every buried view; called between events.
    static void Empty();

private:
    static std::vector<std::unique_ptr<TView>>& Graves();
};

} // namespace tv
