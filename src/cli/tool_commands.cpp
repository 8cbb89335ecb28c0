// The track and element tools: remove, move, scale, rotate, mirror, tunnel, shuttle, backwards,
// smooth, rename-3ds, reverse, and apply to run several of them in one go.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/ansi_text.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
#include "tools/page_rules.h"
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

namespace railkit::cli {
namespace {

// One tool run on the loaded document. Apply returns false, after printing why, when the tool
// cannot run on this document.
struct Step {
    std::string Name;
    DocumentKind Kind;
    std::function<bool(Document&, std::ostream& err)> Apply;
};

Step TrackStep(std::string name, std::function<void(track::TrackRecord&)> tool) {
    return {std::move(name), DocumentKind::Track, [tool](Document& doc, std::ostream&) {
                tool(doc.Track);
                return true;
            }};
}

Step ElementStep(std::string name, std::function<void(element::ElementRecord&)> tool) {
    return {std::move(name), DocumentKind::Element, [tool](Document& doc, std::ostream&) {
                tool(doc.Element);
                return true;
            }};
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// "5", "5.0" or "5.00": the amount in hundredths, 0 .. max, or a usage error. The pages offer
// nothing between two hundredths, so a third decimal is refused rather than rounded.
int ParseHundredths(const std::string& text, int max, const std::string& what) {
    const std::size_t dot = text.find('.');
    const std::string whole = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
    const bool valid = IsDigits(whole) && whole.size() <= 6 && fraction.size() <= 2 &&
                       (dot == std::string::npos || IsDigits(fraction));
    if (valid) {
        const int value =
            std::stoi(whole) * 100 +
            (fraction.empty() ? 0 : std::stoi(fraction) * (fraction.size() == 1 ? 10 : 1));
        if (value <= max) return value;
    }
    std::ostringstream message;
    message << what << " takes 0.00 to " << max / 100 << ".00 in steps of 0.01, not \"" << text
            << "\"";
    throw UsageError{message.str()};
}

// Whole degrees -360 .. 360, as the rotate pages offer them.
int ParseDegrees(const std::string& text) {
    const std::string digits =
        !text.empty() && (text[0] == '-' || text[0] == '+') ? text.substr(1) : text;
    if (IsDigits(digits) && digits.size() <= 3) {
        const int value = (text[0] == '-' ? -1 : 1) * std::stoi(digits);
        if (value >= -360 && value <= 360) return value;
    }
    throw UsageError{"degrees are whole numbers from -360 to 360, not \"" + text + "\""};
}

Step RemoveStep(const std::string& list) {
    using Flag = bool tools::RemoveFlags::*;
    const std::pair<const char*, Flag> names[] = {
        {"track", &tools::RemoveFlags::RemoveTrack},
        {"tunnels", &tools::RemoveFlags::RemoveTunnels},
        {"colors", &tools::RemoveFlags::RemoveCustomColors},
        {"free", &tools::RemoveFlags::RemoveFreeNodes},
        {"footers", &tools::RemoveFlags::RemoveFundNodes},
        {"prefab", &tools::RemoveFlags::RemovePrefabNodes},
        {"beams", &tools::RemoveFlags::RemoveBeams},
        {"catwalks", &tools::RemoveFlags::RemoveCatwalks},
        {"terrain", &tools::RemoveFlags::RemoveTerrain},
        {"trees", &tools::RemoveFlags::RemoveTrees},
        {"objects", &tools::RemoveFlags::RemoveObjects},
        {"comment", &tools::RemoveFlags::RemoveComment},
        {"environment", &tools::RemoveFlags::RemoveEnvironment},
    };
    tools::RemoveFlags flags;
    std::istringstream items(list);
    std::string item;
    bool any = false;
    while (std::getline(items, item, ',')) {
        bool known = false;
        for (const auto& [name, flag] : names) {
            if (item == name) {
                flags.*flag = true;
                known = any = true;
            }
        }
        if (!known) {
            throw UsageError{
                "unknown category \"" + item +
                "\" (track, tunnels, colors, free, footers, prefab, beams, catwalks, terrain, "
                "trees, objects, comment, environment)"};
        }
    }
    if (!any) throw UsageError{"--what needs at least one category"};
    return TrackStep("remove", [flags](track::TrackRecord& t) { tools::RemoveData(t, flags); });
}

Step MoveStep(const std::string& direction, const std::string& meters, bool withSupports) {
    static const std::string kDirections = "NSEWUD";
    const std::size_t button =
        direction.size() == 1 ? kDirections.find(direction[0]) : std::string::npos;
    if (button == std::string::npos)
        throw UsageError{"direction is one of N, S, E, W, U, D, not \"" + direction + "\""};
    const float distance = tools::MoveDistance(ParseHundredths(meters, tools::kMoveMax, "meters"));
    const Vector3 offset = tools::MoveOffset(static_cast<int>(button), distance);
    return TrackStep("move", [offset, withSupports](track::TrackRecord& t) {
        tools::MoveTrack(t, offset, withSupports);
    });
}

Step ScaleStep(const std::string& percent, bool withSupports) {
    const float factor = tools::ScaleFactor(ParseHundredths(percent, tools::kScaleMax, "percent"));
    return TrackStep("scale", [factor, withSupports](track::TrackRecord& t) {
        tools::ScaleTrack(t, factor, withSupports);
    });
}

Step RotateTrackStep(const std::string& degrees, bool withSupports) {
    const float angle = tools::RotateAngle(ParseDegrees(degrees) + 360);
    return TrackStep("rotate", [angle, withSupports](track::TrackRecord& t) {
        tools::RotateTrack(t, angle, withSupports);
    });
}

Step RotateElementStep(const std::string& axisName, const std::string& degrees) {
    std::int16_t axis;
    if (axisName == "x") {
        axis = tools::kElementAxisX;
    } else if (axisName == "y") {
        axis = tools::kElementAxisY;
    } else if (axisName == "z") {
        axis = tools::kElementAxisZ;
    } else {
        throw UsageError{"axis is x, y or z, not \"" + axisName + "\""};
    }
    const float angle = tools::RotateAngle(ParseDegrees(degrees) + 360);
    return ElementStep("rotate", [axis, angle](element::ElementRecord& e) {
        tools::RotateElement(e, axis, angle);
    });
}

Step MirrorStep(const std::string& axisName, bool withSupports) {
    std::int16_t axis;
    if (axisName == "ns") {
        axis = tools::kMirrorNorthSouth;
    } else if (axisName == "ew") {
        axis = tools::kMirrorEastWest;
    } else {
        throw UsageError{"mirror axis is ns or ew, not \"" + axisName + "\""};
    }
    return TrackStep("mirror", [axis, withSupports](track::TrackRecord& t) {
        tools::MirrorTrack(t, axis, withSupports);
    });
}

Step TunnelStep(const std::string& modeName) {
    std::int16_t mode;
    if (modeName == "toggle") {
        mode = tools::kTunnelToggle;
    } else if (modeName == "all") {
        mode = tools::kTunnelAll;
    } else if (modeName == "none") {
        mode = tools::kTunnelNone;
    } else {
        throw UsageError{"tunnel mode is toggle, all or none, not \"" + modeName + "\""};
    }
    return TrackStep("tunnel", [mode](track::TrackRecord& t) { tools::SetTunnels(t, mode); });
}

Step ShuttleStep() {
    return {"shuttle", DocumentKind::Track, [](Document& doc, std::ostream& err) {
                if (!tools::ShuttleEnabled(doc.Track)) {
                    err << "Shuttle Coasters can only be created from a Non-Circut track.\n";
                    return false;
                }
                tools::MakeShuttle(doc.Track);
                return true;
            }};
}

// object counts from 1, as the renamer's list shows it; name is UTF-8 from the terminal.
Step RenameStep(const std::string& object, const std::string& name, bool allOfSameName) {
    if (!IsDigits(object) || object.size() > 9 || std::stoi(object) < 1) {
        throw UsageError{"object is a number from 1, as the list shows it, not \"" + object + "\""};
    }
    const std::int32_t index = std::stoi(object) - 1;
    const std::string ansi = common::Utf8ToAnsi(name);
    if (!tools::RenameNameAccepted(ansi))
        throw UsageError{"the new name must be longer than 4 characters"};
    return {"rename-3ds", DocumentKind::Track,
            [index, ansi, allOfSameName](Document& doc, std::ostream& err) {
                if (!tools::RenameObject(doc.Track, index, ansi, allOfSameName)) {
                    err << "There is no " << tools::RenamerEntry(index) << ": the track has "
                        << std::max(doc.Track.ObjectCount, 0) << " 3D object(s).\n";
                    return false;
                }
                return true;
            }};
}

const char* KindName(DocumentKind kind) {
    return kind == DocumentKind::Track ? "tracks (.nltrack)" : "elements (.nlelem)";
}

// Loads in, runs every step in order and saves the result to target as Save As does. Nothing is
// written when a step cannot run.
int RunSteps(const std::string& in, const std::string& target, const std::vector<Step>& steps,
             std::ostream& out, std::ostream& err) {
    Document doc;
    if (!LoadDocument(in, doc, err)) return kExitFailure;
    for (const Step& step : steps) {
        if (step.Kind != doc.Kind)
            throw UsageError{step.Name + " works on " + KindName(step.Kind) + " only"};
    }
    for (const Step& step : steps) {
        if (!step.Apply(doc, err)) return kExitFailure;
    }
    return SaveDocument(doc, target, out, err) ? kExitOk : kExitFailure;
}

// The common frame of the single-tool commands: IN -o OUT plus the tool's own options.
int RunSingle(const std::vector<std::string>& words, const std::set<std::string>& valueOptions,
              const std::set<std::string>& switches,
              const std::function<Step(const Args&)>& makeStep, std::ostream& out,
              std::ostream& err) {
    std::set<std::string> options = valueOptions;
    options.insert("-o");
    const Args args = Args::Parse(words, options, switches);
    args.ExpectPositional(1);
    const std::string target = args.Required("-o");
    return RunSteps(args.Positional[0], target, {makeStep(args)}, out, err);
}

int RunRemove(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--what"}, {}, [](const Args& a) { return RemoveStep(a.Required("--what")); }, out,
        err);
}

int RunMove(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--dir", "--meters"}, {"--no-supports"},
        [](const Args& a) {
            return MoveStep(a.Required("--dir"), a.Option("--meters").value_or("5.00"),
                            !a.Has("--no-supports"));
        },
        out, err);
}

int RunScale(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--percent"}, {"--no-supports"},
        [](const Args& a) {
            return ScaleStep(a.Option("--percent").value_or("100.00"), !a.Has("--no-supports"));
        },
        out, err);
}

// Rotates a track about the vertical axis, or an element about the axis given, by the file's kind.
int RunRotate(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--degrees", "--axis"}, {"--no-supports"},
        [](const Args& a) {
            if (KindOfPath(a.Positional[0]) == DocumentKind::Element) {
                if (a.Has("--no-supports")) throw UsageError{"--no-supports is for tracks only"};
                return RotateElementStep(a.Required("--axis"), a.Required("--degrees"));
            }
            if (a.Has("--axis"))
                throw UsageError{
                    "--axis is for elements only; a track turns about the vertical axis"};
            return RotateTrackStep(a.Required("--degrees"), !a.Has("--no-supports"));
        },
        out, err);
}

int RunMirror(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--axis"}, {"--no-supports"},
        [](const Args& a) { return MirrorStep(a.Required("--axis"), !a.Has("--no-supports")); },
        out, err);
}

int RunTunnel(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--mode"}, {}, [](const Args& a) { return TunnelStep(a.Required("--mode")); }, out,
        err);
}

int RunShuttle(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {}, {}, [](const Args&) { return ShuttleStep(); }, out, err);
}

int RunBackwards(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {}, {}, [](const Args&) { return TrackStep("backwards", tools::RebuildBackwards); },
        out, err);
}

int RunSmooth(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {}, {}, [](const Args&) { return TrackStep("smooth", tools::SmoothNodes); }, out,
        err);
}

int RunRename(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {"--object", "--name"}, {"--only-this"},
        [](const Args& a) {
            return RenameStep(a.Required("--object"), a.Required("--name"), !a.Has("--only-this"));
        },
        out, err);
}

int RunReverse(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    return RunSingle(
        words, {}, {}, [](const Args&) { return ElementStep("reverse", tools::ReverseElement); },
        out, err);
}

// One step of apply: NAME[:ARG...], with ":no-supports" at the end of move, scale, rotate and
// mirror to leave the supports where they are.
Step ParseStep(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    const std::string name = text.substr(0, text.find(':'));
    // The renamer's new name may hold ":" itself: it takes the rest of the text.
    const bool rename = name == "rename-3ds" || name == "rename-3ds-one";
    const std::size_t maxParts = rename ? 3 : std::string::npos;
    while (true) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string::npos || parts.size() + 1 == maxParts) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    const bool supportsOption =
        name == "move" || name == "scale" || name == "rotate" || name == "mirror";
    bool withSupports = true;
    if (supportsOption && parts.size() > 1 && parts.back() == "no-supports") {
        withSupports = false;
        parts.pop_back();
    }
    const std::size_t args = parts.size() - 1;
    auto expect = [&](std::size_t low, std::size_t high) {
        if (args < low || args > high)
            throw UsageError{"step \"" + text + "\" has the wrong number of values"};
    };
    if (name == "remove") {
        expect(1, 1);
        return RemoveStep(parts[1]);
    }
    if (name == "move") {
        expect(1, 2);
        return MoveStep(parts[1], args == 2 ? parts[2] : "5.00", withSupports);
    }
    if (name == "scale") {
        expect(0, 1);
        return ScaleStep(args == 1 ? parts[1] : "100.00", withSupports);
    }
    if (name == "rotate") {
        expect(1, 2);
        if (args == 2) {
            if (!withSupports) throw UsageError{"no-supports is for tracks only"};
            return RotateElementStep(parts[1], parts[2]);
        }
        return RotateTrackStep(parts[1], withSupports);
    }
    if (name == "mirror") {
        expect(1, 1);
        return MirrorStep(parts[1], withSupports);
    }
    if (name == "tunnel") {
        expect(1, 1);
        return TunnelStep(parts[1]);
    }
    if (rename) {
        expect(2, 2);
        return RenameStep(parts[1], parts[2], name == "rename-3ds");
    }
    expect(0, 0);
    if (name == "shuttle") return ShuttleStep();
    if (name == "backwards") return TrackStep("backwards", tools::RebuildBackwards);
    if (name == "smooth") return TrackStep("smooth", tools::SmoothNodes);
    if (name == "reverse") return ElementStep("reverse", tools::ReverseElement);
    throw UsageError{"unknown step \"" + text + "\""};
}

int RunApply(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    const Args args = Args::Parse(words, {"-o"});
    if (args.Positional.size() < 2) throw UsageError{"expected IN and at least one step"};
    const std::string target = args.Required("-o");
    std::vector<Step> steps;
    for (std::size_t i = 1; i < args.Positional.size(); ++i)
        steps.push_back(ParseStep(args.Positional[i]));
    return RunSteps(args.Positional[0], target, steps, out, err);
}

constexpr Command kCommands[] = {
    {"remove",
     "remove IN -o OUT --what LIST    LIST: "
     "track,tunnels,colors,free,footers,prefab,beams,catwalks,"
     "terrain,trees,objects,comment,environment",
     RunRemove},
    {"move", "move IN -o OUT --dir N|S|E|W|U|D [--meters 5.00] [--no-supports]", RunMove},
    {"scale", "scale IN -o OUT [--percent 100.00] [--no-supports]", RunScale},
    {"rotate",
     "rotate IN -o OUT --degrees D [--no-supports]   (track; D whole degrees -360..360)\n"
     "  railkit-cli rotate IN.nlelem -o OUT --axis x|y|z --degrees D   (element)",
     RunRotate},
    {"mirror", "mirror IN -o OUT --axis ns|ew [--no-supports]", RunMirror},
    {"tunnel", "tunnel IN -o OUT --mode toggle|all|none", RunTunnel},
    {"shuttle", "shuttle IN -o OUT               double an open track back into a shuttle",
     RunShuttle},
    {"backwards", "backwards IN -o OUT             rebuild the track to run backwards",
     RunBackwards},
    {"smooth", "smooth IN -o OUT                node smoother", RunSmooth},
    {"rename-3ds", "rename-3ds IN -o OUT --object K --name NEW [--only-this]   (K counts from 1)",
     RunRename},
    {"reverse", "reverse IN.nlelem -o OUT        reverse an element", RunReverse},
    {"apply",
     "apply IN -o OUT STEP...         steps in order: remove:LIST move:DIR[:M] scale[:PCT] "
     "rotate:D "
     "rotate:AXIS:D mirror:ns|ew tunnel:MODE shuttle backwards smooth rename-3ds:K:NEW "
     "rename-3ds-one:K:NEW reverse "
     "(\":no-supports\" after move, scale, rotate, mirror)",
     RunApply},
};

}  // namespace

std::span<const Command> ToolCommands() { return kCommands; }

}  // namespace railkit::cli
