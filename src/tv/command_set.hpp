/*
 * Holds the enabled commands as a 256-bit set, one bit per code from 0 to 255. Any code of 256 or
 * above is ignored by EnableCmd and DisableCmd and is never reported by Has. The set-taking
 * overloads add or remove every member of another set at once.
 */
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
        for (auto c : commands) EnableCmd(c);
    }

    static TCommandSet All() {
        TCommandSet s;
        // Sets all 256 bits; codes of 256 and above still report false.
        s.bits_.set();
        return s;
    }

    bool Has(uint16_t cmd) const { return cmd < 256 && bits_.test(cmd); }
    void EnableCmd(uint16_t cmd) {
        if (cmd < 256) bits_.set(cmd);
    }
    void DisableCmd(uint16_t cmd) {
        if (cmd < 256) bits_.reset(cmd);
    }
    void EnableCmd(const TCommandSet& s) { bits_ |= s.bits_; }
    // Removes each command that s holds and leaves the rest.
    void DisableCmd(const TCommandSet& s) { bits_ &= ~s.bits_; }
    bool IsEmpty() const { return bits_.none(); }

    TCommandSet& operator+=(uint16_t cmd) {
        EnableCmd(cmd);
        return *this;
    }
    TCommandSet& operator-=(uint16_t cmd) {
        DisableCmd(cmd);
        return *this;
    }
    friend bool operator==(const TCommandSet&, const TCommandSet&) = default;

private:
    std::bitset<256> bits_;
};

} // namespace tv
