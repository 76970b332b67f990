#pragma once
// Check boxes: bit n of the value is item n's mark; pressing an item
// toggles its bit.

#include "tv/controls/cluster.hpp"

namespace tv {

class TCheckBoxes : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
};

} // namespace tv
