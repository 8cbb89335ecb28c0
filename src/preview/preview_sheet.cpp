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

std::string SvgSheet(const SvgSurface& left, const SvgSurface& right) {
    return SvgDocument(left.Width() + kSheetGap + right.Width(),
                       std::max(left.Height(), right.Height()), kSheetGapColour,
                       {{&left, 0}, {&right, left.Width() + kSheetGap}});
}

}  // namespace railkit::preview
