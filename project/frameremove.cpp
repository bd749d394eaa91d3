/*
 * Removes a frame record and lowers the order numbers above it, as separate steps that both leave
 * element 0 alone.
 */
#include "project/frameremove.h"

#include "shell/numbers.h"

QString OrderAfterRemoval(const QString &order, double delOrder)
{
    const double n = LeadingNumber(order);
    // Removing number 2 turns "3" into "2" and leaves "1" alone.
    if (n > delOrder)
        return QString::number(n - 1, 'g', 15);
    return order;
}

void RenumberOrdersAfterRemoval(QVector<FrameEntry> &frames, int count, double delOrder)
{
    const int last = qMin(count, int(frames.size()) - 1);
    for (int i = 1; i <= last; ++i)
        frames[i].Order = OrderAfterRemoval(frames[i].Order, delOrder);
}

bool RemoveFrameRecord(QVector<FrameEntry> &frames, int pos)
{
    if (pos < 1 || pos >= frames.size())
        return false;
    frames.remove(pos);
    return true;
}
