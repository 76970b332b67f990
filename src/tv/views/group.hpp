#pragma once
// A view made of views. A group owns its subviews (except a modal view that
// its caller lends for the time of ExecView) and routes events among them.

#include <functional>
#include <memory>
#include <vector>

#include "tv/views/view.hpp"

namespace tv {

enum class SelectMode { NormalSelect, EnterSelect, LeaveSelect };
enum class Phase { phFocused, phPreProcess, phPostProcess };

class TGroup : public TView {
public:
    explicit TGroup(const TRect& bounds);
    ~TGroup() override;

    // Inserts on top of the other subviews; answers the view.
    TView* Insert(std::unique_ptr<TView> p);
    // Inserts just in front of target (at the back when target is null).
    TView* InsertBefore(std::unique_ptr<TView> p, TView* target);
    template <class T> T* Insert(std::unique_ptr<T> p) {
        return static_cast<T*>(Insert(std::unique_ptr<TView>(std::move(p))));
    }
    // Takes a view out of the group and hands it back to the caller.
    std::unique_ptr<TView> Remove(TView* p);

    // Subviews, the front one first.
    TView* First() const { return subviews_.empty() ? nullptr : subviews_.front().view; }
    TView* Last() const { return subviews_.empty() ? nullptr : subviews_.back().view; }
    size_t Count() const { return subviews_.size(); }
    TView* At(size_t index) const { return subviews_[index].view; }
    int IndexOf(const TView* p) const;
    void ForEach(const std::function<void(TView*)>& action);
    TView* FirstThat(const std::function<bool(TView*)>& test) const;

    // Focus and selection.
    TView* Current = nullptr;
    void SetCurrent(TView* p, SelectMode mode);
    // Moves the focus to the next selectable view: forwards runs from the
    // front view to the back one, backwards in insertion order.
    void SelectNext(bool forwards);
    bool FocusNext(bool forwards);
    void ResetCurrent();

    // Modal execution of a view (owned by the caller, or already a subview).
    uint16_t ExecView(TView* p);
    uint16_t Execute() override;
    void EndModal(uint16_t command) override;
    bool Valid(uint16_t command) override;
    uint16_t GetHelpCtx() override;

    void HandleEvent(TEvent& event) override;
    void Draw() override;
    void Redraw() { DrawView(); }
    void ChangeBounds(const TRect& bounds) override;
    void SetState(uint16_t aState, bool enable) override;
    void Awaken() override;

    size_t DataSize() override;
    void GetData(std::span<std::byte> rec) override;
    void SetData(std::span<const std::byte> rec) override;

    // Lock/Unlock are kept for callers that batch changes; painting is
    // deferred anyway, so they only count.
    void Lock() { ++lockFlag_; }
    void Unlock() {
        if (lockFlag_ > 0) --lockFlag_;
    }

    // Paints the subviews from back to front into the grid, each clipped to
    // its bounds and to clip.
    void DrawSubViews(const TRect& clip);

    Phase phase = Phase::phFocused;
    uint16_t EndState = 0;

    // The view being executed modally by the program, if any.
    static TView* TheTopView;

protected:
    bool cycling_ = false;

private:
    friend class TView;
    struct Slot {
        TView* view;
        std::unique_ptr<TView> owned; // empty for a view lent by ExecView's caller
        uint64_t serial;              // tells a view from a later one at the same address
    };
    // The subviews as they stand, front first. Callbacks run while a group
    // walks its views may insert or remove views of that very group (a
    // message box, a window closing itself, a broadcast that opens a window),
    // so every walk that calls out goes over this copy and skips the views
    // that have left the group meanwhile.
    struct Member {
        TView* view;
        uint64_t serial;
    };
    std::vector<Member> Members() const;
    bool Holds(const Member& m) const;
    // Moves p just in front of target (to the back when target is null).
    void MoveBefore(TView* p, TView* target);
    TView* FirstMatch(uint16_t aState, uint16_t aOptions) const;
    void DoHandleEvent(TView* p, TEvent& event);
    void FocusView(TView* p, bool enable);
    TView* FindNext(bool forwards) const;
    void InsertAt(size_t index, TView* p, std::unique_ptr<TView> owned);

    std::vector<Slot> subviews_;
    int lockFlag_ = 0;
};

} // namespace tv
