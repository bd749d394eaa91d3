// Sequence list and screen priority of the main window.
#include "editor/frmmain.h"

#include "editor/framestrip.h"
#include "project/frameops.h"
#include "project/model.h"
#include "shell/errors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

QStringList Entries(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The selected entry of a list, -1 when none is selected (a current row
// without a selection, as after a project was read, counts as none).
int SelectedRow(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

void SelectIndex(QComboBox *box, int index)
{
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}

} // namespace

void frmMain::cmdAddAnimation_Click()
{
    ++LastAnimation;
    Animations.resize(LastAnimation + 1);
    Animations[LastAnimation] = Animation();

    const QString name = SequenceName(LastAnimation);
    cmbCurrentAnimation->addItem(name);
    cmbPriority->addItem(name);
    cmbCurrentAnimation->setCurrentRow(LastAnimation);  // runs the switch
    cmbPriority->setCurrentRow(cmbPriority->count() - 1);
    cmdRemoveAnimations->setEnabled(true);
    ProjectDirty = true;
}

void frmMain::cmdRemoveAnimations_Click()
{
    if (LastAnimation == 0)
        return;
    const int k = cmbCurrentAnimation->currentRow();
    if (k < 0 || k > LastAnimation || k >= Animations.size())
        return;

    // The removed sequence's own priority entry goes; later ones move up a number.
    const QStringList priority = PriorityAfterRemoval(Entries(cmbPriority), k);
    {
        const QSignalBlocker block(cmbPriority);
        cmbPriority->clear();
        cmbPriority->addItems(priority);
    }
    cmbPriority->setCurrentRow(0);

    RemoveSequenceRecord(Animations, k);
    LastAnimation = qint16(Animations.size() - 1);

    {
        // The list changes its current row while entries go; the switch runs once, below.
        const QSignalBlocker block(cmbCurrentAnimation);
        delete cmbCurrentAnimation->takeItem(k);
        for (int i = k; i < cmbCurrentAnimation->count(); ++i)
            cmbCurrentAnimation->item(i)->setText(SequenceName(i));
        cmbCurrentAnimation->setCurrentRow(LastAnimation);
    }
    cmbCurrentAnimation_Click();

    if (LastAnimation == 0)
        cmdRemoveAnimations->setEnabled(false);
    ProjectDirty = true;
}

void frmMain::cmbCurrentAnimation_Click()
{
    SetBusyPointer();
    // The strip is rebuilt as a whole: one repaint at the end, not one per member.
    const bool updates = picFrameHolder->updatesEnabled();
    picFrameHolder->setUpdatesEnabled(false);
    if (StripFresh && cmbCurrentAnimation->currentRow() == CurrentAnimation)
        KeepStripPictures();  // shown again: its pictures are in the strip already
    Unload_images();
    SetBusyPointer();
    const auto done = [&] {
        StripReuse.clear();
        picFrameHolder->setUpdatesEnabled(updates);
        ResetPointer();
    };

    const int row = cmbCurrentAnimation->currentRow();
    if (row < 0 || row >= Animations.size()) {
        done();
        return;
    }
    CurrentAnimation = qint16(row);
    FramesShown = 0;
    LastStripIndex = 0;

    // A copy: the fields' change handlers write into the record as they run.
    const Animation rec = Animations[CurrentAnimation];
    txtEffect[2]->setText(rec.Repeat);
    SelectIndex(cmbDirection[0], rec.HDirection);
    txtEffect[3]->setText(QString::number(rec.HSpeed));
    SelectIndex(cmbDirection[1], rec.VDirection);
    txtEffect[4]->setText(QString::number(rec.VSpeed));
    SelectIndex(cmbWrap, rec.Edge);
    txtEffect[5]->setText(rec.TimeOut);
    txtAnimSound->setText(rec.AnimSound);
    HScroll1->setMaximum(0);  // also scrolls the strip back to its start
    CurrentFrame = 1;
    txtFrame->setText(QStringLiteral("<No Frames Currently Specified>"));
    cmbFrameURL->setEditText(QString());
    txtprop[6]->setText(QString::number(rec.StartLeft));
    txtprop[7]->setText(QString::number(rec.StartTop));

    if (rec.FrameList.isEmpty()) {  // never had a frame
        done();
        return;
    }
    // The extent is this sequence's own, worked out again from its frames.
    Animation &seq = CurrentSequence();
    seq.AnimWidth = 0;
    seq.AnimHeight = 0;
    const qint32 n = seq.FrameCount();
    for (qint32 j = 1; j <= n; ++j)
        LoadFrameImage(j);
    ShowFrameFields(CurrentFrame);
    done();
}

void frmMain::cmdPUp_Click()
{
    QStringList entries = Entries(cmbPriority);
    const int selected = SelectedRow(cmbPriority);
    const int moved = MovePriorityEntry(entries, selected, -1);
    if (moved == selected)
        return;
    cmbPriority->item(selected)->setText(entries[selected]);
    cmbPriority->item(moved)->setText(entries[moved]);
    cmbPriority->setCurrentRow(moved);
    ProjectDirty = true;
}

void frmMain::cmdPDown_Click()
{
    QStringList entries = Entries(cmbPriority);
    const int selected = SelectedRow(cmbPriority);
    const int moved = MovePriorityEntry(entries, selected, 1);
    if (moved == selected)
        return;
    cmbPriority->item(selected)->setText(entries[selected]);
    cmbPriority->item(moved)->setText(entries[moved]);
    cmbPriority->setCurrentRow(moved);
    ProjectDirty = true;
}
