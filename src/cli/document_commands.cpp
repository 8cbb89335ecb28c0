// dump and convert.
#include <charconv>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/commands.h"
#include "common/ansi_text.h"

namespace railkit::cli {
namespace {

// Keys keep the record's field order; floats are stored as 32-bit values, so they print as the
// shortest text that reads back to the same float (and -0 stays -0).
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

Json Text(const std::string& ansi) { return common::AnsiToUtf8(ansi); }

Json Vec(const Vector3& v) { return Json{{"X", v.X}, {"Y", v.Y}, {"Z", v.Z}}; }

// Records 0 .. count - 1 of a list (those the vector holds).
template <class T, class Fn>
Json List(std::int32_t count, const std::vector<T>& items, Fn&& f) {
    Json list = Json::array();
    for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < items.size(); ++i) {
        list.push_back(f(items[static_cast<std::size_t>(i)]));
    }
    return list;
}

Json SegmentJson(const track::TrackSegment& s) {
    const auto& st = s.Station;
    const auto& l = s.Lift;
    const auto& tr = s.Transport;
    const auto& b = s.Brake;
    return Json{
        {"SegType", s.SegType},
        {"Color1", s.Color1},
        {"Color2", s.Color2},
        {"Color3", s.Color3},
        {"CustomColors", s.CustomColors},
        {"Tunnel", s.Tunnel},
        {"Station", {{"Num1", st.Num1}, {"Num2", st.Num2}, {"Num3", st.Num3}, {"Num4", st.Num4},
                     {"Flag1", st.Flag1}, {"Num5", st.Num5}, {"Byte1", st.Byte1},
                     {"Byte2", st.Byte2}, {"Byte3", st.Byte3}, {"Flag2", st.Flag2},
                     {"Num6", st.Num6}, {"Num7", st.Num7}, {"Num8", st.Num8},
                     {"Flag3", st.Flag3}, {"Num9", st.Num9}, {"Num10", st.Num10},
                     {"Num11", st.Num11}}},
        {"Lift", {{"Num1", l.Num1}, {"Num2", l.Num2}, {"Num3", l.Num3}, {"Byte1", l.Byte1},
                  {"Flag1", l.Flag1}, {"Flag2", l.Flag2}}},
        {"Transport", {{"Num1", tr.Num1}, {"Num2", tr.Num2}, {"Num3", tr.Num3},
                       {"Byte1", tr.Byte1}, {"Flag1", tr.Flag1}, {"Flag2", tr.Flag2}}},
        {"Brake", {{"Flag1", b.Flag1}, {"Flag2", b.Flag2}, {"Num1", b.Num1}, {"Num2", b.Num2},
                   {"Num3", b.Num3}, {"Flag3", b.Flag3}, {"Num4", b.Num4}, {"Num5", b.Num5},
                   {"Num6", b.Num6}, {"Num7", b.Num7}, {"Flag4", b.Flag4}, {"Flag5", b.Flag5}}},
    };
}

Json TrackJson(const track::TrackRecord& t) {
    Json j;
    j["NlimLength"] = t.NlimLength;
    j["NlimChildCount"] = t.NlimChildCount;
    j["FileVersion"] = Json::array({t.FileVersion[0], t.FileVersion[1], t.FileVersion[2], t.FileVersion[3]});
    j["TrckLength"] = t.TrckLength;
    j["TrckChildCount"] = t.TrckChildCount;
    j["TrackType"] = t.TrackType;
    j["TrainCount"] = t.TrainCount;
    j["CarsPerTrain"] = t.CarsPerTrain;
    j["Trains"] = List(t.TrainCount, t.Trains, [](const track::TrainRec& r) {
        return Json{{"Flag", r.Flag}, {"Color1", r.Color1}, {"Color2", r.Color2},
                    {"Color3", r.Color3}, {"Color4", r.Color4}, {"Text", Text(r.Text)}};
    });
    const std::int32_t colors[8] = {t.TrackColor1, t.TrackColor2, t.TrackColor3, t.TrackColor4,
                                    t.TrackColor5, t.TrackColor6, t.TrackColor7, t.TrackColor8};
    for (int i = 0; i < 8; ++i) j["TrackColor" + std::to_string(i + 1)] = colors[i];
    j["InfoLength"] = t.InfoLength;
    j["InfoChildCount"] = t.InfoChildCount;
    j["AuthorComment"] = Text(t.AuthorComment);
    j["BezrLength"] = t.BezrLength;
    j["BezrChildCount"] = t.BezrChildCount;
    j["NodeCount"] = t.NodeCount;
    j["Nodes"] = List(t.NodeCount, t.Nodes, [](const track::TrackNode& n) {
        return Json{{"Pos", Vec(n.Pos)},     {"CtrlIn", Vec(n.CtrlIn)}, {"CtrlOut", Vec(n.CtrlOut)},
                    {"Roll", n.Roll},        {"Flag1", n.Flag1},        {"Flag2", n.Flag2},
                    {"Flag3", n.Flag3}};
    });
    j["SegmLength"] = t.SegmLength;
    j["SegmChildCount"] = t.SegmChildCount;
    j["CompleteCircuit"] = t.CompleteCircuit;
    j["SegmentCount"] = t.SegmentCount;
    j["Segments"] = List(t.SegmentCount, t.Segments, SegmentJson);
    j["SuppLength"] = t.SuppLength;
    j["SuppChildCount"] = t.SuppChildCount;
    j["FundLength"] = t.FundLength;
    j["FundChildCount"] = t.FundChildCount;
    j["FundNodeCount"] = t.FundNodeCount;
    j["FundNodes"] = List(t.FundNodeCount, t.FundNodes, [](const track::FundNode& f) {
        return Json{{"Pos", Vec(f.Pos)}, {"Flag1", f.Flag1}, {"Num1", f.Num1},
                    {"Flag2", f.Flag2},  {"Num2", f.Num2}};
    });
    j["RascLength"] = t.RascLength;
    j["RascChildCount"] = t.RascChildCount;
    j["PrefabNodeCount"] = t.PrefabNodeCount;
    j["PrefabNodes"] = List(t.PrefabNodeCount, t.PrefabNodes, [](const track::PrefabNode& p) {
        return Json{{"SupportCount", p.SupportCount},
                    {"Supports", List(p.SupportCount, p.Supports, [](const track::PrefabSupport& s) {
                         return Json{{"SupportType", s.SupportType}, {"Value", s.Value}};
                     })}};
    });
    j["FrenLength"] = t.FrenLength;
    j["FrenChildCount"] = t.FrenChildCount;
    j["FreeNodeCount"] = t.FreeNodeCount;
    j["FreeNodes"] = List(t.FreeNodeCount, t.FreeNodes, Vec);
    j["TubeLength"] = t.TubeLength;
    j["TubeChildCount"] = t.TubeChildCount;
    j["BeamCount"] = t.BeamCount;
    j["Beams"] = List(t.BeamCount, t.Beams, [](const track::SupportBeam& b) {
        return Json{{"EndA1", b.EndA1}, {"EndA2", b.EndA2},       {"EndA3", b.EndA3},
                    {"EndB1", b.EndB1}, {"EndB2", b.EndB2},       {"EndB3", b.EndB3},
                    {"BeamType", b.BeamType}, {"Int1", b.Int1},   {"Num1", b.Num1}};
    });
    j["CatwLength"] = t.CatwLength;
    j["CatwChildCount"] = t.CatwChildCount;
    j["CatwalkCount"] = t.CatwalkCount;
    j["Catwalks"] = List(t.CatwalkCount, t.Catwalks, [](const track::Catwalk& c) {
        return Json{{"Int1", c.Int1}, {"Int2", c.Int2}, {"Int3", c.Int3},          {"Int4", c.Int4},
                    {"Int5", c.Int5}, {"Int6", c.Int6}, {"ExtraSize", c.ExtraSize}};
    });
    j["ScenLength"] = t.ScenLength;
    j["ScenChildCount"] = t.ScenChildCount;
    j["TreeCount"] = t.TreeCount;
    j["Trees"] = List(t.TreeCount, t.Trees, [](const track::TreeRec& r) {
        return Json{{"Pos", Vec(r.Pos)}, {"Num1", r.Num1}, {"TreeType", r.TreeType}};
    });
    j["ScobLength"] = t.ScobLength;
    j["ScobChildCount"] = t.ScobChildCount;
    j["ObjectCount"] = t.ObjectCount;
    j["Objects"] = List(t.ObjectCount, t.Objects, [](const track::SceneObject& o) {
        return Json{{"FileName", Text(o.FileName)}, {"Text", Text(o.Text)},
                    {"M11", o.M11}, {"M12", o.M12}, {"M13", o.M13},
                    {"M21", o.M21}, {"M22", o.M22}, {"M23", o.M23},
                    {"M31", o.M31}, {"M32", o.M32}, {"M33", o.M33},
                    {"M14", o.M14}, {"M24", o.M24}, {"M34", o.M34},
                    {"N1", o.N1},   {"N2", o.N2},   {"N3", o.N3}};
    });
    j["TeraLength"] = t.TeraLength;
    j["TeraChildCount"] = t.TeraChildCount;
    j["HasTerrain"] = t.HasTerrain;
    j["TerrainCols"] = t.TerrainCols;
    j["TerrainRows"] = t.TerrainRows;
    j["TerrainNum1"] = t.TerrainNum1;
    j["TerrainNum2"] = t.TerrainNum2;
    j["TerrainNum3"] = t.TerrainNum3;
    j["TerrainNum4"] = t.TerrainNum4;
    j["TerrainNum5"] = t.TerrainNum5;
    j["TerrainText1"] = Text(t.TerrainText1);
    j["TerrainText2"] = Text(t.TerrainText2);
    j["TerrainText3"] = Text(t.TerrainText3);
    j["TerrainFlag"] = t.TerrainFlag;
    j["TerrainByte"] = t.TerrainByte;
    // Indexed (column, row) like the record: one list per column.
    Json heights = Json::array();
    if (t.TerrainCols > 0 && t.TerrainRows > 0 &&
        t.TerrainHeights.size() >= static_cast<std::size_t>(t.TerrainCols) * static_cast<std::size_t>(t.TerrainRows)) {
        for (std::int32_t c = 0; c < t.TerrainCols; ++c) {
            Json column = Json::array();
            for (std::int32_t r = 0; r < t.TerrainRows; ++r) column.push_back(track::TerrainHeight(t, c, r));
            heights.push_back(std::move(column));
        }
    }
    j["TerrainHeights"] = std::move(heights);
    j["EnvcLength"] = t.EnvcLength;
    j["EnvcChildCount"] = t.EnvcChildCount;
    j["PreferredEnv"] = Text(t.PreferredEnv);
    j["EnvText2"] = Text(t.EnvText2);
    return j;
}

Json ElementJson(const element::ElementRecord& e) {
    Json j;
    j["ElemLength"] = e.ElemLength;
    j["ElemNodeCount"] = e.ElemNodeCount;
    Json nodes = Json::array();
    for (const auto& n : e.ElemNodes) {
        nodes.push_back(Json{{"Pos", Vec(n.Pos)},   {"CtrlOut", Vec(n.CtrlOut)}, {"CtrlIn", Vec(n.CtrlIn)},
                             {"Roll", n.Roll},      {"Flag1", n.Flag1},          {"Flag2", n.Flag2}});
    }
    j["ElemNodes"] = std::move(nodes);
    return j;
}

std::string FloatText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// One "Path = value" line per leaf: Nodes[0].Pos.X = 1.5
void PrintFlat(const Json& j, const std::string& path, std::ostream& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            PrintFlat(it.value(), path.empty() ? it.key() : path + "." + it.key(), out);
        }
    } else if (j.is_array()) {
        if (j.empty()) out << path << " = []\n";
        for (std::size_t i = 0; i < j.size(); ++i) PrintFlat(j[i], path + "[" + std::to_string(i) + "]", out);
    } else if (j.is_number_float()) {
        out << path << " = " << FloatText(j.get<float>()) << "\n";
    } else {
        out << path << " = " << j.dump() << "\n";
    }
}

int RunDump(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args = Args::Parse(words, {}, {"--json"});
    args.ExpectPositional(1);
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    const Json j = doc.Kind == DocumentKind::Track ? TrackJson(doc.Track) : ElementJson(doc.Element);
    if (args.Has("--json")) {
        out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    } else {
        PrintFlat(j, "", out);
    }
    return kExitOk;
}

int RunConvert(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args = Args::Parse(words, {"-o"});
    args.ExpectPositional(1);
    const std::string target = args.Required("-o");
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    return SaveDocument(doc, target, out, err) ? kExitOk : kExitFailure;
}

constexpr Command kCommands[] = {
    {"dump", "dump FILE [--json]              every field of the record as read", RunDump},
    {"convert", "convert IN -o OUT               read and write back (Save As)", RunConvert},
};

}  // namespace

std::span<const Command> DocumentCommands() { return kCommands; }

}  // namespace railkit::cli
