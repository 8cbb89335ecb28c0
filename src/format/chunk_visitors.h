// The byte layout's visitors: a reading and a writing one with the same calls, so that each
// record's field order is written down once and serves both the reader and the writer, and a
// naming one that hands every field with its name to a dump. Each call names the member it
// visits; the reader and the writer ignore the names. Internal to the track and element
// documents and to their dump.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "common/ansi_text.h"
#include "common/vector3.h"
#include "format/byte_codec.h"

namespace railkit::format {

class ReadingVisitor {
  public:
    static constexpr bool kReading = true;
    static constexpr bool kNaming = false;
    explicit ReadingVisitor(ByteReader& reader) : r(reader) {}

    void Byte(std::uint8_t& v, const char* = nullptr) { v = r.ReadByte(); }
    void Flag(bool& v, const char* = nullptr) { v = r.ReadFlag(); }
    void Long(std::int32_t& v, const char* = nullptr) { v = r.ReadLong(); }
    void Single(float& v, const char* = nullptr) { v = r.ReadSingle(); }
    void Color(std::int32_t& v, const char* = nullptr) { v = r.ReadColor(); }
    void String(std::string& v, const char* = nullptr) { v = r.ReadString(); }
    void Vector(Vector3& v, const char* = nullptr) {
        v.X = r.ReadSingle();
        v.Y = r.ReadSingle();
        v.Z = r.ReadSingle();
    }
    void Reserved(std::int64_t n) { r.SkipBytes(n); }
    // Bytes kept as read.
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& v, const char* = nullptr) {
        for (std::uint8_t& b : v) b = r.ReadByte();
    }

    // A list of count records, each at least minBytes long: checks the bytes that remain, then
    // replaces the vector with count fresh records and reads them.
    template <class T, class Fn>
    void List(std::int32_t count, std::vector<T>& items, const char*, std::int64_t minBytes,
              const char* what, Fn&& record) {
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
    static constexpr bool kNaming = false;
    explicit WritingVisitor(Sink& sink) : w(sink) {}

    void Byte(std::uint8_t& v, const char* = nullptr) { w.WriteByte(v); }
    void Flag(bool& v, const char* = nullptr) { w.WriteFlag(v); }
    void Long(std::int32_t& v, const char* = nullptr) { w.WriteLong(v); }
    void Single(float& v, const char* = nullptr) { w.WriteSingle(v); }
    void Color(std::int32_t& v, const char* = nullptr) { w.WriteColor(v); }
    void String(std::string& v, const char* = nullptr) { w.WriteString(v); }
    void Vector(Vector3& v, const char* = nullptr) {
        w.WriteSingle(v.X);
        w.WriteSingle(v.Y);
        w.WriteSingle(v.Z);
    }
    void Reserved(std::int64_t n) {
        if (n > 0) w.WriteZeros(static_cast<std::size_t>(n));
    }
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& v, const char* = nullptr) {
        for (std::uint8_t b : v) w.WriteByte(b);
    }

    // Writes records 0 .. count - 1; a record that the vector lacks is written as a default one,
    // so that the file always holds what its count says.
    template <class T, class Fn>
    void List(std::int32_t count, std::vector<T>& items, const char*, std::int64_t, const char*,
              Fn&& record) {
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

// Hands every field the layout visits, with its name, to out (a dump writer: BeginObject,
// EndObject, BeginArray, EndArray, Key, Int, Bool, Float, Text). The fields of one object are
// gathered first and then written in the order of the members in their struct, which is the
// record's own order, not the file's; lists and nested objects are visited when their turn comes.
// Lists hold the records 0 .. count - 1 that the vector holds; texts are converted from
// Windows-1252 to UTF-8. A list's record keeps only the fields that lie inside it, so a layout
// that visits a record together with its neighbour names the record's own fields. Nothing is
// changed: kReading only picks the branches that name the record's own values.
template <class Out>
class NamingVisitor {
  public:
    static constexpr bool kReading = true;
    static constexpr bool kNaming = true;
    explicit NamingVisitor(Out& out) : out_(out) {}

    // Begin opens the record's own object; End writes it.
    void Begin() { Open(); }
    void End() { Close(false); }

    void Byte(std::uint8_t& v, const char* name = nullptr) { Add(&v, name, Kind::Int, v); }
    void Flag(bool& v, const char* name = nullptr) {
        Entry& e = Add(&v, name, Kind::Bool, 0);
        e.Bool = v;
    }
    void Long(std::int32_t& v, const char* name = nullptr) { Add(&v, name, Kind::Int, v); }
    void Single(float& v, const char* name = nullptr) {
        Entry& e = Add(&v, name, Kind::Float, 0);
        e.Float = v;
    }
    void Color(std::int32_t& v, const char* name = nullptr) { Add(&v, name, Kind::Int, v); }
    void String(std::string& v, const char* name = nullptr) {
        Entry& e = Add(&v, name, Kind::Text, 0);
        e.Text = &v;
    }
    void Vector(Vector3& v, const char* name = nullptr) {
        Entry& e = Add(&v, name, Kind::Vector, 0);
        e.Vec = &v;
    }
    void Reserved(std::int64_t) {}

    // A fixed run of bytes written as one list of numbers.
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& bytes, const char* name = nullptr) {
        // Bytes kept as read without a name of their own are not shown.
        if (name == nullptr) return;
        Defer(&bytes, name, [this, &bytes] {
            out_.BeginArray();
            for (std::uint8_t b : bytes) out_.Int(b);
            out_.EndArray();
        });
    }

    // A grid of values kept row by row (value of column c in row r at r * cols + c), written as
    // one list per column; an empty list when the values do not fill the grid.
    void Columns(std::vector<float>& values, std::int32_t cols, std::int32_t rows,
                 const char* name) {
        Defer(&values, name, [this, &values, cols, rows] {
            out_.BeginArray();
            if (cols > 0 && rows > 0 &&
                values.size() >= static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows)) {
                for (std::int32_t c = 0; c < cols; ++c) {
                    out_.BeginArray();
                    for (std::int32_t r = 0; r < rows; ++r) {
                        out_.Float(
                            values[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                                   static_cast<std::size_t>(c)]);
                    }
                    out_.EndArray();
                }
            }
            out_.EndArray();
        });
    }

    // A member that is an object of its own, its fields visited by fields(visitor, object).
    // fields is a lambda without captures.
    template <class T, class Fn>
    void Object(T& object, const char* name, Fn) {
        static_assert(std::is_empty_v<Fn>, "the fields of an object are named without captures");
        Entry& e = Add(&object, name, Kind::Object, 0);
        e.Run = [](NamingVisitor& self, const void* place) {
            self.Open();
            Fn{}(self, *static_cast<T*>(const_cast<void*>(place)));
            self.Close(false);
        };
    }

    template <class T, class Fn>
    void List(std::int32_t count, std::vector<T>& items, const char* name, std::int64_t,
              const char*, Fn&& record) {
        Defer(&items, name, [this, count, &items, fn = std::decay_t<Fn>(record)]() mutable {
            out_.BeginArray();
            for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < items.size(); ++i) {
                T& item = items[static_cast<std::size_t>(i)];
                Open(&item, &item + 1);
                fn(item);
                Close(true);
            }
            out_.EndArray();
        });
    }

  private:
    enum class Kind : std::uint8_t { Int, Bool, Float, Text, Vector, Object, Later };
    struct Entry {
        const void* Place;
        const char* Name;
        union {
            std::int64_t Int;
            float Float;
            bool Bool;
            const std::string* Text;
            const Vector3* Vec;
            void (*Run)(NamingVisitor&, const void*);  // writes an object at Place
            std::size_t Later;  // the index of its writing in the level's list
        };
        Kind What;
    };
    struct Level {
        std::vector<Entry> Entries;
        std::vector<std::function<void()>> Later;
        const void* Begin = nullptr;  // the record's bytes, when only they count
        const void* End = nullptr;
    };

    Entry& Add(const void* place, const char* name, Kind what, std::int64_t value) {
        Level& level = levels_[depth_];
        if (level.Begin != nullptr && (std::less<const void*>()(place, level.Begin) ||
                                       !std::less<const void*>()(place, level.End))) {
            return ignored_;
        }
        Entry& e = level.Entries.emplace_back();
        e.Place = place;
        e.Name = name;
        e.What = what;
        e.Int = value;
        return e;
    }
    template <class Fn>
    void Defer(const void* place, const char* name, Fn&& write) {
        Entry& e = Add(place, name, Kind::Later, 0);
        if (&e == &ignored_) return;
        Level& level = levels_[depth_];
        e.Later = level.Later.size();
        level.Later.emplace_back(std::forward<Fn>(write));
    }
    void Open(const void* begin = nullptr, const void* end = nullptr) {
        ++depth_;
        if (levels_.size() <= depth_) levels_.resize(depth_ + 1);
        Level& level = levels_[depth_];
        level.Entries.clear();
        level.Later.clear();
        level.Begin = begin;
        level.End = end;
    }
    // Writes the gathered fields in the struct's order: as an object, or, for a list's record
    // that is a single unnamed value, as that value.
    void Close(bool listRecord) {
        const std::size_t depth = depth_;
        auto before = [](const Entry& a, const Entry& b) {
            return std::less<const void*>()(a.Place, b.Place);
        };
        std::vector<Entry>& entries = levels_[depth].Entries;
        if (!std::is_sorted(entries.begin(), entries.end(), before)) {
            std::sort(entries.begin(), entries.end(), before);
        }
        const bool bare = listRecord && levels_[depth].Entries.size() == 1 &&
                          levels_[depth].Entries[0].Name == nullptr;
        if (!bare) out_.BeginObject();
        // By index: writing a later entry opens deeper levels, which may grow levels_.
        for (std::size_t i = 0; i < levels_[depth].Entries.size(); ++i) {
            const Entry& e = levels_[depth].Entries[i];
            if (e.Name != nullptr) out_.Key(e.Name);
            if (e.What == Kind::Object) {
                // Copied first: the object's fields open a deeper level, which may grow levels_.
                const auto run = e.Run;
                run(*this, e.Place);
                continue;
            }
            Write(e, depth);
        }
        if (!bare) out_.EndObject();
        --depth_;
    }
    void Write(const Entry& e, std::size_t depth) {
        switch (e.What) {
            case Kind::Int:
                out_.Int(e.Int);
                break;
            case Kind::Bool:
                out_.Bool(e.Bool);
                break;
            case Kind::Float:
                out_.Float(e.Float);
                break;
            case Kind::Text:
                out_.Text(common::AnsiToUtf8(*e.Text));
                break;
            case Kind::Vector:
                out_.BeginObject();
                out_.Key("X");
                out_.Float(e.Vec->X);
                out_.Key("Y");
                out_.Float(e.Vec->Y);
                out_.Key("Z");
                out_.Float(e.Vec->Z);
                out_.EndObject();
                break;
            case Kind::Object:
                break;
            case Kind::Later: {
                // Moved out first: the writing opens deeper levels, which may grow levels_.
                std::function<void()> write = std::move(levels_[depth].Later[e.Later]);
                write();
                break;
            }
        }
    }

    Out& out_;
    std::vector<Level> levels_ = std::vector<Level>(1);
    std::size_t depth_ = 0;
    Entry ignored_{};  // where a field outside the record goes
};

}  // namespace railkit::format
