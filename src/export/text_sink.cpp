/*
 * Turns text and numbers into large pieces for a sink: the number methods format into a local
 * array and go through Put, which drains the buffer once it reaches kChunk. Finish has to come
 * last, since a shorter remainder stays in the buffer until then.
 */
#include "export/text_sink.h"

#include <charconv>
#include <cmath>

namespace railkit::exports {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

// The extra 256 bytes let a short append cross the chunk limit without reallocating.
TextSink::TextSink(ByteSink sink) : sink_(std::move(sink)) { buffer_.reserve(kChunk + 256); }

void TextSink::Drain() {
    // The buffer is cleared even after a failure, so further output is dropped and does not pile
    // up in memory.
    if (!failed_ && !buffer_.empty() && !sink_(buffer_)) failed_ = true;
    buffer_.clear();
}

TextSink& TextSink::Put(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kChunk) Drain();
    return *this;
}

TextSink& TextSink::Put(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= kChunk) Drain();
    return *this;
}

TextSink& TextSink::Fixed(double value, int decimals) {
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return Put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

TextSink& TextSink::Scientific(double value, int decimals) {
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, decimals);
    return Put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

TextSink& TextSink::Integer(std::int64_t value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return Put(std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

bool TextSink::Finish() {
    Drain();
    return !failed_;
}

// The sink holds a reference, so text must outlive it.
ByteSink StringSink(std::string& text) {
    return [&text](std::string_view piece) {
        text.append(piece);
        return true;
    };
}

}  // namespace railkit::exports
