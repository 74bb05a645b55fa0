#include "StepRecorder.h"

namespace irrgarten {

void StepRecorder::start(const Grid& grid, Work work, const std::string& label)
{
    if (mDepth++ > 0) {
        if (!label.empty())
            mHistory.nameOpenStep(label);
        return;
    }
    mOuter = work;
    // Only the moves of a sweep add to an open step, all of one kind; anything else ends it first.
    const bool move = work == Work::PointerMove || work == Work::KeyMove;
    if (!move || work != mSweep)
        mHistory.commit(grid);
    mSweep = move ? work : Work::None;
    if (work != Work::None)
        mHistory.begin(grid, label);
}

bool StepRecorder::finish(const Grid& grid)
{
    if (--mDepth > 0)
        return false;
    if (mOuter == Work::Step)
        mHistory.commit(grid);
    return true;
}

void StepRecorder::endSweep(const Grid& grid)
{
    // Work running (a dialog open inside it, say) keeps its step open until it finishes.
    if (busy())
        return;
    mHistory.commit(grid);
    mSweep = Work::None;
}

StepRecorder::Menu StepRecorder::menu(const Grid& grid) const
{
    const bool sweeping = mHistory.openStepChanged(grid);
    Menu menu;
    menu.canUndo = sweeping || mHistory.canUndo();
    menu.canRedo = !sweeping && mHistory.canRedo();
    menu.undoLabel = sweeping ? mHistory.openLabel() : mHistory.undoLabel();
    menu.redoLabel = menu.canRedo ? mHistory.redoLabel() : std::string();
    menu.sweepChanged = sweeping;
    return menu;
}

} // namespace irrgarten
