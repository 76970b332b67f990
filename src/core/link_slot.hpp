#pragma once
// How a lower layer reaches the application without knowing it: the layer
// names a small interface, the application implements it and installs
// itself in the interface's slot for as long as it lives. Without an
// installed implementation (tools, tests of one layer) the slot is empty and
// the caller does without.

#include <utility>

namespace kestrel {

template <class Link> class LinkSlot {
public:
    static Link* Current() { return current_; }

    // Installs a link for the scope's lifetime and puts back the one before.
    class Scope {
    public:
        explicit Scope(Link& link) : previous_(std::exchange(current_, &link)) {}
        ~Scope() { current_ = previous_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Link* previous_;
    };

private:
    static inline Link* current_ = nullptr;
};

} // namespace kestrel
