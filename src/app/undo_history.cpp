#include "app/undo_history.h"

#include <functional>
#include <utility>

namespace railkit::app {
namespace {

// The heap block a string owns: none while its text lives inside the string object itself
// (the short-string buffer), otherwise its capacity and the terminating zero.
std::size_t HeapBytes(const std::string& text) {
    const char* data = text.data();
    const char* self = reinterpret_cast<const char*>(&text);
    const bool inside = !std::less<const char*>{}(data, self) &&
                        std::less<const char*>{}(data, self + sizeof(text));
    return inside ? 0 : text.capacity() + 1;
}

template <typename T>
std::size_t HeapBytes(const std::vector<T>& list) {
    return list.capacity() * sizeof(T);
}

}  // namespace

std::size_t RecordBytes(const track::TrackRecord& track) {
    std::size_t bytes = sizeof(track);
    bytes += HeapBytes(track.Trains);
    for (const track::TrainRec& train : track.Trains) bytes += HeapBytes(train.Text);
    bytes += HeapBytes(track.AuthorComment);
    bytes += HeapBytes(track.Nodes);
    bytes += HeapBytes(track.Segments);
    bytes += HeapBytes(track.FundNodes);
    bytes += HeapBytes(track.PrefabNodes);
    for (const track::PrefabNode& node : track.PrefabNodes) bytes += HeapBytes(node.Supports);
    bytes += HeapBytes(track.FreeNodes);
    bytes += HeapBytes(track.Beams);
    bytes += HeapBytes(track.Catwalks);
    bytes += HeapBytes(track.Trees);
    bytes += HeapBytes(track.Objects);
    for (const track::SceneObject& object : track.Objects) {
        bytes += HeapBytes(object.FileName) + HeapBytes(object.Text);
    }
    bytes += HeapBytes(track.TerrainText1) + HeapBytes(track.TerrainText2) +
             HeapBytes(track.TerrainText3);
    bytes += HeapBytes(track.TerrainHeights);
    bytes += HeapBytes(track.PreferredEnv) + HeapBytes(track.EnvText2);
    return bytes;
}

std::size_t RecordBytes(const element::ElementRecord& element) {
    return sizeof(element) + HeapBytes(element.ElemNodes) + HeapBytes(element.TrailingBytes);
}

std::size_t RecordBytes(const RecordSnapshot& snapshot) {
    return std::visit([](const auto& record) { return RecordBytes(record); }, snapshot);
}

UndoHistory::UndoHistory(UndoLimits limits) : limits_(limits) {}

void UndoHistory::Clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
    current_ = next_++;
    saved_ = current_;
}

void UndoHistory::Record(std::string tool, RecordSnapshot before) {
    for (const Entry& entry : redo_) bytes_ -= entry.Bytes;
    redo_.clear();
    const std::size_t size = RecordBytes(before);
    undo_.push_back(Entry{std::move(tool), std::move(before), current_, size});
    bytes_ += size;
    current_ = next_++;
    Trim();
}

std::string UndoHistory::UndoLabel() const {
    return undo_.empty() ? kUndoCaption : std::string(kUndoCaption) + " " + undo_.back().Tool;
}

std::string UndoHistory::RedoLabel() const {
    return redo_.empty() ? kRedoCaption : std::string(kRedoCaption) + " " + redo_.back().Tool;
}

std::optional<RecordSnapshot> UndoHistory::Undo(RecordSnapshot current) {
    return Step(undo_, redo_, std::move(current));
}

std::optional<RecordSnapshot> UndoHistory::Redo(RecordSnapshot current) {
    return Step(redo_, undo_, std::move(current));
}

std::optional<RecordSnapshot> UndoHistory::Step(std::deque<Entry>& from, std::deque<Entry>& to,
                                                RecordSnapshot current) {
    if (from.empty()) return std::nullopt;
    Entry entry = std::move(from.back());
    from.pop_back();
    bytes_ -= entry.Bytes;
    const std::size_t size = RecordBytes(current);
    to.push_back(Entry{entry.Tool, std::move(current), current_, size});
    bytes_ += size;
    current_ = entry.State;
    Trim();
    return std::move(entry.Record);
}

void UndoHistory::MarkSaved() { saved_ = current_; }

void UndoHistory::Trim() {
    // The oldest actions go first; the steps furthest from being redone go only when the undo
    // side alone cannot bring the memory within bounds.
    while (!undo_.empty() && (undo_.size() > limits_.MaxActions || bytes_ > limits_.MaxBytes)) {
        bytes_ -= undo_.front().Bytes;
        undo_.pop_front();
    }
    while (!redo_.empty() && bytes_ > limits_.MaxBytes) {
        bytes_ -= redo_.front().Bytes;
        redo_.pop_front();
    }
}

}  // namespace railkit::app
