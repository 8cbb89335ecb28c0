// dump and convert.
#include <ostream>

#include "cli/commands.h"
#include "cli/dump_writer.h"
#include "common/ansi_text.h"

namespace railkit::cli {
namespace {

// Walks a record in its field order and hands every value to a dump writer (JsonDumpWriter or
// FlatDumpWriter). Lists hold the records 0 .. count - 1 that the vector holds; texts are
// converted from Windows-1252 to UTF-8.
template <class W>
class RecordWalk {
  public:
    explicit RecordWalk(W& w) : w_(w) {}

    void Track(const track::TrackRecord& t) {
        w_.BeginObject();
        Field("NlimLength", t.NlimLength);
        Field("NlimChildCount", t.NlimChildCount);
        w_.Key("FileVersion");
        w_.BeginArray();
        for (std::uint8_t v : t.FileVersion) w_.Int(v);
        w_.EndArray();
        Field("TrckLength", t.TrckLength);
        Field("TrckChildCount", t.TrckChildCount);
        Field("TrackType", t.TrackType);
        Field("TrainCount", t.TrainCount);
        Field("CarsPerTrain", t.CarsPerTrain);
        List("Trains", t.TrainCount, t.Trains, [this](const track::TrainRec& r) {
            w_.BeginObject();
            Field("Flag", r.Flag);
            Field("Color1", r.Color1);
            Field("Color2", r.Color2);
            Field("Color3", r.Color3);
            Field("Color4", r.Color4);
            TextField("Text", r.Text);
            w_.EndObject();
        });
        const std::int32_t colors[8] = {t.TrackColor1, t.TrackColor2, t.TrackColor3, t.TrackColor4,
                                        t.TrackColor5, t.TrackColor6, t.TrackColor7, t.TrackColor8};
        static constexpr const char* kColorKeys[8] = {"TrackColor1", "TrackColor2", "TrackColor3",
                                                      "TrackColor4", "TrackColor5", "TrackColor6",
                                                      "TrackColor7", "TrackColor8"};
        for (int i = 0; i < 8; ++i) Field(kColorKeys[i], colors[i]);
        Field("InfoLength", t.InfoLength);
        Field("InfoChildCount", t.InfoChildCount);
        TextField("AuthorComment", t.AuthorComment);
        Field("BezrLength", t.BezrLength);
        Field("BezrChildCount", t.BezrChildCount);
        Field("NodeCount", t.NodeCount);
        List("Nodes", t.NodeCount, t.Nodes, [this](const track::TrackNode& n) {
            w_.BeginObject();
            Vec("Pos", n.Pos);
            Vec("CtrlIn", n.CtrlIn);
            Vec("CtrlOut", n.CtrlOut);
            Field("Roll", n.Roll);
            Field("Flag1", n.Flag1);
            Field("Flag2", n.Flag2);
            Field("Flag3", n.Flag3);
            w_.EndObject();
        });
        Field("SegmLength", t.SegmLength);
        Field("SegmChildCount", t.SegmChildCount);
        Field("CompleteCircuit", t.CompleteCircuit);
        Field("SegmentCount", t.SegmentCount);
        List("Segments", t.SegmentCount, t.Segments,
             [this](const track::TrackSegment& s) { Segment(s); });
        Field("SuppLength", t.SuppLength);
        Field("SuppChildCount", t.SuppChildCount);
        Field("FundLength", t.FundLength);
        Field("FundChildCount", t.FundChildCount);
        Field("FundNodeCount", t.FundNodeCount);
        List("FundNodes", t.FundNodeCount, t.FundNodes, [this](const track::FundNode& f) {
            w_.BeginObject();
            Vec("Pos", f.Pos);
            Field("Flag1", f.Flag1);
            Field("Num1", f.Num1);
            Field("Flag2", f.Flag2);
            Field("Num2", f.Num2);
            w_.EndObject();
        });
        Field("RascLength", t.RascLength);
        Field("RascChildCount", t.RascChildCount);
        Field("PrefabNodeCount", t.PrefabNodeCount);
        List("PrefabNodes", t.PrefabNodeCount, t.PrefabNodes, [this](const track::PrefabNode& p) {
            w_.BeginObject();
            Field("SupportCount", p.SupportCount);
            List("Supports", p.SupportCount, p.Supports, [this](const track::PrefabSupport& s) {
                w_.BeginObject();
                Field("SupportType", s.SupportType);
                Field("Value", s.Value);
                w_.EndObject();
            });
            w_.EndObject();
        });
        Field("FrenLength", t.FrenLength);
        Field("FrenChildCount", t.FrenChildCount);
        Field("FreeNodeCount", t.FreeNodeCount);
        List("FreeNodes", t.FreeNodeCount, t.FreeNodes, [this](const Vector3& v) { VecValue(v); });
        Field("TubeLength", t.TubeLength);
        Field("TubeChildCount", t.TubeChildCount);
        Field("BeamCount", t.BeamCount);
        List("Beams", t.BeamCount, t.Beams, [this](const track::SupportBeam& b) {
            w_.BeginObject();
            Field("EndA1", b.EndA1);
            Field("EndA2", b.EndA2);
            Field("EndA3", b.EndA3);
            Field("EndB1", b.EndB1);
            Field("EndB2", b.EndB2);
            Field("EndB3", b.EndB3);
            Field("BeamType", b.BeamType);
            Field("Int1", b.Int1);
            Field("Num1", b.Num1);
            w_.EndObject();
        });
        Field("CatwLength", t.CatwLength);
        Field("CatwChildCount", t.CatwChildCount);
        Field("CatwalkCount", t.CatwalkCount);
        List("Catwalks", t.CatwalkCount, t.Catwalks, [this](const track::Catwalk& c) {
            w_.BeginObject();
            Field("Int1", c.Int1);
            Field("Int2", c.Int2);
            Field("Int3", c.Int3);
            Field("Int4", c.Int4);
            Field("Int5", c.Int5);
            Field("Int6", c.Int6);
            Field("ExtraSize", c.ExtraSize);
            w_.EndObject();
        });
        Field("ScenLength", t.ScenLength);
        Field("ScenChildCount", t.ScenChildCount);
        Field("TreeCount", t.TreeCount);
        List("Trees", t.TreeCount, t.Trees, [this](const track::TreeRec& r) {
            w_.BeginObject();
            Vec("Pos", r.Pos);
            Field("Num1", r.Num1);
            Field("TreeType", r.TreeType);
            w_.EndObject();
        });
        Field("ScobLength", t.ScobLength);
        Field("ScobChildCount", t.ScobChildCount);
        Field("ObjectCount", t.ObjectCount);
        List("Objects", t.ObjectCount, t.Objects, [this](const track::SceneObject& o) {
            w_.BeginObject();
            TextField("FileName", o.FileName);
            TextField("Text", o.Text);
            Field("M11", o.M11);
            Field("M12", o.M12);
            Field("M13", o.M13);
            Field("M21", o.M21);
            Field("M22", o.M22);
            Field("M23", o.M23);
            Field("M31", o.M31);
            Field("M32", o.M32);
            Field("M33", o.M33);
            Field("M14", o.M14);
            Field("M24", o.M24);
            Field("M34", o.M34);
            Field("N1", o.N1);
            Field("N2", o.N2);
            Field("N3", o.N3);
            w_.EndObject();
        });
        Field("TeraLength", t.TeraLength);
        Field("TeraChildCount", t.TeraChildCount);
        Field("HasTerrain", t.HasTerrain);
        Field("TerrainCols", t.TerrainCols);
        Field("TerrainRows", t.TerrainRows);
        Field("TerrainNum1", t.TerrainNum1);
        Field("TerrainNum2", t.TerrainNum2);
        Field("TerrainNum3", t.TerrainNum3);
        Field("TerrainNum4", t.TerrainNum4);
        Field("TerrainNum5", t.TerrainNum5);
        TextField("TerrainText1", t.TerrainText1);
        TextField("TerrainText2", t.TerrainText2);
        TextField("TerrainText3", t.TerrainText3);
        Field("TerrainFlag", t.TerrainFlag);
        Field("TerrainByte", t.TerrainByte);
        // Indexed (column, row) like the record: one list per column.
        w_.Key("TerrainHeights");
        w_.BeginArray();
        if (t.TerrainCols > 0 && t.TerrainRows > 0 &&
            t.TerrainHeights.size() >=
                static_cast<std::size_t>(t.TerrainCols) * static_cast<std::size_t>(t.TerrainRows)) {
            for (std::int32_t c = 0; c < t.TerrainCols; ++c) {
                w_.BeginArray();
                for (std::int32_t r = 0; r < t.TerrainRows; ++r)
                    w_.Float(track::TerrainHeight(t, c, r));
                w_.EndArray();
            }
        }
        w_.EndArray();
        Field("EnvcLength", t.EnvcLength);
        Field("EnvcChildCount", t.EnvcChildCount);
        TextField("PreferredEnv", t.PreferredEnv);
        TextField("EnvText2", t.EnvText2);
        w_.EndObject();
        w_.Finish();
    }

    void Element(const element::ElementRecord& e) {
        w_.BeginObject();
        Field("ElemLength", e.ElemLength);
        Field("ElemNodeCount", e.ElemNodeCount);
        w_.Key("ElemNodes");
        w_.BeginArray();
        for (const auto& n : e.ElemNodes) {
            w_.BeginObject();
            Vec("Pos", n.Pos);
            Vec("CtrlOut", n.CtrlOut);
            Vec("CtrlIn", n.CtrlIn);
            Field("Roll", n.Roll);
            Field("Flag1", n.Flag1);
            Field("Flag2", n.Flag2);
            w_.EndObject();
        }
        w_.EndArray();
        w_.EndObject();
        w_.Finish();
    }

  private:
    void Field(const char* key, std::int32_t v) {
        w_.Key(key);
        w_.Int(v);
    }
    void Field(const char* key, std::uint8_t v) {
        w_.Key(key);
        w_.Int(v);
    }
    void Field(const char* key, bool v) {
        w_.Key(key);
        w_.Bool(v);
    }
    void Field(const char* key, float v) {
        w_.Key(key);
        w_.Float(v);
    }
    void TextField(const char* key, const std::string& ansi) {
        w_.Key(key);
        w_.Text(common::AnsiToUtf8(ansi));
    }
    void VecValue(const Vector3& v) {
        w_.BeginObject();
        Field("X", v.X);
        Field("Y", v.Y);
        Field("Z", v.Z);
        w_.EndObject();
    }
    void Vec(const char* key, const Vector3& v) {
        w_.Key(key);
        VecValue(v);
    }
    template <class T, class Fn>
    void List(const char* key, std::int32_t count, const std::vector<T>& items, Fn&& f) {
        w_.Key(key);
        w_.BeginArray();
        for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < items.size(); ++i) {
            f(items[static_cast<std::size_t>(i)]);
        }
        w_.EndArray();
    }

    void Segment(const track::TrackSegment& s) {
        const auto& st = s.Station;
        const auto& l = s.Lift;
        const auto& tr = s.Transport;
        const auto& b = s.Brake;
        w_.BeginObject();
        Field("SegType", s.SegType);
        Field("Color1", s.Color1);
        Field("Color2", s.Color2);
        Field("Color3", s.Color3);
        Field("CustomColors", s.CustomColors);
        Field("Tunnel", s.Tunnel);
        w_.Key("Station");
        w_.BeginObject();
        Field("Num1", st.Num1);
        Field("Num2", st.Num2);
        Field("Num3", st.Num3);
        Field("Num4", st.Num4);
        Field("Flag1", st.Flag1);
        Field("Num5", st.Num5);
        Field("Byte1", st.Byte1);
        Field("Byte2", st.Byte2);
        Field("Byte3", st.Byte3);
        Field("Flag2", st.Flag2);
        Field("Num6", st.Num6);
        Field("Num7", st.Num7);
        Field("Num8", st.Num8);
        Field("Flag3", st.Flag3);
        Field("Num9", st.Num9);
        Field("Num10", st.Num10);
        Field("Num11", st.Num11);
        w_.EndObject();
        w_.Key("Lift");
        w_.BeginObject();
        Field("Num1", l.Num1);
        Field("Num2", l.Num2);
        Field("Num3", l.Num3);
        Field("Byte1", l.Byte1);
        Field("Flag1", l.Flag1);
        Field("Flag2", l.Flag2);
        w_.EndObject();
        w_.Key("Transport");
        w_.BeginObject();
        Field("Num1", tr.Num1);
        Field("Num2", tr.Num2);
        Field("Num3", tr.Num3);
        Field("Byte1", tr.Byte1);
        Field("Flag1", tr.Flag1);
        Field("Flag2", tr.Flag2);
        w_.EndObject();
        w_.Key("Brake");
        w_.BeginObject();
        Field("Flag1", b.Flag1);
        Field("Flag2", b.Flag2);
        Field("Num1", b.Num1);
        Field("Num2", b.Num2);
        Field("Num3", b.Num3);
        Field("Flag3", b.Flag3);
        Field("Num4", b.Num4);
        Field("Num5", b.Num5);
        Field("Num6", b.Num6);
        Field("Num7", b.Num7);
        Field("Flag4", b.Flag4);
        Field("Flag5", b.Flag5);
        w_.EndObject();
        w_.EndObject();
    }

    W& w_;
};

template <class W>
void Dump(const Document& doc, std::ostream& out) {
    OutputBuffer buffer(out);
    W writer(buffer);
    RecordWalk<W> walk(writer);
    if (doc.Kind == DocumentKind::Track) {
        walk.Track(doc.Track);
    } else {
        walk.Element(doc.Element);
    }
}

int RunDump(const Args& args, std::ostream& out, std::ostream& err) {
    args.ExpectPositional(1);
    Document doc;
    if (!LoadDocument(args.Positional[0], doc, err)) return kExitFailure;
    if (args.Has("--json")) {
        Dump<JsonDumpWriter>(doc, out);
    } else {
        Dump<FlatDumpWriter>(doc, out);
    }
    out.flush();
    return kExitOk;
}

int RunConvert(const Args& args, std::ostream& out, std::ostream& err) {
    const std::vector<Job> jobs = PlanJobs(args.Positional, args);
    return RunJobs(
        jobs, args,
        [](const Job& job, std::ostream& o, std::ostream& e) {
            Document doc;
            if (!LoadDocument(job.Input, doc, e)) return kExitFailure;
            return SaveDocument(doc, job.Output, o, e) ? kExitOk : kExitFailure;
        },
        out, err);
}

constexpr OptionHelp kDumpOptions[] = {
    {"--json",
     "one JSON document (indented, keys in the record's order, texts in UTF-8, "
     "floats as the shortest digits that read back to the same 32-bit value)"},
};

constexpr Command kCommands[] = {
    {"dump", "dump FILE [--json]", "Prints every field of the record, as \"Path = value\" or JSON.",
     RunDump, kDumpOptions},
    {"convert",
     "convert IN -o OUT\nconvert IN... --out-dir DIR",
     "Reads each file and writes it back, as Save As does.",
     RunConvert,
     {},
     true},
};

}  // namespace

std::span<const Command> DocumentCommands() { return kCommands; }

}  // namespace railkit::cli
