/*
 * Writes three fixture documents as NoLimits 2 element XML and reads the text back with plain
 * string searches, so the writer is judged by its text alone. Parse turns that text into vertices
 * and roll points, while OwnPieces takes the expected cubics straight from the document's nodes.
 * The written and the expected curve are then evaluated at the same parameters, and the roll
 * points are held against frames sampled from the same document. A last test compares the sections
 * text with node distances from such frames.
 */
#include <gtest/gtest.h>

#include "export/exports.h"
#include "tests/export/export_fixtures.h"

namespace railkit::exports {
namespace {

using namespace fixtures;

struct Point {
    double X = 0, Y = 0, Z = 0;
};

// A strict vertex ends one spline piece and starts the next; the others are inner control points.
struct Vertex {
    Point P;
    bool Strict = false;
};

struct RollPoint {
    Point Up, Right;
    double Coord = 0;
};

// The text between <tag> and </tag> from position at on, moving at past it.
bool Take(const std::string& xml, const std::string& tag, std::size_t& at, std::string& value) {
    // The tags are matched literally, so one with attributes would not be found. When either tag
    // is missing, at and value keep what they held.
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const std::size_t start = xml.find(open, at);
    if (start == std::string::npos) return false;
    const std::size_t end = xml.find(close, start);
    if (end == std::string::npos) return false;
    // With tag x around the text 1, the opening tag is 3 long and the closing one starts at 4, so
    // one character is copied and at becomes 8.
    value = xml.substr(start + open.size(), end - start - open.size());
    at = end + close.size();
    return true;
}

double Number(const std::string& text) {
    double value = 0;
    EXPECT_TRUE(PythonFloat(text, value)) << text;
    // The %e form: one digit, a point, the decimals, "e", a sign and two digits or more.
    EXPECT_NE(text.find('e'), std::string::npos) << text;
    return value;
}

Point XYZ(const std::string& block, const char* x, const char* y, const char* z) {
    std::size_t at = 0;
    std::string a, b, c;
    // The three calls share at, so the tags must follow each other in the order given; y written
    // before x makes this fail.
    EXPECT_TRUE(Take(block, x, at, a) && Take(block, y, at, b) && Take(block, z, at, c));
    return {Number(a), Number(b), Number(c)};
}

void Parse(const std::string& xml, std::vector<Vertex>& vertices, std::vector<RollPoint>& rolls) {
    std::size_t at = 0;
    std::string block;
    // Take leaves probe alone when it finds nothing, so at ends just past the last vertex and the
    // roll loop goes on from there. A roll written before that point would be missed.
    for (std::size_t probe = at; Take(xml, "vertex", probe, block); at = probe) {
        Vertex v;
        v.P = XYZ(block, "x", "y", "z");
        v.Strict = block.find("<strict>true</strict>") != std::string::npos;
        vertices.push_back(v);
    }
    for (std::size_t probe = at; Take(xml, "roll", probe, block); at = probe) {
        RollPoint r;
        r.Up = XYZ(block, "ux", "uy", "uz");
        r.Right = XYZ(block, "rx", "ry", "rz");
        std::size_t c = 0;
        std::string coord;
        EXPECT_TRUE(Take(block, "coord", c, coord));
        r.Coord = Number(coord);
        EXPECT_NE(block.find("<strict>false</strict>"), std::string::npos);
        rolls.push_back(r);
    }
}

// A clamped B-spline of degree p over control points with uniform inner knots, by the
// Cox-de Boor recursion of its definition.
Point ClampedBSpline(const std::vector<Point>& control, double t) {
    const int n = static_cast<int>(control.size());
    // Four points give degree 3 and no inner knots: 0 four times, then 1 four times, which makes
    // the spline a plain cubic Bezier curve. Fewer points lower the degree; six would add inner
    // knots at 1/3 and 2/3.
    const int p = std::min(n - 1, 3);
    std::vector<double> knots;
    for (int i = 0; i <= p; ++i) knots.push_back(0.0);
    const int inner = n - p - 1;
    for (int i = 1; i <= inner; ++i) knots.push_back(static_cast<double>(i) / (inner + 1));
    for (int i = 0; i <= p; ++i) knots.push_back(1.0);
    const int m = static_cast<int>(knots.size());
    auto basis = [&](auto& self, int i, int k, double u) -> double {
        if (k == 0) {
            // The spans are half open, so t = 1 would fall in none and the curve would drop to the
            // origin there. The last span of non-zero width therefore takes in its right end.
            const bool last = u >= 1.0 && knots[i + 1] == 1.0 && knots[i] < 1.0;
            return (knots[i] <= u && u < knots[i + 1]) || last ? 1.0 : 0.0;
        }
        double value = 0;
        // Repeated knots make spans of zero width; their term counts as zero, which avoids
        // dividing 0 by 0.
        if (knots[i + k] > knots[i]) {
            value += (u - knots[i]) / (knots[i + k] - knots[i]) * self(self, i, k - 1, u);
        }
        if (i + k + 1 < m && knots[i + k + 1] > knots[i + 1]) {
            value += (knots[i + k + 1] - u) / (knots[i + k + 1] - knots[i + 1]) *
                     self(self, i + 1, k - 1, u);
        }
        return value;
    };
    Point out;
    for (int i = 0; i < n; ++i) {
        const double b = basis(basis, i, p, t);
        out.X += b * control[static_cast<std::size_t>(i)].X;
        out.Y += b * control[static_cast<std::size_t>(i)].Y;
        out.Z += b * control[static_cast<std::size_t>(i)].Z;
    }
    return out;
}

// The document's own curve: each segment's cubic in Bernstein form, in double.
Point OwnCurve(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * a.X + w1 * b.X + w2 * c.X + w3 * d.X, w0 * a.Y + w1 * b.Y + w2 * c.Y + w3 * d.Y,
            w0 * a.Z + w1 * b.Z + w2 * c.Z + w3 * d.Z};
}

struct Piece {
    Vector3 A, B, C, D;
};

std::vector<Piece> OwnPieces(const ExportDocument& document) {
    std::vector<Piece> pieces;
    if (document.Track) {
        const track::TrackRecord& t = *document.Track;
        const std::size_t n = t.Nodes.size();
        // A circuit has as many pieces as nodes, the modulo leading the last one back to node 0;
        // an open track has one fewer. With 4 nodes that is 4 or 3.
        const std::size_t count = t.CompleteCircuit ? n : n - 1;
        for (std::size_t b = 0; b < count; ++b) {
            const auto& from = t.Nodes[b];
            const auto& to = t.Nodes[(b + 1) % n];
            pieces.push_back({from.Pos, from.CtrlOut, to.CtrlIn, to.Pos});
        }
    } else {
        const auto& nodes = document.Element->ElemNodes;
        // Adding to k instead of subtracting from the unsigned size lets an empty list give no
        // pieces.
        for (std::size_t k = 0; k + 1 < nodes.size(); ++k) {
            pieces.push_back(
                {nodes[k].Pos, nodes[k].CtrlOut, nodes[k + 1].CtrlIn, nodes[k + 1].Pos});
        }
    }
    return pieces;
}

struct ElementCase {
    std::string Name;
    int Document;  // 0 circuit, 1 open curve, 2 element
};

class Nl2Element : public ::testing::TestWithParam<ElementCase> {};

// The written vertices, read as NoLimits 2 spline control points (cut at strict vertices, each
// piece a clamped B-spline), give the document's own curve to a micrometre; the roll points
// are the frames' up and right at every node and at most 5 m apart, coord the fraction of the
// length.
TEST_P(Nl2Element, VerticesAreTheCurveAndRollsTheFrames) {
    // The document holds pointers to these records, so they must stay alive until the last
    // comparison.
    const track::TrackRecord circuit = BankedCircuit(), open = OpenCurve();
    const element::ElementRecord element = TurningElement();
    ExportDocument document;
    // One pointer is set per case; OwnPieces and the frame sampling below choose their branch by
    // whether Track is set.
    if (GetParam().Document == 0) document.Track = &circuit;
    if (GetParam().Document == 1) document.Track = &open;
    if (GetParam().Document == 2) document.Element = &element;
    ExportOptions options;
    options.Description = "From <a & b>.nltrack by the program";
    std::string xml;
    ASSERT_TRUE(WriteNl2Element(document, options, StringSink(xml)));

    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><element>\n", 0), 0u);
    EXPECT_NE(xml.find("<description>From &lt;a &amp; b&gt;.nltrack by the program</description>"),
              std::string::npos);
    EXPECT_NE(xml.find("</element></root>"), std::string::npos);

    std::vector<Vertex> vertices;
    std::vector<RollPoint> rolls;
    Parse(xml, vertices, rolls);
    const std::vector<Piece> own = OwnPieces(document);
    // Each piece brings three new vertices, and the very first vertex is the extra one: two pieces
    // give 7.
    ASSERT_EQ(vertices.size(), 3 * own.size() + 1);

    // Cut at strict vertices, each piece shares its end with the next one's start.
    std::size_t piece = 0;
    std::vector<Point> control{vertices[0].P};
    ASSERT_TRUE(vertices[0].Strict);
    for (std::size_t i = 1; i < vertices.size(); ++i) {
        control.push_back(vertices[i].P);
        if (!vertices[i].Strict) continue;
        ASSERT_LT(piece, own.size());
        ASSERT_EQ(control.size(), 4u);
        const Piece& p = own[piece];
        // Both ends are among the 201 samples, so t = 1 also goes through the closing case of the
        // basis function.
        for (int s = 0; s <= 200; ++s) {
            const double t = s / 200.0;
            const Point written = ClampedBSpline(control, t);
            const Point expected = OwnCurve(p.A, p.B, p.C, p.D, t);
            EXPECT_NEAR(written.X, expected.X, 1e-6);
            EXPECT_NEAR(written.Y, expected.Y, 1e-6);
            EXPECT_NEAR(written.Z, expected.Z, 1e-6);
        }
        control = {vertices[i].P};
        ++piece;
    }
    // Fails when the last vertex is not strict, since its piece would then be gathered but not
    // compared.
    EXPECT_EQ(piece, own.size());
    if (document.Track && document.Track->CompleteCircuit) {
        EXPECT_EQ(vertices.back().P.X, vertices.front().P.X);
        EXPECT_EQ(vertices.back().P.Z, vertices.front().P.Z);
    }

    // The step must match the spacing of the written roll points, or counts and indices would not
    // line up.
    const std::vector<geometry::Frame> frames =
        document.Track ? geometry::SampleTrackFrames(*document.Track, {.Step = 5.0})
                       : geometry::SampleElementFrames(*document.Element, {.Step = 5.0});
    ASSERT_EQ(rolls.size(), frames.size());
    const double length = frames.back().Distance;
    for (std::size_t i = 0; i < rolls.size(); ++i) {
        SCOPED_TRACE(i);
        const RollPoint& r = rolls[i];
        const geometry::Frame& f = frames[i];
        EXPECT_NEAR(r.Up.X, f.Up.X, 1e-7);
        EXPECT_NEAR(r.Up.Y, f.Up.Y, 1e-7);
        EXPECT_NEAR(r.Up.Z, f.Up.Z, 1e-7);
        // The file holds right and the frames hold left, so the sign changes.
        EXPECT_NEAR(r.Right.X, -f.Left.X, 1e-7);
        EXPECT_NEAR(r.Right.Y, -f.Left.Y, 1e-7);
        EXPECT_NEAR(r.Right.Z, -f.Left.Z, 1e-7);
        EXPECT_NEAR(r.Coord, f.Distance / length, 1e-8);
        if (i > 0) {
            EXPECT_GT(r.Coord, rolls[i - 1].Coord);
            // Coord is a fraction, so a gap is turned back into metres: 0.025 on 200 m is 5 m.
            EXPECT_LE((r.Coord - rolls[i - 1].Coord) * length, 5.0 + 1e-6);
        }
    }
    EXPECT_EQ(rolls.front().Coord, 0.0);
    EXPECT_NEAR(rolls.back().Coord, 1.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Documents, Nl2Element,
                         ::testing::Values(ElementCase{"Circuit", 0}, ElementCase{"Open", 1},
                                           ElementCase{"Element", 2}),
                         [](const auto& info) { return info.param.Name; });

// The text beside the element lists every segment the element cannot describe, with where it
// runs and its speed; plain segments are left out.
TEST(Nl2ElementSections, ListKindsSpeedsAndTunnels) {
    const track::TrackRecord track = BankedCircuit();
    const std::string text = SectionsText({.Track = &track}, "ride.nl2elem", "from ride.nltrack");
    const std::vector<std::string> lines = Lines(text);
    // The heading, one line whose text is not compared, and three segments.
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_EQ(lines[0], "ride.nl2elem: from ride.nltrack");
    const std::vector<geometry::Frame> frames = geometry::SampleTrackFrames(track, {.Step = 5.0});
    std::vector<double> nodes;
    for (const auto& f : frames) {
        if (f.AtNode) nodes.push_back(f.Distance);
    }
    auto metres = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    // The speed stands in both units: 8.0 / 3.6 gives 2.22, and for the brake 20.0 / 3.6 gives
    // 5.56.
    EXPECT_EQ(lines[2], "Segment 1 (node 1 to node 2), " + metres(nodes[1]) + " m to " +
                            metres(nodes[2]) + " m: lift, 8.0 km/h (2.22 m/s)");
    EXPECT_EQ(lines[3], "Segment 2 (node 2 to node 3), " + metres(nodes[2]) + " m to " +
                            metres(nodes[3]) + " m: tunnel");
    EXPECT_EQ(lines[4], "Segment 4 (node 4 to node 5), " + metres(nodes[4]) + " m to " +
                            metres(nodes[5]) + " m: brake, 20.0 km/h (5.56 m/s)");

    const element::ElementRecord element = TurningElement();
    EXPECT_NE(SectionsText({.Element = &element}, "e.nl2elem", "x").find("no segments"),
              std::string::npos);
}

}  // namespace
}  // namespace railkit::exports
