// Reading and writing .nlelem files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"
#include "element/element_record.h"

namespace railkit::element {

// Loads a .nlelem file into element. Returns false, with the reason in error when given, if path
// is empty, names no file or does not end in ".nlelem" (any case) - element untouched - or if
// the file cannot be read or decoded (element reset, then filled as far as reading got).
bool ReadElementFile(const std::string& path, ElementRecord& element,
                     common::Status* error = nullptr);

// Decodes the bytes of a whole .nlelem file into element, which is reset first.
bool DecodeElement(std::span<const std::uint8_t> bytes, ElementRecord& element,
                   common::Status* error = nullptr);

// Encodes element as a complete file: 76 + 50 * ElemNodeCount bytes of header and curves, then
// its TrailingBytes (68 zero bytes when it has none, 144 + 50 * ElemNodeCount in all).
std::vector<std::uint8_t> EncodeElement(const ElementRecord& element);

// The name an element is saved under: path, with ".nlelem" appended unless it already ends so.
std::string ElementSavePath(const std::string& path);

// Encodes element and replaces the file ElementSavePath(path) atomically; element is not changed.
// On failure the existing file is untouched and the result says why.
common::Status WriteElementFile(const std::string& path, const ElementRecord& element);

}  // namespace railkit::element
