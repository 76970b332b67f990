#include "tv/views/view_graveyard.hpp"

#include "tv/views/view.hpp"

namespace tv {

std::vector<std::unique_ptr<TView>>& TViewGraveyard::Graves() {
    static std::vector<std::unique_ptr<TView>> g;
    return g;
}

void TViewGraveyard::Bury(std::unique_ptr<TView> view) { Graves().push_back(std::move(view)); }

void TViewGraveyard::Empty() {
    // Destructors may bury further views; keep going until none are left.
    while (!Graves().empty()) {
        auto batch = std::move(Graves());
        Graves().clear();
        batch.clear();
    }
}

} // namespace tv
