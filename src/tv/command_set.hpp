#pragma once
// A set of commands; only commands 0..255 can be members (and so be disabled).

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace tv {

class TCommandSet {
public:
    TCommandSet() = default;
    TCommandSet(std::initializer_list<uint16_t> commands) {
        for (auto c : commands) enableCmd(c);
    }

    static TCommandSet all() {
        TCommandSet s;
        s.bits_.set();
        return s;
    }

    bool has(uint16_t cmd) const { return cmd < 256 && bits_.test(cmd); }
    void enableCmd(uint16_t cmd) {
        if (cmd < 256) bits_.set(cmd);
    }
    void disableCmd(uint16_t cmd) {
        if (cmd < 256) bits_.reset(cmd);
    }
    void enableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    void disableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    bool isEmpty() const { return bits_.none(); }

    TCommandSet& operator+=(uint16_t cmd) {
        enableCmd(cmd);
        return *this;
    }
    TCommandSet& operator-=(uint16_t cmd) {
        disableCmd(cmd);
        return *this;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<256> bits_;
};

} // namespace tv
