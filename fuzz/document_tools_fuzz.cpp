// Whatever the readers accept must survive everything a user can do with it: the report, both
// previews and every tool, and still encode to a file that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "element/element_io.h"
#include "geometry/element_curve.h"
#include "geometry/track_curve.h"
#include "preview/element_preview.h"
#include "preview/raster_surface.h"
#include "preview/track_preview.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/overview/overview.h"
#include "tools/smoother/node_smoother.h"
#include "tools/track/backwards.h"
#include "tools/track/mirror_track.h"
#include "tools/track/move_track.h"
#include "tools/track/remove_data.h"
#include "tools/track/renamer_3ds.h"
#include "tools/track/rotate_track.h"
#include "tools/track/scale_track.h"
#include "tools/track/shuttle_make.h"
#include "tools/track/tunnel_test.h"
#include "track/track_io.h"

namespace {

using namespace railkit;

// The two previews are drawn into the same surfaces every time, as the window does.
preview::RasterSurface& Plan() {
    static preview::RasterSurface surface;
    return surface;
}

preview::RasterSurface& Side() {
    static preview::RasterSurface surface;
    return surface;
}

void Show(const track::TrackRecord& t) {
    const auto curve = geometry::SampleTrackCurve(t);
    preview::DrawTrackPreview(t, curve, Plan(), Side());
    const std::string report = tools::BuildOverview(t, "C:\\Rides\\Fuzz.nltrack", 1234, curve);
    if (report.empty()) std::abort();
}

void ShowElement(const element::ElementRecord& e) {
    const auto curve = geometry::SampleElementCurve(e);
    preview::DrawElementPreview(e, curve, Plan(), Side());
}

// Encodes the tool's result once; it must decode again.
void Reread(track::TrackRecord& t) {
    const auto bytes = track::EncodeTrack(t);
    track::TrackRecord back;
    if (!track::DecodeTrack(bytes, back)) std::abort();
}

// The choice's low seven bits pick the tool; its top bit says whether the report and the previews
// are made of the file as read or of the tool's result (one of the two per input keeps each run
// short, and the fuzzer flips the bit to reach both).
bool ShowResult(std::uint8_t choice) { return (choice & 0x80) != 0; }

void TrackTools(track::TrackRecord t, std::uint8_t choice) {
    if (!ShowResult(choice)) Show(t);
    switch ((choice & 0x7f) % 12) {
        case 0:
            tools::MirrorTrack(t, tools::kMirrorNorthSouth, true);
            break;
        case 1:
            tools::MoveTrack(t, {5.0f, -5.0f, 5.0f}, true);
            break;
        case 2:
            tools::ScaleTrack(t, 0.0f, true);
            break;
        case 3:
            tools::RotateTrack(t, 90.0f, true);
            break;
        case 4:
            tools::SetTunnels(t, tools::kTunnelToggle);
            break;
        case 5:
            tools::MakeShuttle(t);
            break;
        case 6:
            tools::RebuildBackwards(t);
            break;
        case 7:
            tools::SmoothNodes(t);
            break;
        case 8:
            tools::RenameObject(t, 0, "Renamed.3ds", true);
            break;
        case 9: {
            tools::RemoveFlags all{true, true, true, true, true, true, true,
                                   true, true, true, true, true, true};
            tools::RemoveData(t, all);
            break;
        }
        case 10:
            tools::RemoveData(t, tools::RemoveFlags{false, true, true});
            break;
        default:
            tools::ScaleTrack(t, 2.0f, false);
            break;
    }
    if (ShowResult(choice)) Show(t);
    Reread(t);
}

void ElementTools(element::ElementRecord e, std::uint8_t choice) {
    if (!ShowResult(choice)) ShowElement(e);
    if (choice & 1) {
        tools::ReverseElement(e);
    } else {
        tools::RotateElement(e, static_cast<std::int16_t>((choice & 0x7f) % 3), 45.0f);
    }
    if (ShowResult(choice)) ShowElement(e);
    element::ElementRecord back;
    if (!element::DecodeElement(element::EncodeElement(e), back)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    track::TrackRecord t;
    if (track::DecodeTrack(file, t)) TrackTools(std::move(t), choice);
    element::ElementRecord e;
    if (element::DecodeElement(file, e)) ElementTools(std::move(e), choice);
    return 0;
}
