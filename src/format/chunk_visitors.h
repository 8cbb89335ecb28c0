// The two directions of the byte layout: a reading and a writing visitor with the same calls, so
// that each record's field order is written down once and serves both the reader and the writer.
// Internal to the track and element documents.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/vector3.h"
#include "format/byte_codec.h"

namespace railkit::format {

class ReadingVisitor {
  public:
    static constexpr bool kReading = true;
    explicit ReadingVisitor(ByteReader& reader) : r(reader) {}

    void Byte(std::uint8_t& v) { v = r.ReadByte(); }
    void Flag(bool& v) { v = r.ReadFlag(); }
    void Long(std::int32_t& v) { v = r.ReadLong(); }
    void Single(float& v) { v = r.ReadSingle(); }
    void Color(std::int32_t& v) { v = r.ReadColor(); }
    void String(std::string& v) { v = r.ReadString(); }
    void Vector(Vector3& v) {
        v.X = r.ReadSingle();
        v.Y = r.ReadSingle();
        v.Z = r.ReadSingle();
    }
    void Reserved(std::int64_t n) { r.SkipBytes(n); }
    // Bytes kept as read.
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& v) {
        for (std::uint8_t& b : v) b = r.ReadByte();
    }

    // A list of count records, each at least minBytes long: checks the bytes that remain, then
    // replaces the vector with count fresh records and reads them.
    template <class T, class Fn>
    void List(std::int32_t count, std::vector<T>& items, std::int64_t minBytes, const char* what,
              Fn&& record) {
        r.RequireRecords(count, minBytes, what);
        items.assign(static_cast<std::size_t>(count), T{});
        for (T& item : items) record(item);
    }

    ByteReader& r;
};

// Writes into a ByteWriter, or counts the same bytes into a ByteCounter.
template <class Sink>
class WritingVisitor {
  public:
    static constexpr bool kReading = false;
    explicit WritingVisitor(Sink& sink) : w(sink) {}

    void Byte(std::uint8_t& v) { w.WriteByte(v); }
    void Flag(bool& v) { w.WriteFlag(v); }
    void Long(std::int32_t& v) { w.WriteLong(v); }
    void Single(float& v) { w.WriteSingle(v); }
    void Color(std::int32_t& v) { w.WriteColor(v); }
    void String(std::string& v) { w.WriteString(v); }
    void Vector(Vector3& v) {
        w.WriteSingle(v.X);
        w.WriteSingle(v.Y);
        w.WriteSingle(v.Z);
    }
    void Reserved(std::int64_t n) {
        if (n > 0) w.WriteZeros(static_cast<std::size_t>(n));
    }
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& v) {
        for (std::uint8_t b : v) w.WriteByte(b);
    }

    // Writes records 0 .. count - 1; a record that the vector lacks is written as a default one,
    // so that the file always holds what its count says.
    template <class T, class Fn>
    void List(std::int32_t count, std::vector<T>& items, std::int64_t, const char*, Fn&& record) {
        const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i < items.size()) {
                record(items[i]);
            } else {
                T blank{};
                record(blank);
            }
        }
    }

    Sink& w;
};

}  // namespace railkit::format
