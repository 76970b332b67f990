#pragma once
// A print job's progress window on the desktop for the life of this object:
// made and shown at once (the whole window painted once, before the first
// byte), disposed of when the object goes, so the window leaves the desktop
// however the job ends.

#include <cstdint>
#include <memory>
#include <string>

#include "print/print_progress_window.hpp"

namespace kestrel {

class PrintProgressOnDesktop {
public:
    PrintProgressOnDesktop(std::string title, int32_t total);
    ~PrintProgressOnDesktop();
    PrintProgressOnDesktop(const PrintProgressOnDesktop&) = delete;
    PrintProgressOnDesktop& operator=(const PrintProgressOnDesktop&) = delete;

    TPrintProgressWindow& operator*() { return *window_; }
    TPrintProgressWindow* operator->() { return window_; }

private:
    TPrintProgressWindow* window_ = nullptr;
    // Without a desktop the window is kept here, unseen.
    std::unique_ptr<TPrintProgressWindow> unshown_;
};

} // namespace kestrel
