#include "track/byte_codec.h"

#include <bit>

#include "common/ansi_text.h"

namespace railkit::track {

const std::uint8_t* ByteReader::Take(std::size_t n) {
    if (n > bytes_.size() - pos_) {
        Fail("needs " + std::to_string(n) + " byte(s) but only " + std::to_string(Remaining()) +
             " remain");
    }
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += n;
    return p;
}

std::uint32_t ByteReader::ReadU32() {
    const std::uint8_t* p = Take(4);
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

float ByteReader::ReadSingle() { return std::bit_cast<float>(ReadU32()); }

std::string ByteReader::ReadText(std::int32_t count) {
    if (count < 0) Fail("negative text length " + std::to_string(count));
    const auto n = static_cast<std::size_t>(count);
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string ByteReader::ReadTag() { return common::ToUpperAscii(ReadText(4)); }

void ByteReader::SkipBytes(std::int64_t count) {
    if (count < 0) Fail("negative skip of " + std::to_string(count) + " byte(s)");
    if (static_cast<std::uint64_t>(count) > Remaining()) {
        Fail("skips " + std::to_string(count) + " byte(s) but only " + std::to_string(Remaining()) +
             " remain");
    }
    pos_ += static_cast<std::size_t>(count);
}

void ByteReader::RequireRecords(std::int64_t count, std::int64_t minBytes,
                                std::string_view what) const {
    if (count < 0) Fail("negative " + std::string(what) + " " + std::to_string(count));
    // count is below 2^31 and minBytes small, so the product cannot overflow 64 bits.
    if (static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(minBytes) > Remaining()) {
        Fail(std::string(what) + " " + std::to_string(count) + " needs more bytes than the " +
             std::to_string(Remaining()) + " that remain");
    }
}

void ByteWriter::WriteSingle(float value) { WriteU32(std::bit_cast<std::uint32_t>(value)); }

void ByteWriter::PatchLong(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes_.at(offset) = static_cast<std::uint8_t>(v >> 24);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(v >> 16);
    bytes_.at(offset + 2) = static_cast<std::uint8_t>(v >> 8);
    bytes_.at(offset + 3) = static_cast<std::uint8_t>(v);
}

}  // namespace railkit::track
