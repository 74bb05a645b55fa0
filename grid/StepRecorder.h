#pragma once

#include "Grid.h"
#include "History.h"

#include <string>

namespace irrgarten {

/// The rule of what one undo step is, around the board's History. Each piece of work that the
/// user starts (a click, a button, a menu command) is one step, however much work runs inside
/// it; a sweep, the moves of the pointer or of the keyboard cursor painting one after another,
/// is one step until anything else is done, a move of the other kind included.
class StepRecorder {
public:
    /// What a piece of work is to the history.
    enum class Work {
        Step,        ///< a step of its own
        PointerMove, ///< a move of the pointer, which adds to a sweep of pointer moves
        KeyMove,     ///< a painting arrow key, which adds to a sweep of key moves
        None,        ///< no step (undo, redo, what only ends a sweep)
    };

    /// Starts work on the board, named `label` (UTF-8). Outermost work ends a sweep of another
    /// kind first and opens its step; work inside other work only renames the open step, when
    /// it has a label.
    void start(const Grid& grid, Work work, const std::string& label = {});
    /// Finishes the work started last; the outermost work's step, if it is one of its own, is
    /// closed, also when the work failed halfway, so that what it changed can be taken back.
    /// Returns whether that was the outermost work.
    bool finish(const Grid& grid);
    /// Closes a sweep going on, as the pointer leaving the board or any other key does; nothing
    /// while work is running.
    void endSweep(const Grid& grid);
    /// Whether work is running.
    bool busy() const { return mDepth > 0; }

    /// What the undo and redo commands show: a sweep going on is undone as a whole, and redoing
    /// would first end it, dropping what could be redone.
    struct Menu {
        bool canUndo = false;
        bool canRedo = false;
        std::string undoLabel; ///< the step undo takes back, empty when it has no name
        std::string redoLabel; ///< the step redo brings back; empty when there is none
        bool sweepChanged = false; ///< a sweep going on has changed the board
    };
    Menu menu(const Grid& grid) const;

    History& history() { return mHistory; }
    const History& history() const { return mHistory; }

private:
    History mHistory;
    int mDepth = 0;           ///< work running, counting work run from inside other work
    Work mOuter = Work::None; ///< the outermost work running
    Work mSweep = Work::None; ///< the kind of move whose sweep is open, if one is
};

} // namespace irrgarten
