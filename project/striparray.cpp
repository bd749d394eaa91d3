/*
 * Keeps two tables that mirror each other, member to position and position to member, so a move
 * has to update both.
 */
#include "project/striparray.h"

#include <QtGlobal>

void StripArray::clear()
{
    pos_.clear();
    at_.clear();
}

// Leaves k's former slot in at_ untouched, so the caller must clear or refill it; pos_ must
// already reach k.
void StripArray::place(int k, int position)
{
    if (position >= at_.size())
        at_.resize(position + 1, 0);
    at_[position] = k;
    pos_[k] = position;
}

void StripArray::load(int k, int position)
{
    if (k < 1 || position < 1)
        return;
    if (k >= pos_.size())
        pos_.resize(k + 1, 0);
    unload(k);
    if (const int other = at(position))
        pos_[other] = 0;  // a stale member at that place
    place(k, position);
}

void StripArray::unload(int k)
{
    const int p = positionOf(k);
    if (!p)
        return;
    if (at_[p] == k)
        at_[p] = 0;
    pos_[k] = 0;
}

bool StripArray::rotate(int a, int b)
{
    if (a < 1 || b < 1)
        return false;
    const int lo = qMin(a, b), hi = qMax(a, b);
    for (int p = lo; p <= hi; ++p)
        if (!at(p))
            return false;
    // Kept aside because the first shift overwrites this slot: members 5, 6, 7 at 1 to 3 become 6,
    // 7, 5 after rotate(1, 3).
    const int moved = at_[a];
    if (a < b) {
        for (int p = a; p < b; ++p)
            place(at_[p + 1], p);
    } else {
        for (int p = a; p > b; --p)
            place(at_[p - 1], p);
    }
    place(moved, b);
    return true;
}

void StripArray::closeGap(int removed, int count)
{
    // Goes upwards so that each slot is vacated before the next member moves in; unload the member
    // at removed first.
    for (int p = removed + 1; p <= count; ++p) {
        const int k = at(p);
        if (!k)
            continue;
        at_[p] = 0;
        place(k, p - 1);
    }
}
