// The two forms of `dump`, written while the record is walked: indented JSON and one
// "Path = value" line per value. Nothing of the output is kept beyond a small buffer, so a large
// track is dumped in the memory of its record.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace railkit::cli {

// Collects text and hands it to a stream in large pieces.
class OutputBuffer {
  public:
    explicit OutputBuffer(std::ostream& out) : out_(out), text_(new char[kCapacity]) {}
    ~OutputBuffer() { Flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    void Add(std::string_view text) {
        if (text.size() > kCapacity - size_) {
            Flush();
            if (text.size() > kCapacity) {
                out_.write(text.data(), static_cast<std::streamsize>(text.size()));
                return;
            }
        }
        std::memcpy(text_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Add(char c) {
        if (size_ == kCapacity) Flush();
        text_[size_++] = c;
    }
    void Flush() {
        if (size_ > 0) out_.write(text_.get(), static_cast<std::streamsize>(size_));
        size_ = 0;
    }

  private:
    static constexpr std::size_t kCapacity = 1 << 17;
    std::ostream& out_;
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
};

// Text of a float as a JSON number: the shortest digits that read back to the same float, as the
// JSON library writes them ("1.0", "-0.0", "1e-40"); "null" for NaN and infinities.
std::string_view JsonFloat(float value, char (&buffer)[64]);

// Text of a float for the flat form: the shortest digits that read back to the same float
// ("1", "-0", "1e-40"); "NaN", "Infinity" and "-Infinity".
std::string_view FlatFloat(float value, char (&buffer)[64]);

// Appends utf8 as a JSON string: quoted, with '"', '\' and the controls below U+0020 escaped
// ("\n", "\u001b"), every other character as it is.
void AppendJsonString(std::string_view utf8, std::string& out);

// Indented JSON (two spaces), keys in the order written.
class JsonDumpWriter {
  public:
    explicit JsonDumpWriter(OutputBuffer& out) : out_(out) {}

    void BeginObject() {
        BeforeValue();
        out_.Add('{');
        stack_.push_back(0);
    }
    void EndObject() { End('}'); }
    void BeginArray() {
        BeforeValue();
        out_.Add('[');
        stack_.push_back(0);
    }
    void EndArray() { End(']'); }
    void Key(std::string_view key) {
        Separate();
        scratch_.clear();
        AppendJsonString(key, scratch_);
        scratch_ += ": ";
        out_.Add(scratch_);
        keyed_ = true;
    }
    void Int(std::int64_t value);
    void Bool(bool value) {
        BeforeValue();
        out_.Add(value ? "true" : "false");
    }
    void Float(float value) {
        BeforeValue();
        char buffer[64];
        out_.Add(JsonFloat(value, buffer));
    }
    void Text(std::string_view utf8) {
        BeforeValue();
        scratch_.clear();
        AppendJsonString(utf8, scratch_);
        out_.Add(scratch_);
    }
    // The end of the document.
    void Finish() { out_.Add('\n'); }

  private:
    // A new member or element: the comma after the previous one, a line end and the indent.
    void Separate() {
        if (stack_.empty()) return;
        out_.Add(stack_.back()++ == 0 ? "\n" : ",\n");
        Indent(stack_.size());
    }
    void BeforeValue() {
        if (keyed_) {
            keyed_ = false;
        } else {
            Separate();
        }
    }
    void End(char bracket) {
        const bool empty = stack_.back() == 0;
        stack_.pop_back();
        if (!empty) {
            out_.Add('\n');
            Indent(stack_.size());
        }
        out_.Add(bracket);
    }
    void Indent(std::size_t depth) {
        static constexpr std::string_view kSpaces =
            "                                                                ";
        std::size_t n = depth * 2;
        while (n > 0) {
            const std::size_t take = n < kSpaces.size() ? n : kSpaces.size();
            out_.Add(kSpaces.substr(0, take));
            n -= take;
        }
    }

    OutputBuffer& out_;
    std::vector<std::int64_t> stack_;  // members written so far in each open container
    bool keyed_ = false;               // a key was written and waits for its value
    std::string scratch_;
};

// One "Path = value" line per value: "Nodes[0].Pos.X = 1.5". An empty list is one line
// "Path = []"; strings are written as JSON strings.
class FlatDumpWriter {
  public:
    explicit FlatDumpWriter(OutputBuffer& out) : out_(out) {}

    void BeginObject() {
        BeforeValue();
        stack_.push_back({false, 0, path_.size()});
    }
    void EndObject() { stack_.pop_back(); }
    void BeginArray() {
        BeforeValue();
        stack_.push_back({true, 0, path_.size()});
    }
    void EndArray() {
        const Level level = stack_.back();
        stack_.pop_back();
        if (level.Members == 0) {
            path_.resize(level.Base);
            Line("[]");
        }
    }
    void Key(std::string_view key) {
        Level& level = stack_.back();
        path_.resize(level.Base);
        if (!path_.empty()) path_ += '.';
        path_ += key;
        ++level.Members;
    }
    void Int(std::int64_t value);
    void Bool(bool value) {
        BeforeValue();
        Line(value ? "true" : "false");
    }
    void Float(float value) {
        BeforeValue();
        char buffer[64];
        Line(FlatFloat(value, buffer));
    }
    void Text(std::string_view utf8) {
        BeforeValue();
        scratch_.clear();
        AppendJsonString(utf8, scratch_);
        Line(scratch_);
    }
    void Finish() {}

  private:
    struct Level {
        bool IsArray;
        std::int64_t Members;
        std::size_t Base;  // length of the container's own path
    };
    // An element of a list gets its index after the list's path.
    void BeforeValue() {
        if (stack_.empty() || !stack_.back().IsArray) return;
        Level& level = stack_.back();
        char index[32];
        index[0] = '[';
        char digits[24];
        const std::string_view number = IntText(level.Members++, digits);
        std::memcpy(index + 1, number.data(), number.size());
        index[number.size() + 1] = ']';
        path_.resize(level.Base);
        path_.append(index, number.size() + 2);
    }
    // The line goes out in one piece, built after the path.
    void Line(std::string_view value) {
        const std::size_t length = path_.size();
        path_ += " = ";
        path_ += value;
        path_ += '\n';
        out_.Add(path_);
        path_.resize(length);
    }
    static std::string_view IntText(std::int64_t value, char (&digits)[24]);

    OutputBuffer& out_;
    std::vector<Level> stack_;
    std::string path_;
    std::string scratch_;
};

}  // namespace railkit::cli
