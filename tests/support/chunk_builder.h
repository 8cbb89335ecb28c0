// Hand-built .nltrack byte fixtures for the reader and writer tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "format/byte_codec.h"
#include "tests/support/own_folder.h"

namespace railkit::testing {

using Bytes = std::vector<std::uint8_t>;

// The own fields of a chunk as written by the caller, framed as tag, Length (every byte after it,
// children included), fields, ChildCount, children.
inline Bytes Chunk(const std::string& tag, const Bytes& fields,
                   const std::vector<Bytes>& children = {}, std::int32_t childCount = -1) {
    format::ByteWriter w;
    w.WriteTag(tag);
    std::size_t childBytes = 0;
    for (const auto& c : children) childBytes += c.size();
    w.WriteLong(static_cast<std::int32_t>(fields.size() + 4 + childBytes));
    w.WriteText(std::string(fields.begin(), fields.end()));
    w.WriteLong(childCount >= 0 ? childCount : static_cast<std::int32_t>(children.size()));
    Bytes out = w.Take();
    for (const auto& c : children) out.insert(out.end(), c.begin(), c.end());
    return out;
}

// The root chunk with the given version and children.
inline Bytes Root(const std::vector<Bytes>& children, std::int32_t childCount = -1,
                  const std::string& tag = "NLIM") {
    Bytes fields = {1, 3, 0, 0};
    fields.resize(4 + 16, 0);
    return Chunk(tag, fields, children, childCount);
}

// Builds the own fields of a chunk with a ByteWriter.
template <class Fn>
Bytes Fields(Fn&& fn) {
    format::ByteWriter w;
    fn(w);
    return w.Take();
}

// A fresh temporary folder, removed when the object goes.
class TempDir {
  public:
    TempDir() : path_(MakeOwnFolder("railkit-test")) {}
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace railkit::testing
