// The program's one error shape: an operation's outcome, and for a failure why (and, for a file
// being read, where).
#pragma once

#include <cstdint>
#include <string>

namespace railkit::common {

// Ok, or why not. A reader's failure also tells the byte at which the failing read started and
// the tag of the chunk being read; other failures leave those unknown.
struct Status {
    bool Ok = true;
    std::string Message;       // a sentence for the user when Ok is false
    std::int64_t Offset = -1;  // byte at which the failing read started, -1 when unknown
    std::string Chunk;         // tag of the chunk being read, empty when unknown

    static Status Success() { return {}; }
    static Status Failure(std::string message, std::int64_t offset = -1, std::string chunk = {}) {
        return {false, std::move(message), offset, std::move(chunk)};
    }
    explicit operator bool() const { return Ok; }

    // One line for the user: the message, then where it happened when known, e.g.
    // "needs 4 byte(s) but only 2 remain (at byte 123, in chunk "BEZR")".
    std::string Describe() const {
        std::string text = Message;
        if (Offset >= 0) text += " (at byte " + std::to_string(Offset);
        if (Offset >= 0 && !Chunk.empty()) text += ", in chunk \"" + Chunk + "\"";
        if (Offset >= 0) text += ")";
        return text;
    }
};

}  // namespace railkit::common
