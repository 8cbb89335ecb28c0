#include "format/byte_codec.h"

#include <bit>
#include <cstring>

#include "common/ansi_text.h"

namespace railkit::format {
namespace {

// The value of four bytes that were copied from big-endian storage into a native integer.
inline std::uint32_t FromBigEndian(std::uint32_t stored) {
    if constexpr (std::endian::native == std::endian::big) return stored;
    return ((stored & 0x000000FFu) << 24) | ((stored & 0x0000FF00u) << 8) |
           ((stored & 0x00FF0000u) >> 8) | ((stored & 0xFF000000u) >> 24);
}

}  // namespace

void ByteReader::FailShort(std::size_t n) const {
    Fail("needs " + std::to_string(n) + " byte(s) but only " + std::to_string(Remaining()) +
         " remain");
}

void ByteReader::AppendSingles(std::vector<float>& out, std::size_t count) {
    if (count > Remaining() / 4) FailShort(count * 4);
    const std::uint8_t* p = Take(count * 4);
    const std::size_t at = out.size();
    out.resize(at + count);
    float* target = out.data() + at;
    // A loop the compiler turns into vector byte swaps.
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, p + 4 * i, 4);
        bits = FromBigEndian(bits);
        std::memcpy(target + i, &bits, 4);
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
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, values + i, 4);
        bits = FromBigEndian(bits);  // the same swap turns native into big-endian
        std::memcpy(p + 4 * i, &bits, 4);
    }
}

void ByteWriter::PatchLong(std::size_t offset, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    bytes_.at(offset) = static_cast<std::uint8_t>(v >> 24);
    bytes_.at(offset + 1) = static_cast<std::uint8_t>(v >> 16);
    bytes_.at(offset + 2) = static_cast<std::uint8_t>(v >> 8);
    bytes_.at(offset + 3) = static_cast<std::uint8_t>(v);
}

}  // namespace railkit::format
