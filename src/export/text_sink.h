// Buffered text output for the exports: numbers written without the user's locale, the text
// handed on in large pieces to a sink (a file being written, or a string in tests).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace railkit::exports {

// Receives the output piece by piece; returns false when the piece could not be written.
using ByteSink = std::function<bool(std::string_view)>;

// Collects text and hands it to the sink whenever 64 KiB have gathered, so that memory stays
// the same however long the output. After the sink has failed once, nothing more is sent.
class TextSink {
  public:
    explicit TextSink(ByteSink sink);
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    TextSink& Put(std::string_view text);
    TextSink& Put(char c);
    // value with exactly decimals digits after the point ("-0.500000"); "nan" or "inf" as such.
    TextSink& Fixed(double value, int decimals);
    // value as printf's %.<decimals>e prints it in the C locale ("1.00000000e+00").
    TextSink& Scientific(double value, int decimals);
    TextSink& Integer(std::int64_t value);

    // Hands on what is left; true when every piece reached the sink.
    bool Finish();
    bool Failed() const { return failed_; }

  private:
    void Drain();

    ByteSink sink_;
    std::string buffer_;
    bool failed_ = false;
};

// A sink that appends to text (for tests and small outputs).
ByteSink StringSink(std::string& text);

}  // namespace railkit::exports
