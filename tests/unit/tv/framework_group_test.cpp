/*
 * Tests TGroup with three selectable Probe controls inserted in a known order, and two small
 * scenes built on TProgram. Tab order follows insertion order, while the z-order puts the most
 * recently inserted view first, so the two orders differ. Keys reach only the focused child, and
 * data records are split across the children in insertion order, one byte each. The palette and
 * drawing tests build their own groups: one traces a colour index through the owner's palette, the
 * other paints to a headless screen and reads back characters and attributes, shadow included.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "tv/app/program.hpp"
#include "tv/keys.hpp"
#include "tv/term/headless_screen.hpp"
#include "tv/views/group.hpp"
#include "tv/views/paint_context.hpp"

namespace tv {
namespace {

// A selectable control that records what reaches it and holds one data byte.
class Probe : public TView {
public:
    Probe(const TRect& r, std::vector<std::string>& log, std::string name)
        : TView(r), log_(log), name_(std::move(name)) {
        // Only selectable views can become Current or be reached by SelectNext.
        Options |= ofSelectable;
    }
    void HandleEvent(TEvent& e) override {
        // The base handler runs first, and only key events are logged, so the log names exactly
        // the views that a key reached.
        TView::HandleEvent(e);
        if (e.what == evKeyDown) log_.push_back(name_);
    }
    // One byte per Probe makes the group's record three bytes long, one per child, in insertion
    // order.
    size_t DataSize() override { return 1; }
    void GetData(std::span<std::byte> rec) override { rec[0] = value; }
    void SetData(std::span<const std::byte> rec) override { value = rec[0]; }
    std::byte value{0};

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class GroupTest : public ::testing::Test {
protected:
    GroupTest() : group_({0, 0, 40, 10}) {
        // The group gets the focused and selected state that an active group has;
        // KeysGoToTheFocusedViewOnly then reads sfFocused on its children.
        group_.State |= sfFocused | sfSelected;
        a_ = group_.Insert(std::make_unique<Probe>(TRect{0, 0, 5, 1}, log_, "a"));
        b_ = group_.Insert(std::make_unique<Probe>(TRect{0, 1, 5, 2}, log_, "b"));
        c_ = group_.Insert(std::make_unique<Probe>(TRect{0, 2, 5, 3}, log_, "c"));
    }
    std::vector<std::string> log_;
    TGroup group_;
    Probe* a_;
    Probe* b_;
    Probe* c_;
};

// Tab order is insertion order a, b, c and wraps around; SelectNext(true) steps backwards, so from
// a it goes to c.
TEST_F(GroupTest, TheFirstInsertedControlIsCurrentAndTabOrderIsInsertionOrder) {
    EXPECT_EQ(group_.Current, a_);
    group_.SelectNext(false);
    EXPECT_EQ(group_.Current, b_);
    group_.SelectNext(false);
    EXPECT_EQ(group_.Current, c_);
    group_.SelectNext(false);
    EXPECT_EQ(group_.Current, a_);
    group_.SelectNext(true);
    EXPECT_EQ(group_.Current, c_);
}

TEST_F(GroupTest, KeysGoToTheFocusedViewOnly) {
    b_->Select();
    TEvent e = TEvent::Key('x');
    group_.HandleEvent(e);
    EXPECT_EQ(log_, std::vector<std::string>{"b"});
    EXPECT_TRUE(b_->GetState(sfFocused));
    EXPECT_FALSE(a_->GetState(sfFocused));
}

// With b disabled, SelectNext from a skips b and lands on c; hiding c then moves Current back to
// a.
TEST_F(GroupTest, DisabledAndHiddenViewsAreSkippedByTab) {
    b_->SetState(sfDisabled, true);
    group_.SelectNext(false);
    EXPECT_EQ(group_.Current, c_);
    c_->Hide();
    EXPECT_EQ(group_.Current, a_); // hiding the current view moves the focus
}

TEST_F(GroupTest, DataRecordsFollowInsertionOrder) {
    const std::byte in[3] = {std::byte{1}, std::byte{2}, std::byte{3}};
    group_.SetData(in);
    EXPECT_EQ(a_->value, std::byte{1});
    EXPECT_EQ(c_->value, std::byte{3});
    c_->value = std::byte{9};
    std::byte out[3] = {};
    // Group DataSize is the sum over the children: 1 + 1 + 1 = 3.
    ASSERT_EQ(group_.DataSize(), 3u);
    group_.GetData(out);
    EXPECT_EQ(out[2], std::byte{9});
}

TEST_F(GroupTest, RemoveHandsOwnershipBack) {
    // Remove returns the view as a unique_ptr, clears its Owner and drops it from the group, so
    // IndexOf then answers -1.
    auto owned = group_.Remove(b_);
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(owned->Owner, nullptr);
    EXPECT_EQ(group_.Count(), 2u);
    EXPECT_EQ(group_.IndexOf(b_), -1);
}

// Insertion leaves the order c, b, a from first to last; moving a to the front gives a, c, b, so
// Last becomes b.
TEST_F(GroupTest, MakeFirstChangesTheZOrder) {
    EXPECT_EQ(group_.First(), c_);
    a_->MakeFirst();
    EXPECT_EQ(group_.First(), a_);
    EXPECT_EQ(group_.Last(), b_);
}

TEST(PaletteTest, ColoursMapThroughTheOwnerChain) {
    class Outer : public TGroup {
    public:
        using TGroup::TGroup;
        TPalette GetPalette() const override { return TPalette("\x1E\x2F\x00"); }
    };
    class Inner : public TView {
    public:
        using TView::TView;
        TPalette GetPalette() const override { return TPalette("\x02\x01\x03"); }
    };
    Outer outer({0, 0, 10, 10});
    TView* inner = outer.Insert(std::make_unique<Inner>(TRect{0, 0, 1, 1}));
    // Inner entry 1 holds 2, and Outer entry 2 is 0x2F. For GetColor(0x0201) each byte maps on its
    // own: low byte 1 gives 0x2F, high byte 2 gives 0x1E, so the result is 0x1E2F. Entry 3 leads
    // to Outer's third entry, which is zero, so it yields ErrorAttr.
    EXPECT_EQ(inner->MapColor(1), 0x2F);
    EXPECT_EQ(inner->MapColor(2), 0x1E);
    EXPECT_EQ(inner->GetColor(0x0201), 0x1E2F);
    EXPECT_EQ(inner->MapColor(3), TView::ErrorAttr); // maps to an empty entry
    EXPECT_EQ(inner->MapColor(4), TView::ErrorAttr); // outside the palette
}

TEST(DrawingTest, ViewsPaintBackToFrontClippedWithShadows) {
    THeadlessScreen screen(20, 6);
    class Filler : public TView {
    public:
        Filler(const TRect& r, char c) : TView(r), c_(c) {}
        void Draw() override {
            TDrawBuffer b;
            // One row of Size.x copies of c_ in attribute 0x1F, which WriteLine then repeats on
            // every row of the view.
            b.MoveChar(0, c_, 0x1F, Size.x);
            WriteLine(0, 0, Size.x, Size.y, b);
        }

    private:
        char c_;
    };
    TProgram program(screen, screen);
    program.Insert(std::make_unique<Filler>(TRect{0, 0, 20, 6}, '.'));
    // The front view covers columns 2 to 5 on rows 1 and 2: a 4 by 2 block of '#'.
    TView* front = program.Insert(std::make_unique<Filler>(TRect{2, 1, 6, 3}, '#'));
    front->State |= sfShadow;
    // ShadowSize is static and must be set before Paint reads it; {2, 1} is two columns wide and
    // one row tall.
    TView::ShadowSize = {2, 1};
    program.Paint();
    // Row 3 still reads as dots: the shadow changes only the attribute of the cells it falls on,
    // not their characters.
    EXPECT_EQ(screen.RowText(0), "....................");
    EXPECT_EQ(screen.RowText(1), "..####..............");
    EXPECT_EQ(screen.RowText(3), "....................");
    // Shadow: two columns to the right (from row 2) and one row below.
    EXPECT_EQ(screen.Cell(6, 2).attr, TView::ShadowAttr);
    EXPECT_EQ(screen.Cell(7, 3).attr, TView::ShadowAttr);
    EXPECT_EQ(screen.Cell(4, 3).attr, TView::ShadowAttr);
    EXPECT_EQ(screen.Cell(3, 3).attr, 0x1F); // the shadow starts two columns in
    EXPECT_EQ(screen.Cell(6, 1).attr, 0x1F); // and one row down
}

} // namespace
} // namespace tv
