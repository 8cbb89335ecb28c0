#include "preview/preview_sheet.h"

#include <algorithm>

namespace railkit::preview {

RasterSurface RasterSheet(const RasterSurface& left, const RasterSurface& right) {
    RasterSurface sheet(left.Width() + kSheetGap + right.Width(),
                        std::max(left.Height(), right.Height()));
    sheet.Clear(kSheetGapColour);
    sheet.Blit(left, 0, 0);
    sheet.Blit(right, left.Width() + kSheetGap, 0);
    return sheet;
}

std::string SvgSheet(SvgSurface& left, SvgSurface& right) {
    return SvgDocument(left.Width() + kSheetGap + right.Width(),
                       std::max(left.Height(), right.Height()), kSheetGapColour,
                       {{&left, 0}, {&right, left.Width() + kSheetGap}});
}

bool WriteSvgSheet(const SvgSheetView& left, const SvgSheetView& right,
                   const common::ByteSink& sink) {
    // The sizes as the surfaces take them.
    const int leftWidth = std::max(left.Width, 0), rightWidth = std::max(right.Width, 0);
    const int height = std::max({left.Height, right.Height, 0});
    SvgOutput out(sink);
    WriteSvgDocument(leftWidth + kSheetGap + rightWidth, height, kSheetGapColour,
                     {{leftWidth, left.Height, 0, left.Draw},
                      {rightWidth, right.Height, leftWidth + kSheetGap, right.Draw}},
                     out);
    return out.Ok();
}

}  // namespace railkit::preview
