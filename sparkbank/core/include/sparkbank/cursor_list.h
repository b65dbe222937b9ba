// An ordered list with one cursor, the shape of all three of the library's lists. The cursor rules decide
// which free quad a new particle takes and the order in which the host draws particles, so they are kept
// exactly:
//   insert       - the new entry goes directly after the cursor (at the head when unset) and becomes the
//   cursor; remove       - the cursor entry goes; the cursor moves to the entry before it (unset after the
//   head); walk forward - the cursor is unset, then each step moves to the head (from unset) or the next
//   entry; a step
//                  past the last entry reports the end and leaves the cursor on the last entry, so removing
//                  the cursor entry during a walk lets the walk go on with the entry that followed it;
//   walk back    - the cursor is put on the tail, then each step moves to the entry before; a step before the
//                  head reports the end and leaves the cursor on the head.
// Entries live in one slot vector linked by index (slots of removed entries are reused, except by entries
// added at the end while the vector has room), so a long list is walked through mostly contiguous memory.
// Pointers to entries stay valid until the next insert.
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
    T& insert(const T& value) {
        // A new last entry takes a fresh slot past the others while the storage has room for it, so that a
        // list that grows at its end and loses entries anywhere stays laid out in list order (with holes).
        const bool append = freeSlots_.empty() || (following() == kNone && nodes_.size() < nodes_.capacity());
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
    void remove() noexcept {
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

    void startWalk() { cursor_ = kNone; }
    // True when the cursor moved onto an entry; false at the end of the list.
    bool stepForward() {
        Index next = following();
        if (next == kNone) {
            return false;
        }
        cursor_ = next;
        return true;
    }

    // True when the cursor is on the tail; false (cursor unset) for an empty list.
    bool startBackwardWalk() {
        cursor_ = tail_;
        return cursor_ != kNone;
    }
    bool stepBackward() {
        if (cursor_ == kNone || nodes_[cursor_].prev == kNone) {
            return false;
        }
        cursor_ = nodes_[cursor_].prev;
        return true;
    }

    bool hasCursor() const { return cursor_ != kNone; }
    T& current() { return nodes_[cursor_].value; }
    std::size_t count() const { return count_; }

    // Index-level access for batched walks: the entry the next forward step lands on, and the one after any.
    Index following() const { return cursor_ == kNone ? head_ : nodes_[cursor_].next; }
    Index nextOf(Index index) const { return nodes_[index].next; }
    T& at(Index index) { return nodes_[index].value; }
    Index cursorIndex() const { return cursor_; }
    // Slots in use or free: count() plus the holes left by removals.
    std::size_t slotCount() const { return nodes_.size(); }

    // Lays the entries out in list order, so that walks read memory front to back again after inserts and
    // removals have scattered them, with room for more at the end. Order, cursor and count stay; pointers
    // and indices to entries do not. Strong guarantee: if storage cannot grow, nothing changes.
    void compact() {
        spare_.clear();
        // The two slot vectors take turns; one grows only when the list has outgrown it, and then with room
        // to spare, so that a count that wavers does not make every compaction start on fresh memory.
        if (spare_.capacity() < count_ + count_ / 8) {
            spare_.reserve(count_ + count_ / 4);
        }
        Index newCursor = kNone;
        for (Index i = head_; i != kNone; i = nodes_[i].next) {
            const auto at = static_cast<Index>(spare_.size());
            if (i == cursor_) {
                newCursor = at;
            }
            spare_.push_back(Node{nodes_[i].value, at == 0 ? kNone : at - 1, kNone});
            if (at > 0) {
                spare_[at - 1].next = at;
            }
        }
        nodes_.swap(spare_); // the old storage stays as the next compaction's
        freeSlots_.clear();  // keeps its capacity, which covers every slot
        head_ = count_ == 0 ? kNone : 0;
        tail_ = count_ == 0 ? kNone : static_cast<Index>(count_ - 1);
        cursor_ = newCursor;
    }

    // Read-only visits in list order that leave the cursor where it is.
    template <class F>
    void forEach(F&& visit) const {
        for (Index i = head_; i != kNone; i = nodes_[i].next) {
            visit(nodes_[i].value);
        }
    }
    template <class F>
    bool any(F&& pred) const {
        for (Index i = head_; i != kNone; i = nodes_[i].next) {
            if (pred(nodes_[i].value)) {
                return true;
            }
        }
        return false;
    }

  private:
    struct Node {
        T value;
        Index prev;
        Index next;
    };
    std::vector<Node> nodes_;
    std::vector<Node> spare_;
    std::vector<Index> freeSlots_;
    Index head_ = kNone;
    Index tail_ = kNone;
    Index cursor_ = kNone;
    std::size_t count_ = 0;
};

} // namespace sparkbank
