#include "app/ride_worker.h"

#include <utility>

namespace railkit::app {

analysis::RideAnalysis AnalyzeDocument(const Document& doc,
                                       const analysis::RideSettings& settings) {
    if (doc.DocumentKind == kTrackDocument) return analysis::AnalyzeTrack(doc.Track, settings);
    if (doc.DocumentKind == kElementDocument) {
        return analysis::AnalyzeElement(doc.Element, settings);
    }
    analysis::RideAnalysis empty;
    empty.Settings = settings;
    return empty;
}

RideWorker::RideWorker(std::function<void()> ready)
    : ready_(std::move(ready)), thread_([this] { Run(); }) {}

RideWorker::~RideWorker() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        next_.reset();
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t RideWorker::Request(const Document& doc, const analysis::RideSettings& settings) {
    Job job;
    job.Kind = doc.DocumentKind;
    // Only the record the analysis reads is copied.
    if (doc.DocumentKind == kTrackDocument) job.Track = doc.Track;
    if (doc.DocumentKind == kElementDocument) job.Element = doc.Element;
    job.Settings = settings;
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(mutex_);
        generation = ++requested_;
        job.Generation = generation;
        next_ = std::move(job);
        taken_ = false;
        result_.reset();
    }
    wake_.notify_one();
    return generation;
}

void RideWorker::Drop() {
    {
        const std::lock_guard lock(mutex_);
        ++requested_;
        next_.reset();
        result_.reset();
        taken_ = true;
    }
    done_.notify_all();
}

std::optional<analysis::RideAnalysis> RideWorker::Take() {
    const std::lock_guard lock(mutex_);
    if (!result_ || finished_ != requested_) return std::nullopt;
    std::optional<analysis::RideAnalysis> out = std::move(result_);
    result_.reset();
    taken_ = true;
    return out;
}

std::optional<analysis::RideAnalysis> RideWorker::Finish() {
    std::unique_lock lock(mutex_);
    if (taken_) return std::nullopt;
    done_.wait(lock, [this] { return result_.has_value() && finished_ == requested_; });
    std::optional<analysis::RideAnalysis> out = std::move(result_);
    result_.reset();
    taken_ = true;
    return out;
}

void RideWorker::Recycle(analysis::RideAnalysis&& old) {
    if (old.Points.empty()) return;
    {
        const std::lock_guard lock(mutex_);
        recycled_.push_back(std::move(old));
    }
    wake_.notify_one();
}

void RideWorker::Wait() const {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return taken_ || (result_.has_value() && finished_ == requested_); });
}

bool RideWorker::Pending() const {
    const std::lock_guard lock(mutex_);
    return !taken_;
}

std::uint64_t RideWorker::Generation() const {
    const std::lock_guard lock(mutex_);
    return requested_;
}

void RideWorker::Run() {
    for (;;) {
        Job job;
        std::vector<analysis::RideAnalysis> recycled;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_ || next_.has_value() || !recycled_.empty(); });
            if (stop_) return;
            recycled.swap(recycled_);
            if (!next_) continue;  // only something to free (on leaving this round)
            job = std::move(*next_);
            next_.reset();
        }
        recycled.clear();
        Document doc;
        doc.DocumentKind = job.Kind;
        doc.Track = std::move(job.Track);
        doc.Element = std::move(job.Element);
        analysis::RideAnalysis result = AnalyzeDocument(doc, job.Settings);
        {
            const std::lock_guard lock(mutex_);
            // A newer request came meanwhile: this result is stale and dropped.
            if (stop_ || job.Generation != requested_) continue;
            result_ = std::move(result);
            finished_ = job.Generation;
        }
        done_.notify_all();
        if (ready_) ready_();
    }
}

}  // namespace railkit::app
