#include "app/undo_history.h"

#include <gtest/gtest.h>

#include <string>

namespace railkit::app {
namespace {

track::TrackRecord TrackWithNodes(int nodes) {
    track::TrackRecord track;
    track.NodeCount = nodes;
    track.Nodes.resize(static_cast<std::size_t>(nodes));
    return track;
}

int NodesOf(const RecordSnapshot& snapshot) {
    return std::get<track::TrackRecord>(snapshot).NodeCount;
}

// A track whose terrain heights take about megabytes of memory.
track::TrackRecord TrackOfMegabytes(int megabytes) {
    track::TrackRecord track;
    track.TerrainHeights.resize(static_cast<std::size_t>(megabytes) * 1024 * 1024 / sizeof(float));
    return track;
}

TEST(UndoHistory, DefaultBoundsAreFiftyActionsAnd256Megabytes) {
    const UndoHistory history;
    EXPECT_EQ(history.Limits().MaxActions, 50u);
    EXPECT_EQ(history.Limits().MaxBytes, 256u * 1024 * 1024);
}

TEST(UndoHistory, UndoAndRedoRestoreTheRecordsAndNameTheAction) {
    UndoHistory history;
    history.Clear();
    EXPECT_EQ(history.UndoLabel(), "Undo");
    EXPECT_EQ(history.RedoLabel(), "Redo");
    EXPECT_FALSE(history.Undo(TrackWithNodes(9)).has_value());

    // The document goes 1 -> 2 (Mirror) -> 3 (Move).
    history.Record("Mirror", TrackWithNodes(1));
    history.Record("Move", TrackWithNodes(2));
    EXPECT_EQ(history.UndoLabel(), "Undo Move");
    EXPECT_FALSE(history.CanRedo());

    std::optional<RecordSnapshot> back = history.Undo(TrackWithNodes(3));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(NodesOf(*back), 2);
    EXPECT_EQ(history.UndoLabel(), "Undo Mirror");
    EXPECT_EQ(history.RedoLabel(), "Redo Move");

    back = history.Undo(TrackWithNodes(2));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(NodesOf(*back), 1);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.RedoLabel(), "Redo Mirror");

    std::optional<RecordSnapshot> forward = history.Redo(TrackWithNodes(1));
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(NodesOf(*forward), 2);
    forward = history.Redo(TrackWithNodes(2));
    ASSERT_TRUE(forward.has_value());
    EXPECT_EQ(NodesOf(*forward), 3);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoLabel(), "Undo Move");
}

TEST(UndoHistory, ANewActionDropsWhatCouldBeRedone) {
    UndoHistory history;
    history.Record("Mirror", TrackWithNodes(1));
    history.Record("Move", TrackWithNodes(2));
    ASSERT_TRUE(history.Undo(TrackWithNodes(3)).has_value());
    ASSERT_TRUE(history.CanRedo());
    history.Record("Scale", TrackWithNodes(2));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.RedoLabel(), "Redo");
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.Bytes(), RecordBytes(TrackWithNodes(1)) + RecordBytes(TrackWithNodes(2)));
}

TEST(UndoHistory, UndoingBackToTheSavedStateCountsAsSaved) {
    UndoHistory history;
    history.Clear();
    EXPECT_TRUE(history.AtSavedState());
    history.Record("Mirror", TrackWithNodes(1));
    EXPECT_FALSE(history.AtSavedState());
    history.Record("Move", TrackWithNodes(2));
    history.MarkSaved();  // saved with 3
    EXPECT_TRUE(history.AtSavedState());

    ASSERT_TRUE(history.Undo(TrackWithNodes(3)).has_value());  // 2
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(TrackWithNodes(2)).has_value());  // 1: the opened file, not saved
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Redo(TrackWithNodes(1)).has_value());
    ASSERT_TRUE(history.Redo(TrackWithNodes(2)).has_value());  // 3 again
    EXPECT_TRUE(history.AtSavedState());
}

TEST(UndoHistory, ASavedStateDroppedByANewActionIsNeverReachedAgain) {
    UndoHistory history;
    history.Record("Mirror", TrackWithNodes(1));
    history.MarkSaved();  // saved with 2
    ASSERT_TRUE(history.Undo(TrackWithNodes(2)).has_value());
    history.Record("Scale", TrackWithNodes(1));  // 1 -> 4; the saved 2 is gone
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Undo(TrackWithNodes(4)).has_value());
    EXPECT_FALSE(history.AtSavedState());
    ASSERT_TRUE(history.Redo(TrackWithNodes(1)).has_value());
    EXPECT_FALSE(history.AtSavedState());
}

TEST(UndoHistory, ClearForgetsEverythingAndCountsAsSaved) {
    UndoHistory history;
    history.Record("Mirror", TrackWithNodes(1));
    history.Record("Move", TrackWithNodes(2));
    ASSERT_TRUE(history.Undo(TrackWithNodes(3)).has_value());
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Bytes(), 0u);
    EXPECT_TRUE(history.AtSavedState());
}

TEST(UndoHistory, KeepsTheLastActionsUpToTheCount) {
    UndoHistory history(UndoLimits{5, std::size_t{1} << 30});
    for (int i = 0; i < 8; ++i) history.Record("Move", TrackWithNodes(i));
    EXPECT_EQ(history.UndoCount(), 5u);
    int undone = 0;
    std::optional<RecordSnapshot> last;
    while (history.CanUndo()) {
        last = history.Undo(TrackWithNodes(100));
        ++undone;
    }
    EXPECT_EQ(undone, 5);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(NodesOf(*last), 3);  // the five latest were the records before actions 3 .. 7
}

TEST(UndoHistory, KeepsTheSnapshotsWithinTheMemoryBound) {
    const std::size_t four = RecordBytes(TrackOfMegabytes(4));
    // Room for three snapshots of 4 MB, not four.
    UndoHistory history(UndoLimits{50, 3 * four + four / 2});
    for (int i = 0; i < 6; ++i) history.Record("Scale", TrackOfMegabytes(4));
    EXPECT_EQ(history.UndoCount(), 3u);
    EXPECT_EQ(history.Bytes(), 3 * four);

    // Undoing moves snapshots to the redo side; the total stays within the bound.
    ASSERT_TRUE(history.Undo(TrackOfMegabytes(4)).has_value());
    EXPECT_LE(history.Bytes(), history.Limits().MaxBytes);
    EXPECT_EQ(history.UndoCount() + history.RedoCount(), 3u);

    // A snapshot larger than the bound cannot be kept: nothing before it can be undone.
    history.Record("Scale", TrackOfMegabytes(16));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Bytes(), 0u);
}

TEST(UndoHistory, ElementRecordsAreKeptToo) {
    UndoHistory history;
    element::ElementRecord before;
    before.ElemNodeCount = 2;
    before.ElemNodes.resize(3);
    history.Record("Reverse", before);
    std::optional<RecordSnapshot> back = history.Undo(element::ElementRecord{});
    ASSERT_TRUE(back.has_value());
    ASSERT_TRUE(std::holds_alternative<element::ElementRecord>(*back));
    EXPECT_EQ(std::get<element::ElementRecord>(*back).ElemNodeCount, 2);
    EXPECT_EQ(history.RedoLabel(), "Redo Reverse");
}

TEST(RecordBytes, CountsTheHeapBlocksOfListsAndLongTexts) {
    const track::TrackRecord empty;
    EXPECT_EQ(RecordBytes(empty), sizeof(track::TrackRecord));

    track::TrackRecord heights;
    heights.TerrainHeights.resize(1000000);
    EXPECT_EQ(RecordBytes(heights),
              sizeof(track::TrackRecord) + heights.TerrainHeights.capacity() * sizeof(float));

    // A short name lives inside its string object; a long one owns a block.
    track::TrackRecord objects;
    objects.Objects.resize(2);
    const std::size_t base = RecordBytes(objects);
    EXPECT_EQ(base,
              sizeof(track::TrackRecord) + objects.Objects.capacity() * sizeof(track::SceneObject));
    objects.Objects[0].FileName = "Oak.3ds";
    EXPECT_EQ(RecordBytes(objects), base);
    objects.Objects[1].Text = std::string(1000, 'x');
    EXPECT_GE(RecordBytes(objects), base + 1001);

    track::TrackRecord prefab;
    prefab.PrefabNodes.resize(1);
    prefab.PrefabNodes[0].Supports.resize(100);
    EXPECT_GE(RecordBytes(prefab), sizeof(track::TrackRecord) + sizeof(track::PrefabNode) +
                                       100 * sizeof(track::PrefabSupport));

    element::ElementRecord element;
    element.ElemNodes.resize(10);
    EXPECT_EQ(RecordBytes(element),
              sizeof(element::ElementRecord) +
                  element.ElemNodes.capacity() * sizeof(element::ElementNode));
    EXPECT_EQ(RecordBytes(RecordSnapshot{element}), RecordBytes(element));
}

}  // namespace
}  // namespace railkit::app
