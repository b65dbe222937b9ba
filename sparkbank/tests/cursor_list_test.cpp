#include "sparkbank/core/cursor_list.h"

#include <gtest/gtest.h>

#include <vector>

using sparkbank::CursorList;

namespace {

std::vector<int> Contents(const CursorList<int>& list) {
    std::vector<int> out;
    list.ForEach([&](int v) { out.push_back(v); });
    return out;
}

TEST(CursorList, InsertGoesAfterTheCursorAndBecomesIt) {
    CursorList<int> list;
    list.Insert(1); // empty: at the head
    list.Insert(3);
    ASSERT_TRUE(list.StartBackwardWalk()); // cursor on 3
    ASSERT_TRUE(list.StepBackward());      // cursor on 1
    list.Insert(2);
    EXPECT_EQ(list.Current(), 2);
    list.Insert(4);
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(list.Count(), 4u);
}

TEST(CursorList, RemoveMovesTheCursorBackAndUnsetsItAtTheHead) {
    CursorList<int> list;
    for (int v : {1, 2, 3}) {
        list.Insert(v);
    }
    list.Remove(); // 3 goes, cursor on 2
    EXPECT_EQ(list.Current(), 2);
    list.StartBackwardWalk();
    list.StepBackward(); // on 1, the head
    list.Remove();
    EXPECT_FALSE(list.HasCursor());
    list.Insert(9); // unset cursor: the new entry is the head
    EXPECT_EQ(Contents(list), (std::vector<int>{9, 2}));
    list.StartWalk();
    list.Remove(); // nothing to remove with the cursor unset
    EXPECT_EQ(list.Count(), 2u);
}

TEST(CursorList, ForwardWalkSurvivesRemovalAndEndsOnTheLastEntry) {
    CursorList<int> list;
    for (int v : {1, 2, 3, 4, 5}) {
        list.Insert(v);
    }
    std::vector<int> visited;
    list.StartWalk();
    while (list.StepForward()) {
        const int v = list.Current();
        visited.push_back(v);
        if (v == 1 || v == 3 || v == 5) { // the head, a middle entry and the tail
            list.Remove();
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Contents(list), (std::vector<int>{2, 4}));
    ASSERT_TRUE(list.HasCursor());
    EXPECT_EQ(list.Current(), 4); // where the removed tail's predecessor left it
    list.Insert(6);               // so the next insert appends
    EXPECT_EQ(Contents(list), (std::vector<int>{2, 4, 6}));
}

TEST(CursorList, BackwardWalkStartsAtTheTailAndEndsOnTheHead) {
    CursorList<int> list;
    EXPECT_FALSE(list.StartBackwardWalk());
    EXPECT_FALSE(list.HasCursor());
    for (int v : {1, 2, 3}) {
        list.Insert(v);
    }
    std::vector<int> visited;
    ASSERT_TRUE(list.StartBackwardWalk());
    do {
        visited.push_back(list.Current());
    } while (list.StepBackward());
    EXPECT_EQ(visited, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.Current(), 1);
}

TEST(CursorList, WalkOfAnEmptyListLeavesTheCursorUnset) {
    CursorList<int> list;
    list.StartWalk();
    EXPECT_FALSE(list.StepForward());
    EXPECT_FALSE(list.HasCursor());
    list.Insert(1);
    list.StartWalk();
    list.StepForward();
    list.Remove(); // the only entry: the list is empty and the cursor unset again
    EXPECT_FALSE(list.StepForward());
    EXPECT_FALSE(list.HasCursor());
    EXPECT_EQ(list.Count(), 0u);
}

TEST(CursorList, ReusedSlotsKeepTheOrder) {
    CursorList<int> list;
    for (int round = 0; round < 3; ++round) {
        for (int v = 0; v < 10; ++v) {
            list.Insert(v);
        }
        list.StartWalk();
        while (list.StepForward()) {
            if (list.Current() % 2 == 0) {
                list.Remove();
            }
        }
    }
    // Each round appends 0..9 after the last entry and then drops the even ones.
    EXPECT_EQ(Contents(list), (std::vector<int>{1, 3, 5, 7, 9, 1, 3, 5, 7, 9, 1, 3, 5, 7, 9}));
}

} // namespace
