#pragma once
// A palette maps a view's colour index (1-based) to an index in its owner's
// palette; the application's palette finally gives the screen attribute.

#include <cstdint>
#include <string>
#include <string_view>

namespace tv {

class TPalette {
public:
    TPalette() = default;
    explicit TPalette(std::string_view entries) : data_(entries) {}
    TPalette(const uint8_t* entries, size_t n) : data_(reinterpret_cast<const char*>(entries), n) {}

    size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    // Entry by 1-based index; 0 for an index outside the palette.
    uint8_t operator[](size_t index) const {
        return (index >= 1 && index <= data_.size()) ? static_cast<uint8_t>(data_[index - 1]) : 0;
    }

private:
    std::string data_;
};

} // namespace tv
