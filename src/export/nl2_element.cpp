// The NoLimits 2 element XML and the text of what it cannot hold.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/unicode_text.h"
#include "common/used_count.h"
#include "export/export_frames.h"

namespace railkit::exports {
namespace {

// Roll points stand at every node and at least this often (metres).
constexpr double kRollSpacing = 5.0;
// Enough digits that every 32-bit float reads back as itself.
constexpr int kDigits = 8;

// text as XML character data: valid UTF-8 (a malformed byte becomes U+FFFD), without control
// characters, with &, < and > escaped.
std::string XmlText(const std::string& text) {
    const std::string utf8 = common::Utf16ToUtf8(common::Utf8ToUtf16(text));
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                // The cast matters where char is signed: bytes of multi-byte UTF-8 characters
                // would be negative, count as below 0x20 and be replaced by spaces. Tab and line
                // feed are kept; a carriage return becomes a space.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                    out += ' ';
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// kDigits counts digits after the point, so each coordinate carries nine significant digits, which
// is what a 32-bit float needs to survive the round trip.
void Vertex(TextSink& out, const Vector3& p, bool strict) {
    out.Put("<vertex><x>").Scientific(p.X, kDigits).Put("</x><y>").Scientific(p.Y, kDigits);
    out.Put("</y><z>").Scientific(p.Z, kDigits).Put("</z>");
    if (strict) out.Put("<strict>true</strict>");
    out.Put("</vertex>\n");
}

struct CurveNodes {
    const Vector3* Pos;
    const Vector3* CtrlIn;
    const Vector3* CtrlOut;
};

// Visits every node's Pos, CtrlIn and CtrlOut in running order, then the closing node.
template <class Visit>
void ForEachPiece(const ExportDocument& document, Visit visit) {
    if (document.Track) {
        const track::TrackRecord& t = *document.Track;
        const std::size_t count = common::UsedCount(t.NodeCount, t.Nodes);
        // A track with a single node still gives one vertex without handles, while an element with
        // fewer than two nodes gives none.
        if (count < 2) {
            if (count == 1) visit(t.Nodes[0].Pos, nullptr, nullptr);
            return;
        }
        // With 4 nodes an open track has 3 pieces and a circuit 4, the last running from node 3
        // back to node 0.
        const std::size_t pieces = t.CompleteCircuit ? count : count - 1;
        for (std::size_t b = 0; b < pieces; ++b) {
            // Passes the first three Bezier points of the piece: its start, the handle leaving it
            // and the handle arriving at the next node. The fourth point is the position given by
            // the following call, so no node is written twice in between.
            visit(t.Nodes[b].Pos, &t.Nodes[b].CtrlOut, &t.Nodes[(b + 1) % count].CtrlIn);
        }
        // Supplies the end point of the last piece. With 4 nodes this is node 3 on an open track
        // (3 % 4) and node 0 again on a circuit (4 % 4).
        visit(t.Nodes[pieces % count].Pos, nullptr, nullptr);
    } else if (document.Element) {
        const element::ElementRecord& e = *document.Element;
        const std::size_t count =
            e.ElemNodeCount < 1 ? 0
                                : common::UsedCount(std::int64_t{e.ElemNodeCount} + 1, e.ElemNodes);
        if (count < 2) return;
        for (std::size_t k = 0; k + 1 < count; ++k) {
            visit(e.ElemNodes[k].Pos, &e.ElemNodes[k].CtrlOut, &e.ElemNodes[k + 1].CtrlIn);
        }
        visit(e.ElemNodes[count - 1].Pos, nullptr, nullptr);
    }
}

// value with decimals digits after the point, whatever the locale.
std::string Decimal(double value, int decimals) {
    // The largest double has 309 digits before the point, so 400 characters also hold the sign,
    // the point and the one or two decimals asked for here.
    char text[400];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return std::string(text, result.ptr);
}

std::string Metres(double value) { return Decimal(value, 2); }

// 10 m/s reads "36.0 km/h (10.00 m/s)".
std::string Speed(float metresPerSecond) {
    return Decimal(metresPerSecond * 3.6, 1) + " km/h (" + Decimal(metresPerSecond, 2) + " m/s)";
}

// Keeps the low 24 bits as six hex digits: 255 gives "#0000FF". The cast to unsigned lets a
// negative value print without a sign, so -1 gives "#FFFFFF".
std::string Colour(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(value) & 0xFFFFFFu);
    return text;
}

}  // namespace

common::Status WriteNl2Element(const ExportDocument& document, const ExportOptions& options,
                               const ByteSink& sink) {
    TextSink out(sink);
    out.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><element>\n<description>");
    out.Put(XmlText(options.Description)).Put("</description>\n");
    ForEachPiece(document, [&](const Vector3& pos, const Vector3* out1, const Vector3* in2) {
        Vertex(out, pos, true);
        if (out1) Vertex(out, *out1, false);
        if (in2) Vertex(out, *in2, false);
    });

    const double length = DocumentLength(document);
    // A finer step is honoured but a coarser one is not: 0.5 stays 0.5, 20 becomes 5.
    const double step = std::min(StepOf(options, kRollSpacing), kRollSpacing);
    // The visitor returns false both for a bad frame and for a failed sink, so this flag records
    // which of the two ended the walk.
    bool finite = true;
    VisitDocumentFrames(document, step, [&](const geometry::Frame& f) {
        if (!FrameIsFinite(f)) {
            finite = false;
            return false;
        }
        // The position along the curve as a share of its length: 25 m of 100 m gives 0.25. The
        // clamp absorbs a distance that rounding puts just past the end, and a curve without
        // length gets 0 instead of a division by zero.
        const double coord = length > 0 ? std::clamp(f.Distance / length, 0.0, 1.0) : 0.0;
        out.Put("<roll><ux>").Scientific(f.Up.X, kDigits).Put("</ux><uy>");
        out.Scientific(f.Up.Y, kDigits).Put("</uy><uz>").Scientific(f.Up.Z, kDigits);
        // The rx, ry and rz values are the frame's left vector negated, so they point to the
        // right.
        out.Put("</uz><rx>").Scientific(-f.Left.X, kDigits).Put("</rx><ry>");
        out.Scientific(-f.Left.Y, kDigits).Put("</ry><rz>").Scientific(-f.Left.Z, kDigits);
        out.Put("</rz><coord>").Scientific(coord, kDigits);
        out.Put("</coord><strict>false</strict></roll>\n");
        return !out.Failed();
    });
    // Text may already have reached the sink by now; the failed Status is what tells the caller
    // not to use it.
    if (!finite) return NonFiniteFrameFailure();
    out.Put("</element></root>\n");
    return out.Finish() ? common::Status::Success() : WriteFailure();
}

std::string SectionsText(const ExportDocument& document, const std::string& elementName,
                         const std::string& description) {
    std::string text = elementName + ": " + description + "\n";
    text +=
        "A NoLimits 2 element holds only the curve and its roll. Set these again in NoLimits 2:\n";
    // Also taken when neither document is set.
    if (!document.Track) {
        text += "(nothing: an element has no segments)\n";
        return text;
    }
    const track::TrackRecord& t = *document.Track;
    const std::size_t nodes = common::UsedCount(t.NodeCount, t.Nodes);
    // The same count as in ForEachPiece, because segment s belongs to the piece from node s to the
    // next one.
    const std::size_t pieces = nodes < 2 ? 0 : (t.CompleteCircuit ? nodes : nodes - 1);
    // Stored segments beyond the last piece have no stretch of track and get no line.
    const std::size_t segments = std::min(pieces, common::UsedCount(t.SegmentCount, t.Segments));

    // Where each segment starts and ends, from the frames at the nodes.
    std::vector<double> starts;
    starts.reserve(pieces + 1);
    // Frames between nodes are skipped, so starts[s] is where segment s begins and starts[s + 1]
    // where it ends. A circuit needs the closing frame as well, hence the room for pieces + 1.
    VisitDocumentFrames(document, kRollSpacing, [&](const geometry::Frame& f) {
        if (f.AtNode) starts.push_back(f.Distance);
        return true;
    });
    bool any = false;
    for (std::size_t s = 0; s < segments; ++s) {
        const track::TrackSegment& seg = t.Segments[s];
        std::string kind;
        switch (seg.SegType) {
            // Leaves kind empty, so a normal segment is listed only for its tunnel or colours.
            case track::kSegNormal:
                break;
            case track::kSegStation:
                kind = "station, " + Speed(seg.Station.Num6);
                break;
            case track::kSegLift:
                kind = "lift, " + Speed(seg.Lift.Num1);
                break;
            case track::kSegTransport:
                kind = "transport, " + Speed(seg.Transport.Num1);
                break;
            case track::kSegBrake:
                kind = "brake, " + Speed(seg.Brake.Num1);
                break;
            default:
                kind = "unknown kind " + std::to_string(seg.SegType);
        }
        std::string extras;
        if (seg.Tunnel) extras += ", tunnel";
        if (seg.CustomColors) {
            extras += ", colours " + Colour(seg.Color1) + " " + Colour(seg.Color2) + " " +
                      Colour(seg.Color3);
        }
        if (kind.empty() && extras.empty()) continue;
        // Without a kind in front, the leading ", " has to go: ", tunnel" becomes "tunnel".
        if (kind.empty()) extras.erase(0, 2);
        // Should the walk have given fewer node frames than expected, the start falls back to 0
        // and the end to the start, which keeps both lookups within the vector.
        const double from = s < starts.size() ? starts[s] : 0.0;
        const double to = s + 1 < starts.size() ? starts[s + 1] : from;
        // The modulo names the closing node of a circuit: with 5 nodes, segment 4 runs from node 4
        // to node 0. It cannot divide by zero, as having a segment here requires at least two
        // nodes.
        text += "Segment " + std::to_string(s) + " (node " + std::to_string(s) + " to node " +
                std::to_string((s + 1) % nodes) + "), " + Metres(from) + " m to " + Metres(to) +
                " m: " + kind + extras + "\n";
        any = true;
    }
    if (!any) text += "(nothing: every segment is plain track without tunnel or own colours)\n";
    return text;
}

}  // namespace railkit::exports
