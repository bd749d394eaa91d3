#pragma once
// Taking one frame out of a sequence, on plain values: the records close the
// gap and the loading-order numbers above the removed one move down, so the
// numbers stay 1..n without a hole.
#include "project/model.h"

#include <QString>

// The loading-order text after the frame numbered delOrder is removed: a
// number (read by the leading-number rule) above delOrder goes down by one,
// written in decimal; any other text stays as it is.
QString OrderAfterRemoval(const QString &order, double delOrder);

// Applies OrderAfterRemoval to the Order of frames 1..count (count is limited
// to the frames the list has).
void RenumberOrdersAfterRemoval(QVector<FrameEntry> &frames, int count, double delOrder);

// Removes frame pos (1-based): later frames move down one place and the list
// keeps element 0, so removing the only frame leaves element 0 alone. False,
// and nothing changed, when pos is no frame of the list.
bool RemoveFrameRecord(QVector<FrameEntry> &frames, int pos);
