// Undo and Redo of tool actions: a copy of the record (track or element) taken before each
// action, bounded by a number of actions and by the memory the copies take, and a mark of the
// state last saved so that undoing back to it clears the document's changed flag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <variant>

#include "element/element_record.h"
#include "track/track_record.h"

namespace railkit::app {

// The record of a document as it stood at one moment.
using RecordSnapshot = std::variant<track::TrackRecord, element::ElementRecord>;

// The memory a record takes: the object itself plus every heap block its lists and texts own
// (capacities, not sizes; a text short enough to live inside its string object adds nothing).
std::size_t RecordBytes(const track::TrackRecord& track);
std::size_t RecordBytes(const element::ElementRecord& element);
std::size_t RecordBytes(const RecordSnapshot& snapshot);

// The bounds of a history: the number of actions that can be undone and the memory all kept
// snapshots (undo and redo together) may take.
struct UndoLimits {
    std::size_t MaxActions = 50;
    std::size_t MaxBytes = std::size_t{256} * 1024 * 1024;
};

// The labels of the Edit menu's entries.
inline constexpr const char* kUndoCaption = "Undo";
inline constexpr const char* kRedoCaption = "Redo";

class UndoHistory {
  public:
    explicit UndoHistory(UndoLimits limits = {});

    // Forgets every action (a document was opened or closed); the current state counts as
    // saved.
    void Clear();

    // Notes that the action named tool ("Mirror") is about to change the document whose record
    // is before. Clears what could be redone. The oldest actions are forgotten when the bounds
    // are passed; a snapshot larger than MaxBytes on its own cannot be kept, and then nothing
    // before this action can be undone.
    void Record(std::string tool, RecordSnapshot before);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // "Undo Mirror" naming the action Undo would take back; "Undo" when there is none.
    std::string UndoLabel() const;
    // "Redo Mirror" naming the action Redo would repeat; "Redo" when there is none.
    std::string RedoLabel() const;

    // Takes back the last action: current is the record as it stands now (kept for Redo); the
    // result is the record to restore. Nothing when there is nothing to undo (current is then
    // dropped, so pass a copy when that matters).
    std::optional<RecordSnapshot> Undo(RecordSnapshot current);
    // Repeats the action last undone, the same way round.
    std::optional<RecordSnapshot> Redo(RecordSnapshot current);

    // The document was saved in its current state.
    void MarkSaved();
    // True when the current state is the one last saved (or opened).
    bool AtSavedState() const { return current_ == saved_; }

    // The number of actions that can be undone and redone.
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }
    // The memory all kept snapshots take (RecordBytes of each).
    std::size_t Bytes() const { return bytes_; }
    const UndoLimits& Limits() const { return limits_; }

  private:
    struct Entry {
        std::string Tool;
        RecordSnapshot Record;
        std::uint64_t State = 0;  // the state the snapshot shows
        std::size_t Bytes = 0;
    };
    // Takes the newest entry of from as the record to show, and keeps current on to in its place.
    std::optional<RecordSnapshot> Step(std::deque<Entry>& from, std::deque<Entry>& to,
                                       RecordSnapshot current);
    void Trim();

    UndoLimits limits_;
    std::deque<Entry> undo_;  // oldest first
    std::deque<Entry> redo_;  // next to redo last
    std::size_t bytes_ = 0;
    // States are numbered as they arise and a number is never used twice, so a saved state that
    // was dropped (a new action after undoing past it) can never be reached again.
    std::uint64_t current_ = 0;
    std::uint64_t saved_ = 0;
    std::uint64_t next_ = 1;
};

}  // namespace railkit::app
