#include "cli/text_output.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace railkit::cli {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

void AppendEscaped(unsigned code, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[(code >> 4) & 0xF];
    out += kHex[code & 0xF];
}

}  // namespace

void TerminalEscaper::Add(std::string_view text, std::string& out) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (pendingCr_) {
            pendingCr_ = false;
            if (c == '\n') {
                out += "\r\n";
                continue;
            }
            AppendEscaped('\r', out);
        }
        if (pendingC2_) {
            pendingC2_ = false;
            if (c >= 0x80 && c <= 0x9F) {
                AppendEscaped(c, out);
                continue;
            }
            out += '\xC2';
        }
        if (c == '\r') {
            pendingCr_ = true;
        } else if (c == 0xC2) {
            pendingC2_ = true;
        } else if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            AppendEscaped(c, out);
        } else {
            out += ch;
        }
    }
}

void TerminalEscaper::Finish(std::string& out) {
    if (pendingCr_) AppendEscaped('\r', out);
    if (pendingC2_) out += '\xC2';
    pendingCr_ = pendingC2_ = false;
}

StandardStreamBuf::StandardStreamBuf(int which) : file_(which == 2 ? stderr : stdout) {
#ifdef _WIN32
    HANDLE handle = GetStdHandle(which == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle != INVALID_HANDLE_VALUE && handle != nullptr && GetConsoleMode(handle, &mode)) {
        terminal_ = true;
        console_ = handle;
    } else {
        // Bytes exactly as written: no "\n" turned into "\r\n" on the way to a file or pipe.
        _setmode(_fileno(file_), _O_BINARY);
    }
#else
    terminal_ = isatty(fileno(file_)) == 1;
#endif
    buffer_.reserve(kBufferSize);
}

StandardStreamBuf::~StandardStreamBuf() {
    FlushBuffer();
    if (terminal_) {
        escaped_.clear();
        escaper_.Finish(escaped_);
        Write(escaped_);
    }
#ifdef _WIN32
    if (!incomplete_.empty()) {
        // A sequence cut off at the very end: shown as the replacement character.
        incomplete_.clear();
        Write("\xEF\xBF\xBD");
    }
#endif
    std::fflush(file_);
}

StandardStreamBuf::int_type StandardStreamBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    buffer_.push_back(traits_type::to_char_type(c));
    if (buffer_.size() >= kBufferSize) FlushBuffer();
    return c;
}

std::streamsize StandardStreamBuf::xsputn(const char* s, std::streamsize n) {
    if (!terminal_ && static_cast<std::size_t>(n) >= kBufferSize) {
        // A large piece goes out as it is, without one more copy.
        FlushBuffer();
        Write(std::string_view(s, static_cast<std::size_t>(n)));
        return n;
    }
    buffer_.append(s, static_cast<std::size_t>(n));
    if (buffer_.size() >= kBufferSize) FlushBuffer();
    return n;
}

bool StandardStreamBuf::Finish() {
    FlushBuffer();
    if (terminal_) {
        escaped_.clear();
        escaper_.Finish(escaped_);
        Write(escaped_);
    }
    if (std::fflush(file_) != 0 || std::ferror(file_)) failed_ = true;
    return !failed_;
}

int StandardStreamBuf::sync() {
    FlushBuffer();
    return std::fflush(file_) == 0 ? 0 : -1;
}

void StandardStreamBuf::FlushBuffer() {
    if (buffer_.empty()) return;
    if (terminal_) {
        escaped_.clear();
        escaper_.Add(buffer_, escaped_);
        Write(escaped_);
    } else {
        Write(buffer_);
    }
    buffer_.clear();
}

void StandardStreamBuf::Write(std::string_view bytes) {
    if (bytes.empty()) return;
#ifdef _WIN32
    if (console_) {
        // A console shows UTF-16 whatever its code page; only whole UTF-8 sequences are
        // converted, the rest waits for the next piece.
        std::string text = incomplete_;
        text.append(bytes);
        std::size_t whole = text.size();
        for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
            const auto c = static_cast<unsigned char>(text[text.size() - back]);
            if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
            const std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            if (need > back) whole = text.size() - back;
            break;
        }
        incomplete_ = text.substr(whole);
        if (whole == 0) return;
        const int wideSize =
            MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(whole), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(whole), wide.data(),
                            wideSize);
        DWORD written = 0;
        if (!WriteConsoleW(static_cast<HANDLE>(console_), wide.data(),
                           static_cast<DWORD>(wide.size()), &written, nullptr))
            failed_ = true;
        return;
    }
#endif
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
}

StandardStreams::StandardStreams() : outBuf_(1), errBuf_(2), out_(&outBuf_), err_(&errBuf_) {
    // As with std::cerr: anything printed on the error stream comes after what the output
    // stream already holds, and at once.
    err_.tie(&out_);
    err_.setf(std::ios::unitbuf);
}

}  // namespace railkit::cli
