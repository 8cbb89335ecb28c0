// The ride analysis of a document on a thread of its own, so that a window redraws at once after
// a change and shows the figures when they are ready. Each request gets a generation number; a
// result is kept only when no newer request came in meanwhile, so a stale analysis is never
// shown. Requests that come while one is running wait as one: only the newest is analysed next.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/ride_analysis.h"
#include "app/document.h"

namespace railkit::app {

// The analysis of doc with settings, at once: the track's or element's, or an empty one with the
// settings alone without a document.
analysis::RideAnalysis AnalyzeDocument(const Document& doc, const analysis::RideSettings& settings);

class RideWorker {
  public:
    // ready is called on the worker's thread each time a current result can be taken; a window
    // passes a function that posts a message to its own thread and calls Take there.
    explicit RideWorker(std::function<void()> ready = {});
    // Waits for an analysis that is running (it cannot be stopped halfway), then ends the thread.
    ~RideWorker();
    RideWorker(const RideWorker&) = delete;
    RideWorker& operator=(const RideWorker&) = delete;

    // Asks for the analysis of doc (its record is copied) with settings; returns the request's
    // generation. An older request that has not started is dropped.
    std::uint64_t Request(const Document& doc, const analysis::RideSettings& settings);

    // Forgets every request: one that is running is dropped when it ends, and nothing is
    // pending.
    void Drop();

    // The result of the newest request when it is done and not yet taken.
    std::optional<analysis::RideAnalysis> Take();

    // Waits until the newest request is done, then takes its result (nothing when it was taken
    // already or nothing was ever asked).
    std::optional<analysis::RideAnalysis> Finish();

    // Frees an analysis on the worker's thread: a window hands over the one it stops showing, so
    // that freeing a large one does not hold up the window's thread.
    void Recycle(analysis::RideAnalysis&& old);

    // Waits until the newest request is done (or dropped), without taking its result.
    void Wait() const;

    // True from a request until its result is taken.
    bool Pending() const;
    // The generation of the newest request (0: none yet).
    std::uint64_t Generation() const;

  private:
    struct Job {
        std::int16_t Kind = kNoDocument;
        track::TrackRecord Track;
        element::ElementRecord Element;
        analysis::RideSettings Settings;
        std::uint64_t Generation = 0;
    };
    void Run();

    std::function<void()> ready_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;          // a job came, or the worker is to stop
    mutable std::condition_variable done_;  // a result came, or the requests were dropped
    std::optional<Job> next_;               // the newest request not yet started
    std::uint64_t requested_ = 0;           // the newest request's generation
    std::uint64_t finished_ = 0;            // the generation of result_ (or of the last one taken)
    std::optional<analysis::RideAnalysis> result_;
    std::vector<analysis::RideAnalysis> recycled_;  // to be freed on the worker's thread
    bool taken_ = true;  // the newest request's result was taken (or there was none)
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace railkit::app
