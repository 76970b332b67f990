#pragma once
// Radio buttons: the value is the number of the one marked item; moving to
// an item or pressing it marks it.

#include "tv/controls/cluster.hpp"

namespace tv {

class TRadioButtons : public TCluster {
public:
    using TCluster::TCluster;

    void Draw() override;
    bool Mark(int item) override;
    void Press(int item) override;
    void MovedTo(int item) override;
    void SetData(std::span<const std::byte> rec) override;
};

} // namespace tv
