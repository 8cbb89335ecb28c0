// What went wrong when a document file could not be read.
#pragma once

#include <cstdint>
#include <string>

#include "common/file_io.h"

namespace railkit::format {

// The detail behind a reader's false result.
struct LoadError {
    std::string Message;       // what failed
    std::int64_t Offset = -1;  // byte at which the failing read started, -1 when none
    std::string Chunk;         // tag of the chunk being read, empty when none

    // One line for the user, e.g. "truncated at byte 123 in chunk \"BEZR\": needs 4 byte(s)...".
    std::string Describe() const {
        std::string text = Message;
        if (Offset >= 0) text += " (at byte " + std::to_string(Offset);
        if (Offset >= 0 && !Chunk.empty()) text += ", in chunk \"" + Chunk + "\"";
        if (Offset >= 0) text += ")";
        return text;
    }
};

// The outcome of a save: the name actually written (after the extension rule) and the status.
struct SaveResult {
    common::Status Status;
    std::string Path;
    explicit operator bool() const { return Status.Ok; }
};

}  // namespace railkit::format
