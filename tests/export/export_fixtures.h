// Small tracks and elements built in code for the export tests, and readers of the outputs.
#pragma once

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "element/element_record.h"
#include "export/exports.h"
#include "geometry/frames.h"
#include "track/track_record.h"

namespace railkit::exports::fixtures {

inline Vector3 F(double x, double y, double z) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

// A closed, banked, climbing and falling circuit of six nodes round an ellipse, with handles of
// different lengths, a lift and a brake segment.
inline track::TrackRecord BankedCircuit() {
    track::TrackRecord t;
    constexpr int kNodes = 6;
    for (int i = 0; i < kNodes; ++i) {
        const double a = 2 * std::numbers::pi * i / kNodes;
        const double x = 40 * std::cos(a), z = 25 * std::sin(a), y = 6 + 5 * std::sin(2 * a);
        const double tx = -40 * std::sin(a), tz = 25 * std::cos(a), ty = 10 * std::cos(2 * a);
        const double k = (i % 2 ? 0.3 : 0.36);
        track::TrackNode n;
        n.Pos = F(x, y, z);
        n.CtrlIn = F(x - k * tx, y - k * ty, z - k * tz);
        n.CtrlOut = F(x + k * tx, y + k * ty, z + k * tz);
        n.Roll = static_cast<float>(0.3 * std::sin(a));
        n.Flag1 = i % 3 == 1;
        t.Nodes.push_back(n);
    }
    t.NodeCount = kNodes;
    t.CompleteCircuit = true;
    t.Segments.resize(kNodes);
    t.SegmentCount = kNodes;
    t.Segments[1].SegType = track::kSegLift;
    t.Segments[1].Lift.Num1 = 2.2222f;
    t.Segments[4].SegType = track::kSegBrake;
    t.Segments[4].Brake.Num1 = 5.5556f;
    t.Segments[2].Tunnel = true;
    return t;
}

// An open S-curve of three nodes, one with a zero-length handle.
inline track::TrackRecord OpenCurve() {
    track::TrackRecord t;
    auto node = [](Vector3 p, Vector3 in, Vector3 out, float roll) {
        track::TrackNode n;
        n.Pos = p;
        n.CtrlIn = in;
        n.CtrlOut = out;
        n.Roll = roll;
        return n;
    };
    t.Nodes = {node(F(0, 1, 0), F(-3, 1, 0), F(4, 1, 0), 0.0f),
               node(F(12, 3, -6), F(9, 2.5, -6), F(15, 3.5, -6), -0.4f),
               node(F(20, 1, 2), F(20, 1, -2), F(20, 1, 2), 0.2f)};
    t.NodeCount = 3;
    t.Segments.resize(2);
    t.SegmentCount = 2;
    return t;
}

// An element of two curves turning right and climbing.
inline element::ElementRecord TurningElement() {
    element::ElementRecord e;
    e.ElemNodeCount = 2;
    e.ElemNodes.resize(3);
    e.ElemNodes[0].CtrlOut = F(5, 0, 0);
    e.ElemNodes[1].Pos = F(12, 2, 6);
    e.ElemNodes[1].CtrlIn = F(10, 1.5, 2);
    e.ElemNodes[1].CtrlOut = F(14, 2.5, 10);
    e.ElemNodes[1].Roll = -0.5f;
    e.ElemNodes[2].Pos = F(10, 4, 18);
    e.ElemNodes[2].CtrlIn = F(12, 3.5, 14);
    e.ElemNodes[2].Roll = 0.1f;
    return e;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> Split(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields;
}

// Python's float(): surrounding white space allowed, the whole rest must be the number.
inline bool PythonFloat(std::string text, double& value) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

}  // namespace railkit::exports::fixtures
