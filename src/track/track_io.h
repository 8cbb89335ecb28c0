// Reading and writing .nltrack files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"
#include "track/track_record.h"

namespace railkit::track {

// Loads a .nltrack file into track. Returns false, with the reason (and for a damaged file the
// byte and chunk where reading failed) in error when given, if path
// is empty, names no file, does not end in ".nltrack" (any case) - in these three cases track is
// untouched - or if the file cannot be read or decoded, in which case track is reset and then
// filled as far as reading got.
bool ReadTrackFile(const std::string& path, TrackRecord& track, common::Status* error = nullptr);

// Decodes the bytes of a whole .nltrack file into track, which is reset first. Chunks are taken
// in any order and tag case; unknown chunks are skipped by their Length. Every count and length
// is checked against the bytes that remain before anything is allocated.
bool DecodeTrack(std::span<const std::uint8_t> bytes, TrackRecord& track,
                 common::Status* error = nullptr);

// Sets every <Chunk>Length of track from its content, as the writer lays it out.
void ComputeTrackLengths(TrackRecord& track);

// Sets the fixed ChildCounts and fresh Lengths, then encodes track as a complete file.
std::vector<std::uint8_t> EncodeTrack(TrackRecord& track);

// The name a track is saved under: path, with ".nltrack" appended unless it already ends so.
std::string TrackSavePath(const std::string& path);

// Encodes track and replaces the file TrackSavePath(path) atomically. Only the frame values of
// track change. On failure the existing file is untouched and the result says why.
common::Status WriteTrackFile(const std::string& path, TrackRecord& track);

}  // namespace railkit::track
