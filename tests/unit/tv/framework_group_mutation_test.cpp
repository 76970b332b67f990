// A group walks its views while the views it calls insert or remove views of
// that same group: a message box shown from Valid, a window closing itself
// from a broadcast, a broadcast that opens windows. Each walk must finish
// without touching freed memory and call each remaining view once.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tv/commands.hpp"
#include "tv/views/group.hpp"
#include "tv/views/view_graveyard.hpp"

namespace tv {
namespace {

// A view whose reactions are set by the test.
class Actor : public TView {
public:
    Actor(std::vector<std::string>& log, std::string name) : TView({0, 0, 1, 1}), log_(log), name_(std::move(name)) {
        EventMask = 0xFFFF;
    }
    bool Valid(uint16_t) override {
        log_.push_back(name_);
        if (onValid) onValid(this);
        return answer;
    }
    void HandleEvent(TEvent& e) override {
        if (e.what == evBroadcast) {
            log_.push_back(name_);
            if (onBroadcast) onBroadcast(this);
        }
    }
    std::function<void(Actor*)> onValid;
    std::function<void(Actor*)> onBroadcast;
    bool answer = true;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class GroupMutationTest : public ::testing::Test {
protected:
    // Six views, as six modified windows on a desktop; the first inserted is
    // at the back.
    GroupMutationTest() : group_({0, 0, 80, 25}) {
        for (int i = 0; i < 6; ++i)
            actors_.push_back(group_.Insert(std::make_unique<Actor>(log_, "w" + std::to_string(i))));
    }
    ~GroupMutationTest() override { TViewGraveyard::Empty(); }

    // Many views at once, so the group's storage has to grow and move.
    void InsertMany(int n) {
        for (int i = 0; i < n; ++i) group_.Insert(std::make_unique<TView>(TRect{0, 0, 1, 1}));
    }
    void Broadcast() {
        TEvent e;
        e.what = evBroadcast;
        e.message.command = cmReceivedFocus;
        group_.HandleEvent(e);
    }

    std::vector<std::string> log_;
    TGroup group_;
    std::vector<Actor*> actors_;
};

TEST_F(GroupMutationTest, ValidSurvivesAModalBoxShownByEachView) {
    // Each view shows a box lent to the group for the time of its question,
    // as the save prompt on exit does.
    for (Actor* a : actors_)
        a->onValid = [&](Actor*) {
            TView box({0, 0, 10, 3});
            group_.ExecView(&box);
            InsertMany(40);
        };
    EXPECT_TRUE(group_.Valid(cmQuit));
    EXPECT_EQ(log_, (std::vector<std::string>{"w5", "w4", "w3", "w2", "w1", "w0"}));
}

TEST_F(GroupMutationTest, ValidSurvivesViewsClosingThemselvesAndOthers) {
    actors_[4]->onValid = [&](Actor* self) {
        self->Destroy();       // buried until the event is over
        actors_[3]->Destroy(); // not asked any more
    };
    actors_[2]->onValid = [&](Actor*) { group_.Remove(actors_[0]); }; // handed back and freed at once
    EXPECT_TRUE(group_.Valid(cmQuit));
    EXPECT_EQ(log_, (std::vector<std::string>{"w5", "w4", "w2", "w1"}));
}

TEST_F(GroupMutationTest, AViewRefusingStopsTheWalkEvenAfterInsertions) {
    actors_[3]->onValid = [&](Actor*) { InsertMany(40); };
    actors_[3]->answer = false;
    EXPECT_FALSE(group_.Valid(cmQuit));
    EXPECT_EQ(log_, (std::vector<std::string>{"w5", "w4", "w3"}));
}

TEST_F(GroupMutationTest, ABroadcastThatOpensAndClosesViewsReachesEachOldViewOnce) {
    actors_[5]->onBroadcast = [&](Actor*) { InsertMany(40); };
    actors_[3]->onBroadcast = [&](Actor* self) { self->Destroy(); };
    actors_[2]->onBroadcast = [&](Actor*) { group_.Remove(actors_[1]); };
    Broadcast();
    EXPECT_EQ(log_, (std::vector<std::string>{"w5", "w4", "w3", "w2", "w0"}));
}

TEST_F(GroupMutationTest, AViewFreedAndReplacedAtTheSameAddressIsNotVisited) {
    // The second view frees the third; a new view may take its memory. The
    // walk must not mistake the newcomer for the view it was going to visit.
    actors_[4]->onBroadcast = [&](Actor*) {
        group_.Remove(actors_[3]);
        auto fresh = std::make_unique<Actor>(log_, "new");
        group_.InsertBefore(std::move(fresh), nullptr);
    };
    Broadcast();
    EXPECT_EQ(log_, (std::vector<std::string>{"w5", "w4", "w2", "w1", "w0"}));
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "new"), 0);
    EXPECT_EQ(std::count(log_.begin(), log_.end(), "w3"), 0);
}

TEST_F(GroupMutationTest, FirstThatSurvivesATestThatInserts) {
    int asked = 0;
    TView* found = group_.FirstThat([&](TView* v) {
        ++asked;
        InsertMany(20);
        return v == actors_[1];
    });
    EXPECT_EQ(found, actors_[1]);
    EXPECT_EQ(asked, 5);
}

} // namespace
} // namespace tv
