// Feeds arbitrary bytes to the element decoder; whatever it accepts must encode and decode again
// to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "element/element_io.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    railkit::element::ElementRecord element;
    if (!railkit::element::DecodeElement(std::span(data, size), element)) return 0;
    const auto first = railkit::element::EncodeElement(element);
    railkit::element::ElementRecord again;
    if (!railkit::element::DecodeElement(first, again)) std::abort();
    if (railkit::element::EncodeElement(again) != first) std::abort();
    return 0;
}
