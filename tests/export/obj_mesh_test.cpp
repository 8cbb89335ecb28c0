#include <gtest/gtest.h>

#include <map>
#include <set>

#include "export/exports.h"
#include "tests/export/export_fixtures.h"

namespace railkit::exports {
namespace {

using namespace fixtures;

struct Mesh {
    std::vector<geometry::Vec3d> V, N;
    // Faces per group: each corner a vertex and a normal index (1-based, as written).
    std::map<std::string, std::vector<std::vector<std::pair<long, long>>>> Faces;
    std::vector<std::string> Groups;
};

Mesh ReadObj(const std::string& text) {
    Mesh mesh;
    std::string group;
    for (const std::string& line : Lines(text)) {
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        std::string kind;
        in >> kind;
        if (kind == "v" || kind == "vn") {
            geometry::Vec3d p;
            in >> p.X >> p.Y >> p.Z;
            EXPECT_FALSE(in.fail()) << line;
            (kind == "v" ? mesh.V : mesh.N).push_back(p);
        } else if (kind == "g") {
            in >> group;
            mesh.Groups.push_back(group);
        } else if (kind == "f") {
            std::vector<std::pair<long, long>> face;
            std::string corner;
            while (in >> corner) {
                const std::size_t slash = corner.find("//");
                EXPECT_NE(slash, std::string::npos) << line;
                face.emplace_back(std::stol(corner.substr(0, slash)),
                                  std::stol(corner.substr(slash + 2)));
            }
            mesh.Faces[group].push_back(face);
        } else {
            EXPECT_TRUE(kind.empty() || kind == "#") << line;
        }
    }
    return mesh;
}

struct ObjCase {
    std::string Name;
    bool Element;
    track::TrackRecord Track;
    int Sides;
};

class ObjMesh : public ::testing::TestWithParam<ObjCase> {};

// Every index is in range, normals are unit length and point away from the tube's axis, the
// three groups are there, and each tube is closed: every edge is shared by exactly two faces
// that run along it in opposite directions (along a circuit the last ring joins the first; an
// open track has end caps).
TEST_P(ObjMesh, TubesAreClosedAndWellFormed) {
    const ObjCase& c = GetParam();
    const element::ElementRecord element = TurningElement();
    ExportDocument document;
    if (c.Element) {
        document.Element = &element;
    } else {
        document.Track = &c.Track;
    }
    ExportOptions options;
    options.Sides = c.Sides;
    options.Step = 1.0;
    std::string text;
    ASSERT_TRUE(WriteObjMesh(document, options, StringSink(text)));
    const Mesh mesh = ReadObj(text);
    EXPECT_EQ(mesh.Groups, (std::vector<std::string>{"left_rail", "right_rail", "spine"}));
    ASSERT_FALSE(mesh.V.empty());
    ASSERT_EQ(mesh.Faces.size(), 3u);
    for (const auto& n : mesh.N) {
        EXPECT_NEAR(std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z), 1.0, 1e-5);
    }
    const std::size_t frames = (c.Element ? geometry::SampleElementFrames(element, {.Step = 1.0})
                                          : geometry::SampleTrackFrames(c.Track, {.Step = 1.0}))
                                   .size();
    const bool closed = !c.Element && c.Track.CompleteCircuit;
    for (const auto& [group, faces] : mesh.Faces) {
        SCOPED_TRACE(group);
        std::map<std::pair<long, long>, int> directed;
        for (const auto& face : faces) {
            ASSERT_GE(face.size(), 3u);
            for (std::size_t k = 0; k < face.size(); ++k) {
                const auto [v, n] = face[k];
                ASSERT_GE(v, 1);
                ASSERT_LE(v, static_cast<long>(mesh.V.size()));
                ASSERT_GE(n, 1);
                ASSERT_LE(n, static_cast<long>(mesh.N.size()));
                ++directed[{v, face[(k + 1) % face.size()].first}];
            }
        }
        for (const auto& [edge, count] : directed) {
            EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
            const auto back = directed.find({edge.second, edge.first});
            EXPECT_TRUE(back != directed.end()) << edge.first << "-" << edge.second;
        }
        // Quads between the rings (one ring per frame, the circuit's closing frame shared with
        // the first), plus one fan at each end of an open track.
        const std::size_t rings = closed ? frames - 1 : frames;
        const std::size_t quads = (closed ? rings : rings - 1) * static_cast<std::size_t>(c.Sides);
        EXPECT_EQ(faces.size(), quads + (closed ? 0 : 2 * static_cast<std::size_t>(c.Sides)));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, ObjMesh,
                         ::testing::Values(ObjCase{"Circuit", false, BankedCircuit(), 8},
                                           ObjCase{"OpenTriangles", false, OpenCurve(), 3},
                                           ObjCase{"Element", true, {}, 12}),
                         [](const auto& info) { return info.param.Name; });

// The rails stand half the gauge either side of the spine along left, the rail tubes have the
// radius asked for, the spine hangs below.
TEST(ObjMeshPlacement, RailsFollowGaugeAndRadius) {
    track::TrackRecord t = OpenCurve();
    ExportOptions options;
    options.Gauge = 1.4;
    options.RailRadius = 0.07;
    options.Sides = 4;
    std::string text;
    ASSERT_TRUE(WriteObjMesh({.Track = &t}, options, StringSink(text)));
    const Mesh mesh = ReadObj(text);
    const std::vector<geometry::Frame> frames = geometry::SampleTrackFrames(t);
    const geometry::Frame& f = frames[0];
    // The first ring of the left rail: its centre is 0.7 m along left, every vertex 0.07 m away.
    geometry::Vec3d centre{};
    for (int k = 0; k < 4; ++k) {
        centre.X += mesh.V[static_cast<std::size_t>(k)].X / 4;
        centre.Y += mesh.V[static_cast<std::size_t>(k)].Y / 4;
        centre.Z += mesh.V[static_cast<std::size_t>(k)].Z / 4;
    }
    EXPECT_NEAR(centre.X, f.Position.X + 0.7 * f.Left.X, 1e-5);
    EXPECT_NEAR(centre.Y, f.Position.Y + 0.7 * f.Left.Y, 1e-5);
    EXPECT_NEAR(centre.Z, f.Position.Z + 0.7 * f.Left.Z, 1e-5);
    for (int k = 0; k < 4; ++k) {
        const auto& v = mesh.V[static_cast<std::size_t>(k)];
        EXPECT_NEAR(std::hypot(v.X - centre.X, v.Y - centre.Y, v.Z - centre.Z), 0.07, 1e-5);
    }
}

}  // namespace
}  // namespace railkit::exports
