// An ordered list with one cursor, the shape of the library's lists. The cursor rules decide which free quad
// a new particle takes and the order in which the host draws particles, so they are kept exactly.
// - Insert: the new entry goes directly after the cursor (at the head when unset) and becomes the cursor.
// - Remove: the cursor entry goes; the cursor moves to the entry before it (unset after the head).
// - Walk forward: the cursor is unset, then each step moves to the head (from unset) or the next entry; a
//   step past the last entry reports the end and leaves the cursor on the last entry, so removing the cursor
//   entry during a walk lets the walk go on with the entry that followed it.
// - Walk back: the cursor is put on the tail, then each step moves to the entry before; a step before the
//   head reports the end and leaves the cursor on the head.
// Entries live in one slot vector linked by index (slots of removed entries are reused, except by entries
// added at the end while the vector has room), so a long list is walked through mostly contiguous memory.
// Pointers to entries stay valid until the next insert. The banks and the free quads live in such lists; the
// particles, whose cursor is always on the tail when one is inserted, in a ParticleStore.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sparkbank {

template <class T>
class CursorList {
  public:
    using Index = std::uint32_t;
    static constexpr Index kNone = UINT32_MAX;

    // Strong guarantee: if storage cannot grow, the list and its cursor are unchanged.
    T& Insert(const T& value) {
        // A new last entry takes a fresh slot past the others while the storage has room for it, so that a
        // list that grows at its end and loses entries anywhere stays laid out in list order (with holes).
        const bool append = freeSlots_.empty() || (Following() == kNone && nodes_.size() < nodes_.capacity());
        Index slot;
        if (append) {
            // Room for every slot to be freed later, so that remove never allocates.
            if (freeSlots_.capacity() < nodes_.size() + 1) {
                freeSlots_.reserve(2 * nodes_.size() + 1);
            }
            nodes_.push_back(Node{value, kNone, kNone});
            slot = static_cast<Index>(nodes_.size() - 1);
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
            nodes_[slot].value = value;
        }
        Node& node = nodes_[slot];
        node.prev = cursor_;
        node.next = cursor_ == kNone ? head_ : nodes_[cursor_].next;
        if (node.prev == kNone) {
            head_ = slot;
        } else {
            nodes_[node.prev].next = slot;
        }
        if (node.next == kNone) {
            tail_ = slot;
        } else {
            nodes_[node.next].prev = slot;
        }
        cursor_ = slot;
        ++count_;
        return node.value;
    }

    // Removes the cursor entry; does nothing when the cursor is unset. Never allocates.
    void Remove() noexcept {
        if (cursor_ == kNone) {
            return;
        }
        Node& node = nodes_[cursor_];
        if (node.prev == kNone) {
            head_ = node.next;
        } else {
            nodes_[node.prev].next = node.next;
        }
        if (node.next == kNone) {
            tail_ = node.prev;
        } else {
            nodes_[node.next].prev = node.prev;
        }
        freeSlots_.push_back(cursor_); // capacity reserved by insert
        cursor_ = node.prev;
        --count_;
    }

    void StartWalk() { cursor_ = kNone; }
    // True when the cursor moved onto an entry; false at the end of the list.
    bool StepForward() {
        const Index next = Following();
        if (next == kNone) {
            return false;
        }
        cursor_ = next;
        return true;
    }

    // True when the cursor is on the tail; false (cursor unset) for an empty list.
    bool StartBackwardWalk() {
        cursor_ = tail_;
        return cursor_ != kNone;
    }
    bool StepBackward() {
        if (cursor_ == kNone || nodes_[cursor_].prev == kNone) {
            return false;
        }
        cursor_ = nodes_[cursor_].prev;
        return true;
    }

    bool HasCursor() const { return cursor_ != kNone; }
    T& Current() { return nodes_[cursor_].value; }
    std::size_t Count() const { return count_; }

    // Read-only visits in list order that leave the cursor where it is.
    template <class F>
    void ForEach(F&& visit) const {
        for (Index i = head_; i != kNone; i = nodes_[i].next) {
            visit(nodes_[i].value);
        }
    }
    template <class F>
    bool Any(F&& pred) const {
        for (Index i = head_; i != kNone; i = nodes_[i].next) {
            if (pred(nodes_[i].value)) {
                return true;
            }
        }
        return false;
    }

  private:
    // The entry the next forward step lands on.
    Index Following() const { return cursor_ == kNone ? head_ : nodes_[cursor_].next; }

    struct Node {
        T value;
        Index prev;
        Index next;
    };
    std::vector<Node> nodes_;
    std::vector<Index> freeSlots_;
    Index head_ = kNone;
    Index tail_ = kNone;
    Index cursor_ = kNone;
    std::size_t count_ = 0;
};

} // namespace sparkbank
