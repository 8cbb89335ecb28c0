// A drawing surface for tests that keeps every call it receives.
#pragma once

#include <vector>

#include "preview/drawing_surface.h"

namespace railkit::preview {

// One recorded call. For Fill, X2 and Y2 hold the width and height, not a second corner, and
// Pixels is set only for Width. The recorder fills these fields by position, so reordering them
// would misplace values.
struct DrawCall {
    enum Kind { Clear, Width, Line, Point, Fill } What;
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    Rgb Colour;
    int Pixels = 0;
};

// Each override appends its arguments unrounded and unclipped, in order of arrival, so tests can
// check exact coordinates and the sequence of calls.
class RecordingSurface : public DrawingSurface {
  public:
    std::vector<DrawCall> Calls;

    void Clear(Rgb colour) override { Calls.push_back({DrawCall::Clear, 0, 0, 0, 0, colour}); }
    void SetLineWidth(int pixels) override {
        Calls.push_back({DrawCall::Width, 0, 0, 0, 0, {}, pixels});
    }
    void Line(float x1, float y1, float x2, float y2, Rgb colour) override {
        Calls.push_back({DrawCall::Line, x1, y1, x2, y2, colour});
    }
    void Point(float x, float y, Rgb colour) override {
        Calls.push_back({DrawCall::Point, x, y, 0, 0, colour});
    }
    void FillRect(float x, float y, float w, float h, Rgb colour) override {
        Calls.push_back({DrawCall::Fill, x, y, w, h, colour});
    }

    std::vector<DrawCall> Of(DrawCall::Kind kind) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Calls) {
            if (c.What == kind) out.push_back(c);
        }
        return out;
    }
    // Keeps the order of the calls, so a test can pick out a line by its index.
    std::vector<DrawCall> LinesIn(Rgb colour) const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : Of(DrawCall::Line)) {
            if (c.Colour == colour) out.push_back(c);
        }
        return out;
    }
};

}  // namespace railkit::preview
