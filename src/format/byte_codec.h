// Big-endian encodings of the track and element formats, over a bounds-checked cursor.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace railkit::format {

// Raised inside a reader when a read runs past the loaded bytes or a value read is impossible.
// Readers catch it and turn it into their false result; it never leaves a reader.
struct ReadError {
    std::int64_t Offset;  // byte index at which the failing read started
    std::string Message;
};

// Reads values at a cursor over a byte span. Every read checks the bytes that remain first.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Pos() const { return pos_; }
    std::size_t Size() const { return bytes_.size(); }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    std::uint8_t ReadByte() { return *Take(1); }
    // True for any byte other than 0.
    bool ReadFlag() { return *Take(1) != 0; }
    std::int32_t ReadLong() { return static_cast<std::int32_t>(ReadU32()); }
    float ReadSingle() { return std::bit_cast<float>(ReadU32()); }
    // Appends count Singles to out, checked once before anything is allocated.
    void AppendSingles(std::vector<float>& out, std::size_t count);
    // Ignores the first byte; the other three form a value 0..16777215.
    std::int32_t ReadColor() { return static_cast<std::int32_t>(ReadU32() & 0x00FFFFFFu); }
    // count bytes as text; a negative count fails.
    std::string ReadText(std::int32_t count);
    // Four bytes as text, upper-cased.
    std::string ReadTag();
    // A Long character count followed by that many bytes.
    std::string ReadString() { return ReadText(ReadLong()); }
    // Moves the cursor past count bytes, which must exist.
    void SkipBytes(std::int64_t count) {
        if (count < 0 || static_cast<std::uint64_t>(count) > Remaining()) [[unlikely]]
            FailSkip(count);
        pos_ += static_cast<std::size_t>(count);
    }

    // Fails unless count records of at least minBytes each fit in the bytes that remain.
    void RequireRecords(std::int64_t count, std::int64_t minBytes, std::string_view what) const;

    [[noreturn]] void Fail(std::string message) const {
        throw ReadError{static_cast<std::int64_t>(pos_), std::move(message)};
    }

  private:
    const std::uint8_t* Take(std::size_t n) {
        if (n > bytes_.size() - pos_) [[unlikely]]
            FailShort(n);
        const std::uint8_t* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    std::uint32_t ReadU32() {
        const std::uint8_t* p = Take(4);
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
    }
    [[noreturn]] void FailShort(std::size_t n) const;
    [[noreturn]] void FailSkip(std::int64_t count) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Appends values to a growing byte array; its length always equals its cursor.
class ByteWriter {
  public:
    ByteWriter() = default;
    explicit ByteWriter(std::size_t reserve) { bytes_.reserve(reserve); }

    std::size_t Pos() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

    void WriteByte(std::uint8_t value) { bytes_.push_back(value); }
    // 0xFF for true, 0x00 for false.
    void WriteFlag(bool value) { bytes_.push_back(value ? 0xFF : 0x00); }
    void WriteLong(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteSingle(float value) { WriteU32(std::bit_cast<std::uint32_t>(value)); }
    // count Singles from values.
    void WriteSingles(const float* values, std::size_t count);
    // 0x00, then bits 23..0 of the value; bits 31..24 are dropped.
    void WriteColor(std::int32_t value) {
        WriteU32(static_cast<std::uint32_t>(value) & 0x00FFFFFFu);
    }
    // The bytes of text, no length.
    void WriteText(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    // The four characters unchanged.
    void WriteTag(std::string_view tag) { WriteText(tag.substr(0, 4)); }
    // A Long character count followed by the text.
    void WriteString(std::string_view text) {
        WriteLong(static_cast<std::int32_t>(text.size()));
        WriteText(text);
    }
    void WriteZeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // Overwrites the Long at an earlier offset (a Length measured once its chunk is written).
    void PatchLong(std::size_t offset, std::int32_t value);

  private:
    void WriteU32(std::uint32_t value) {
        const std::uint8_t b[4] = {
            static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
        bytes_.insert(bytes_.end(), b, b + 4);
    }

    std::vector<std::uint8_t> bytes_;
};

// Counts the bytes a ByteWriter would append for the same calls, and keeps none of them: the
// sizes of a layout without building its bytes.
class ByteCounter {
  public:
    std::size_t Pos() const { return size_; }

    void WriteByte(std::uint8_t) { size_ += 1; }
    void WriteFlag(bool) { size_ += 1; }
    void WriteLong(std::int32_t) { size_ += 4; }
    void WriteSingle(float) { size_ += 4; }
    void WriteSingles(const float*, std::size_t count) { size_ += 4 * count; }
    void WriteColor(std::int32_t) { size_ += 4; }
    void WriteText(std::string_view text) { size_ += text.size(); }
    void WriteTag(std::string_view tag) { size_ += tag.substr(0, 4).size(); }
    void WriteString(std::string_view text) { size_ += 4 + text.size(); }
    void WriteZeros(std::size_t count) { size_ += count; }
    void PatchLong(std::size_t, std::int32_t) {}

  private:
    std::size_t size_ = 0;
};

}  // namespace railkit::format
