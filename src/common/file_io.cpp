#include "common/file_io.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <new>
#include <random>

#include "common/file_io_platform.h"

namespace railkit::common {
namespace file_io_detail {

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

namespace {

bool SameTag(const std::uint8_t* bytes, std::string_view tag) {
    for (std::size_t i = 0; i < tag.size(); ++i) {
        auto upper = [](unsigned char c) {
            return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        };
        if (upper(bytes[i]) != upper(static_cast<unsigned char>(tag[i]))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Temporary files in flight.
//
// This is the one piece of process-wide state in the core, and it is there on purpose: when the
// user interrupts the program (Ctrl+C, SIGTERM, closing the console) during a save, the process
// ends inside that save, and nothing but a signal handler (a console control handler on Windows)
// can still remove the temporary file. The handler may only make async-signal-safe calls, so the
// registry is a fixed table of fixed buffers that saves claim and release with atomic state
// changes: no locks, no allocation. The handlers are installed on the first save and then
// forward to whatever handled the signal before (the default action ends the process).
// ---------------------------------------------------------------------------------------------
constexpr std::size_t kSlotCount = 16;
constexpr std::size_t kSlotChars = 4096;

enum SlotState : int { kFree, kFilling, kLive, kRemoving };

struct TemporarySlot {
    std::atomic<int> State{kFree};
    NativeChar Path[kSlotChars];
};
static_assert(std::atomic<int>::is_always_lock_free);

TemporarySlot gTemporaries[kSlotCount];

}  // namespace

std::string TemporaryName() {
    std::random_device random;
    const std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) ^ random();
    char name[32];
    std::snprintf(name, sizeof name, ".rk%016llx", static_cast<unsigned long long>(bits));
    return name;
}

std::string TagRefusal(const std::string& path, std::size_t total, std::string_view tag,
                       const std::uint8_t* head) {
    if (tag.empty() || tag.size() > kLongestTag || total < tag.size() || SameTag(head, tag)) {
        return {};
    }
    return Quoted(path) + " does not start with the tag \"" + std::string(tag) + "\".";
}

bool ReadTaggedBody(const std::string& path, std::size_t total, std::string_view tag,
                    const std::function<bool(std::uint8_t*, std::size_t)>& readAll,
                    const Allocator& allocate,
                    const std::function<bool(const std::string&)>& fail) {
    std::uint8_t head[kLongestTag];
    std::size_t have = 0;
    if (!tag.empty() && tag.size() <= sizeof head && total >= tag.size()) {
        if (!readAll(head, tag.size())) return fail("Cannot read " + Quoted(path) + ".");
        const std::string refusal = TagRefusal(path, total, tag, head);
        if (!refusal.empty()) return fail(refusal);
        have = tag.size();
    }
    std::uint8_t* target = nullptr;
    try {
        target = allocate(total);
    } catch (const std::bad_alloc&) {
        return fail(Quoted(path) + " is too large to read (" + std::to_string(total) + " bytes).");
    }
    std::copy(head, head + have, target);
    if (!readAll(target + have, total - have)) return fail("Cannot read " + Quoted(path) + ".");
    return true;
}

void RemoveTemporariesInFlight() {
    for (TemporarySlot& slot : gTemporaries) {
        int live = kLive;
        if (!slot.State.compare_exchange_strong(live, kRemoving)) continue;
        RemoveNativeFile(slot.Path);
        slot.State.store(kLive);
    }
}

TemporaryInFlight::TemporaryInFlight(const std::basic_string<NativeChar>& path) {
    InstallInterruptHandlers();
    if (path.size() >= kSlotChars) return;
    for (std::size_t i = 0; i < kSlotCount; ++i) {
        int free = kFree;
        if (!gTemporaries[i].State.compare_exchange_strong(free, kFilling)) continue;
        std::copy(path.begin(), path.end(), gTemporaries[i].Path);
        gTemporaries[i].Path[path.size()] = 0;
        gTemporaries[i].State.store(kLive);
        slot_ = static_cast<int>(i);
        return;
    }
}

TemporaryInFlight::~TemporaryInFlight() {
    if (slot_ < 0) return;
    // A handler on another thread may be removing the file right now: wait for it.
    for (;;) {
        int live = kLive;
        if (gTemporaries[slot_].State.compare_exchange_weak(live, kFree)) break;
    }
}

}  // namespace file_io_detail

using file_io_detail::ReadInto;

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* error,
                   std::string_view expectedTag) {
    bytes.clear();
    const bool ok = !path.empty() && ReadInto(path, error, expectedTag, [&](std::size_t size) {
        bytes.resize(size);
        return bytes.data();
    });
    if (path.empty() && error) *error = "No file name was given.";
    if (!ok) bytes.clear();
    return ok;
}

bool FileBytes::Load(const std::string& path, std::string* error, std::string_view expectedTag) {
    data_.reset();
    size_ = 0;
    const auto allocate = [&](std::size_t size) {
        std::uint8_t* bytes = new std::uint8_t[size ? size : 1];
        data_.reset(bytes, std::default_delete<std::uint8_t[]>());
        size_ = size;
        return bytes;
    };
    const auto takeView = [&](std::shared_ptr<const std::uint8_t> view, std::size_t size) {
        data_ = std::move(view);
        size_ = size;
    };
    const bool ok = !path.empty() && ReadInto(path, error, expectedTag, allocate, takeView);
    if (path.empty() && error) *error = "No file name was given.";
    if (!ok) {
        data_.reset();
        size_ = 0;
    }
    return ok;
}

Status WriteFileAtomic(const std::string& path, const std::uint8_t* data, std::size_t size) {
    if (path.empty()) return Status::Failure("No file name was given.");
    return file_io_detail::WriteAndReplace(path, file_io_detail::WholeBytes(data, size));
}

Status WriteFileAtomicStreamed(const std::string& path, const ByteProducer& produce) {
    if (path.empty()) return Status::Failure("No file name was given.");
    return file_io_detail::WriteAndReplace(path, produce);
}

namespace file_io_detail {

ByteProducer WholeBytes(const std::uint8_t* data, std::size_t size) {
    return [data, size](const ByteSink& sink) {
        // A failed write is told by the system half that owns the sink.
        return sink(data, size) ? Status::Success() : Status::Failure("not written");
    };
}

}  // namespace file_io_detail

}  // namespace railkit::common
