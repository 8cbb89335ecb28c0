#include "preview/png_encoder.h"

#if defined(RAILKIT_HAVE_STB)
#if defined(__GNUC__)
// The unused writers of the header (BMP, TGA, ...) are only reported at the end of the file.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
#endif

namespace railkit::preview {
namespace {

#if defined(RAILKIT_HAVE_STB)
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
#endif

}  // namespace

bool PngSupported() {
#if defined(RAILKIT_HAVE_STB)
    return true;
#else
    return false;
#endif
}

std::vector<std::uint8_t> EncodePng(const RasterSurface& surface) {
    std::vector<std::uint8_t> png;
#if defined(RAILKIT_HAVE_STB)
    if (surface.Width() < 1 || surface.Height() < 1) return png;
    if (!stbi_write_png_to_func(Append, &png, surface.Width(), surface.Height(), 3, surface.Data(),
                                surface.Stride())) {
        png.clear();
    }
#else
    (void)surface;
#endif
    return png;
}

std::vector<std::uint8_t> EncodePngRgba(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> png;
#if defined(RAILKIT_HAVE_STB)
    if (width < 1 || height < 1 || rgba == nullptr) return png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba, 4 * width)) png.clear();
#else
    (void)width;
    (void)height;
    (void)rgba;
#endif
    return png;
}

}  // namespace railkit::preview
