#pragma once
// The records behind one control array of the frame strip (thumbnails or
// number labels): which member index is loaded and at which strip position
// it stands. Positions are unique among loaded members, so a member is found
// by its position in constant time; removals leave unloaded holes.
#include <QVector>

class StripArray {
public:
    void clear();
    // Loads member k (k >= 1) at a position.
    void load(int k, int position);
    // Unloads member k; its position is free afterwards unless another member took it.
    void unload(int k);
    bool isLoaded(int k) const { return positionOf(k) != 0; }
    // The member's position; 0 when it is not loaded.
    int positionOf(int k) const { return k >= 1 && k < pos_.size() ? pos_[k] : 0; }
    // The member at a position; 0 when none.
    int at(int position) const { return position >= 1 && position < at_.size() ? at_[position] : 0; }
    // The member at position a goes to b, those in between move one place
    // towards a. False (nothing changed) unless every position from a to b
    // holds a member.
    bool rotate(int a, int b);
    // The members after position removed, up to count, move one place down.
    void closeGap(int removed, int count);
    // Highest member index ever loaded since the last clear.
    int lastIndex() const { return pos_.isEmpty() ? 0 : int(pos_.size()) - 1; }

private:
    void place(int k, int position);
    QVector<int> pos_;  // by member index: position, 0 when not loaded
    QVector<int> at_;   // by position: member index, 0 when none
};
