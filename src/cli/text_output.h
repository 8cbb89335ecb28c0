// Standard output and error of railkit-cli. Bytes go out exactly as written to a file or a pipe
// (in binary mode on Windows, so "\n" stays one byte); to a terminal, control characters that
// came from a file are shown escaped, so that a track's comment cannot move the cursor, change
// colours or retitle the window.
#pragma once

#include <cstdio>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace railkit::cli {

// Appends text for a terminal: C0 controls other than tab, line feed and a carriage return that
// ends a line (before a line feed), DEL and the C1 controls U+0080..U+009F are written as "\xHH"
// (their code in hexadecimal); everything else is kept. Holds back a trailing carriage return or
// lead byte until the next call shows what follows; Finish writes what is held back.
class TerminalEscaper {
  public:
    void Add(std::string_view text, std::string& out);
    void Finish(std::string& out);

  private:
    bool pendingCr_ = false;
    bool pendingC2_ = false;
};

// A stream buffer that writes to one of the standard streams (1 or 2).
class StandardStreamBuf : public std::streambuf {
  public:
    explicit StandardStreamBuf(int which);
    ~StandardStreamBuf() override;
    StandardStreamBuf(const StandardStreamBuf&) = delete;
    StandardStreamBuf& operator=(const StandardStreamBuf&) = delete;

    // True when the stream is a terminal (a console window on Windows).
    bool IsTerminal() const { return terminal_; }
    // Writes out what is held; false when anything written so far could not be written.
    bool Finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    void Write(std::string_view bytes);
    void FlushBuffer();

    std::FILE* file_;
    bool terminal_ = false;
    bool failed_ = false;
    std::string buffer_;
    std::string escaped_;
    TerminalEscaper escaper_;
#ifdef _WIN32
    void* console_ = nullptr;  // the console's handle when writing to a console
    std::string incomplete_;   // bytes of a UTF-8 sequence not yet complete
#endif
};

// Puts standard output in binary mode (Windows) and makes the two streams of the program.
class StandardStreams {
  public:
    StandardStreams();
    std::ostream& Out() { return out_; }
    std::ostream& Err() { return err_; }
    // Writes out all standard output; false when some of it could not be written (a full disk).
    bool FinishOutput() { return outBuf_.Finish(); }

  private:
    StandardStreamBuf outBuf_;
    StandardStreamBuf errBuf_;
    std::ostream out_;
    std::ostream err_;
};

}  // namespace railkit::cli
