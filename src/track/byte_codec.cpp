#include "track/byte_codec.h"

#include <bit>

#include "common/ansi_text.h"

namespace railkit::track {

void ByteReader::FailShort(std::size_t n) const {
    Fail("needs " + std::to_string(n) + " byte(s) but only " + std::to_string(Remaining()) +
         " remain");
}

void ByteReader::AppendSingles(std::vector<float>& out, std::size_t count) {
    if (count > Remaining() / 4) FailShort(count * 4);
    const std::uint8_t* p = Take(count * 4);
    out.reserve(out.size() + count);
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const std::uint32_t bits = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                                   (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
        out.push_back(std::bit_cast<float>(bits));
    }
}

std::string ByteReader::ReadText(std::int32_t count) {
    if (count < 0) Fail("negative text length " + std::to_string(count));
    const auto n = static_cast<std::size_t>(count);
    const std::uint8_t* p = Take(n);
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string ByteReader::ReadTag() { return common::ToUpperAscii(ReadText(4)); }

void ByteReader::FailSkip(std::int64_t count) const {
    if (count < 0) Fail("negative skip of " + std::to_string(count) + " byte(s)");
    Fail("skips " + std::to_string(count) + " byte(s) but only " + std::to_string(Remaining()) +
         " remain");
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

void ByteWriter::WriteSingles(const float* values, std::size_t count) {
    const std::size_t at = bytes_.size();
    bytes_.resize(at + 4 * count);
    std::uint8_t* p = bytes_.data() + at;
    for (std::size_t i = 0; i < count; ++i, p += 4) {
        const auto bits = std::bit_cast<std::uint32_t>(values[i]);
        p[0] = static_cast<std::uint8_t>(bits >> 24);
        p[1] = static_cast<std::uint8_t>(bits >> 16);
        p[2] = static_cast<std::uint8_t>(bits >> 8);
        p[3] = static_cast<std::uint8_t>(bits);
    }
}

void ByteWriter::PatchLong(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes_.at(offset) = static_cast<std::uint8_t>(v >> 24);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(v >> 16);
    bytes_.at(offset + 2) = static_cast<std::uint8_t>(v >> 8);
    bytes_.at(offset + 3) = static_cast<std::uint8_t>(v);
}

}  // namespace railkit::track
