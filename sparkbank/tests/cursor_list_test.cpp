#include "sparkbank/cursor_list.h"

#include <gtest/gtest.h>

#include <vector>

using sparkbank::CursorList;

namespace {

std::vector<int> contents(const CursorList<int>& list) {
    std::vector<int> out;
    list.forEach([&](int v) { out.push_back(v); });
    return out;
}

TEST(CursorList, InsertGoesAfterTheCursorAndBecomesIt) {
    CursorList<int> list;
    list.insert(1); // empty: at the head
    list.insert(3);
    ASSERT_TRUE(list.startBackwardWalk()); // cursor on 3
    ASSERT_TRUE(list.stepBackward());      // cursor on 1
    list.insert(2);
    EXPECT_EQ(list.current(), 2);
    list.insert(4);
    EXPECT_EQ(contents(list), (std::vector<int>{1, 2, 4, 3}));
    EXPECT_EQ(list.count(), 4u);
}

// A list that loses entries anywhere and grows at its end (a snowfall's particles) stays laid out in list
// order while its storage has room: every link leads forward in memory, over the holes.
TEST(CursorList, EntriesAddedAtTheEndKeepTheListInMemoryOrder) {
    CursorList<int> list;
    for (int v = 0; v < 64; ++v) {
        list.insert(v);
    }
    list.compact(); // leaves room past the last entry
    int next = 64;
    for (int round = 0; round < 4; ++round) {
        list.startWalk();
        while (list.stepForward()) {
            if (list.current() % 5 == round) {
                list.remove();
            }
        }
        for (int added = 0; added < 3; ++added) { // the walk left the cursor on the last entry
            list.insert(next++);
        }
    }
    ASSERT_GT(list.slotCount(), list.count()); // there are holes
    std::vector<int> walked;
    list.startWalk();
    for (auto i = list.following(); i != CursorList<int>::kNone; i = list.nextOf(i)) {
        walked.push_back(list.at(i));
        const auto after = list.nextOf(i);
        EXPECT_TRUE(after == CursorList<int>::kNone || after > i) << list.at(i);
    }
    EXPECT_EQ(walked, contents(list));
    EXPECT_EQ(walked.back(), next - 1);
}

TEST(CursorList, RemoveMovesTheCursorBackAndUnsetsItAtTheHead) {
    CursorList<int> list;
    for (int v : {1, 2, 3}) {
        list.insert(v);
    }
    list.remove(); // 3 goes, cursor on 2
    EXPECT_EQ(list.current(), 2);
    list.startBackwardWalk();
    list.stepBackward(); // on 1, the head
    list.remove();
    EXPECT_FALSE(list.hasCursor());
    list.insert(9); // unset cursor: the new entry is the head
    EXPECT_EQ(contents(list), (std::vector<int>{9, 2}));
    list.startWalk();
    list.remove(); // nothing to remove with the cursor unset
    EXPECT_EQ(list.count(), 2u);
}

TEST(CursorList, ForwardWalkSurvivesRemovalAndEndsOnTheLastEntry) {
    CursorList<int> list;
    for (int v : {1, 2, 3, 4, 5}) {
        list.insert(v);
    }
    std::vector<int> visited;
    list.startWalk();
    while (list.stepForward()) {
        const int v = list.current();
        visited.push_back(v);
        if (v == 1 || v == 3 || v == 5) { // the head, a middle entry and the tail
            list.remove();
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(contents(list), (std::vector<int>{2, 4}));
    ASSERT_TRUE(list.hasCursor());
    EXPECT_EQ(list.current(), 4); // where the removed tail's predecessor left it
    list.insert(6);               // so the next insert appends
    EXPECT_EQ(contents(list), (std::vector<int>{2, 4, 6}));
}

TEST(CursorList, BackwardWalkStartsAtTheTailAndEndsOnTheHead) {
    CursorList<int> list;
    EXPECT_FALSE(list.startBackwardWalk());
    EXPECT_FALSE(list.hasCursor());
    for (int v : {1, 2, 3}) {
        list.insert(v);
    }
    std::vector<int> visited;
    ASSERT_TRUE(list.startBackwardWalk());
    do {
        visited.push_back(list.current());
    } while (list.stepBackward());
    EXPECT_EQ(visited, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(list.current(), 1);
}

TEST(CursorList, WalkOfAnEmptyListLeavesTheCursorUnset) {
    CursorList<int> list;
    list.startWalk();
    EXPECT_FALSE(list.stepForward());
    EXPECT_FALSE(list.hasCursor());
    list.insert(1);
    list.startWalk();
    list.stepForward();
    list.remove(); // the only entry: the list is empty and the cursor unset again
    EXPECT_FALSE(list.stepForward());
    EXPECT_FALSE(list.hasCursor());
    EXPECT_EQ(list.count(), 0u);
}

TEST(CursorList, ReusedSlotsKeepTheOrder) {
    CursorList<int> list;
    for (int round = 0; round < 3; ++round) {
        for (int v = 0; v < 10; ++v) {
            list.insert(v);
        }
        list.startWalk();
        while (list.stepForward()) {
            if (list.current() % 2 == 0) {
                list.remove();
            }
        }
    }
    // Each round appends 0..9 after the last entry and then drops the even ones.
    EXPECT_EQ(contents(list), (std::vector<int>{1, 3, 5, 7, 9, 1, 3, 5, 7, 9, 1, 3, 5, 7, 9}));
}

TEST(CursorList, CompactionKeepsOrderCursorAndFreeSlots) {
    struct Case {
        const char* name;
        int cursorSteps; // forward steps from an unset cursor; 0 leaves it unset
    };
    for (const Case& c :
         {Case{"unset", 0}, Case{"on the head", 1}, Case{"inside", 3}, Case{"on the tail", 5}}) {
        CursorList<int> list;
        for (int v = 1; v <= 8; ++v) {
            list.insert(v);
        }
        // Scatter: drop 2, 4 and 6, then insert 10 after 1 and 11 after 10 into reused slots.
        list.startWalk();
        while (list.stepForward()) {
            if (list.current() % 2 == 0 && list.current() < 8) {
                list.remove();
            }
        }
        list.startWalk();
        list.stepForward();
        list.insert(10);
        list.insert(11);
        const std::vector<int> before = contents(list); // 1 10 11 3 5 7 8
        list.startWalk();
        for (int step = 0; step < c.cursorSteps; ++step) {
            list.stepForward();
        }
        const bool hadCursor = list.hasCursor();
        const int atCursor = hadCursor ? list.current() : 0;
        list.compact();
        EXPECT_EQ(contents(list), before) << c.name;
        EXPECT_EQ(list.count(), before.size()) << c.name;
        ASSERT_EQ(list.hasCursor(), hadCursor) << c.name;
        if (hadCursor) {
            EXPECT_EQ(list.current(), atCursor) << c.name;
        }
        // Slots in memory now follow the list, and the list keeps working.
        for (auto i = list.following(); i != CursorList<int>::kNone && !hadCursor; i = list.nextOf(i)) {
            const auto next = list.nextOf(i);
            EXPECT_TRUE(next == CursorList<int>::kNone || next == i + 1) << c.name;
        }
        list.insert(12);
        list.remove();
        ASSERT_TRUE(list.startBackwardWalk());
        EXPECT_EQ(list.current(), 8) << c.name;
    }
}

} // namespace
