// The track and element tools: remove, move, scale, rotate, mirror, tunnel, shuttle, backwards,
// smooth, rename-3ds, reverse, and apply to run several of them in one go.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/pages/move_page.h"
#include "app/pages/renamer_page.h"
#include "app/pages/rotate_page.h"
#include "app/pages/scale_page.h"
#include "app/pages/shuttle_page.h"
#include "cli/commands.h"
#include "common/ansi_text.h"
#include "common/file_io.h"
#include "tools/element/reverse_element.h"
#include "tools/element/rotate_element.h"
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

// The largest amount of any kind the command line takes (metres, percent or degrees).
constexpr double kMaxAmount = 1.0e6;

// A plain decimal ("37.5", "-90", "+1080", ".5"): an optional sign, digits and at most one ".";
// anything else ("five", "1e2") is a usage error naming what.
double ParsePlainDecimal(const std::string& text, const std::string& what) {
    const std::size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    const std::string body = text.substr(start);
    const std::size_t dot = body.find('.');
    const std::string whole = body.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "" : body.substr(dot + 1);
    const bool valid =
        (whole.empty() || IsDigits(whole)) && (fraction.empty() || IsDigits(fraction)) &&
        !(whole.empty() && fraction.empty()) && whole.size() <= 9 && fraction.size() <= 9;
    if (valid) {
        // from_chars reads "." whatever the user's locale says.
        const std::string digits = "0" + body;
        double value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (text[0] == '-') value = -value;
        if (std::abs(value) <= kMaxAmount) return value;
    }
    throw UsageError{what + " takes a plain decimal number up to 1000000, not \"" + text + "\""};
}

// value times scale when that is a whole number (the step of the page's bar), else nothing.
std::optional<int> OnSteps(double value, double scale) {
    const double steps = value * scale;
    const double whole = std::nearbyint(steps);
    if (std::abs(steps - whole) > 1e-9 * std::max(1.0, std::abs(whole))) return std::nullopt;
    return static_cast<int>(whole);
}

// Metres 0 or more, any amount: on the Move page's hundredths the page's own rule gives the
// distance (so the window and the command line move alike), otherwise the float nearest.
float ParseMetres(const std::string& text) {
    const double metres = ParsePlainDecimal(text, "meters");
    if (metres < 0)
        throw UsageError{"meters takes 0 or more (the direction says where), not \"" + text + "\""};
    const std::optional<int> hundredths = OnSteps(metres, 100.0);
    return hundredths ? app::MoveDistance(*hundredths) : static_cast<float>(metres);
}

// Percent 0 or more, any amount, with the Scale page's rule on its hundredths of a percent.
float ParsePercent(const std::string& text) {
    const double percent = ParsePlainDecimal(text, "percent");
    if (percent < 0) throw UsageError{"percent takes 0 or more, not \"" + text + "\""};
    const std::optional<int> hundredths = OnSteps(percent, 100.0);
    return hundredths ? app::ScaleFactor(*hundredths) : static_cast<float>(percent / 100.0);
}

// Degrees, any amount and sign, with the Rotate pages' rule on whole degrees.
float ParseAngle(const std::string& text) {
    const double degrees = ParsePlainDecimal(text, "degrees");
    const std::optional<int> whole = OnSteps(degrees, 1.0);
    if (whole && *whole >= -32768 + 360 && *whole <= 32767 - 360)
        return app::RotateAngle(*whole + 360);
    return static_cast<float>(degrees);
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
    const float distance = ParseMetres(meters);
    const Vector3 offset = app::MoveOffset(static_cast<int>(button), distance);
    return TrackStep("move", [offset, withSupports](track::TrackRecord& t) {
        tools::MoveTrack(t, offset, withSupports);
    });
}

Step ScaleStep(const std::string& percent, bool withSupports) {
    const float factor = ParsePercent(percent);
    return TrackStep("scale", [factor, withSupports](track::TrackRecord& t) {
        tools::ScaleTrack(t, factor, withSupports);
    });
}

Step RotateTrackStep(const std::string& degrees, bool withSupports) {
    const float angle = ParseAngle(degrees);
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
    const float angle = ParseAngle(degrees);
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
                if (!app::ShuttleEnabled(doc.Track)) {
                    err << app::kShuttleRefusal << "\n";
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
    const std::string ansi = RequireAnsi(name, "the new name");
    if (!app::RenameNameAccepted(ansi))
        throw UsageError{"the new name must be longer than 4 characters"};
    return {"rename-3ds", DocumentKind::Track,
            [index, ansi, allOfSameName](Document& doc, std::ostream& err) {
                if (!tools::RenameObject(doc.Track, index, ansi, allOfSameName)) {
                    err << "There is no " << app::RenamerEntry(index) << ": the track has "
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
int RunSteps(const Job& job, const std::vector<Step>& steps, std::ostream& out, std::ostream& err) {
    Document doc;
    if (!LoadDocument(job.Input, doc, err)) return kExitFailure;
    for (const Step& step : steps) {
        if (step.Kind != doc.Kind)
            throw UsageError{step.Name + " works on " + KindName(step.Kind) + " only"};
    }
    for (const Step& step : steps) {
        if (!step.Apply(doc, err)) return kExitFailure;
    }
    return SaveDocument(doc, job.Output, out, err) ? kExitOk : kExitFailure;
}

// Runs the steps made for each input on it. The steps are all made first, so that a wrong option
// stops the command before any file is written.
int RunStepJobs(const std::vector<Job>& jobs, const Args& args,
                const std::function<std::vector<Step>(const std::string& input)>& makeSteps,
                std::ostream& out, std::ostream& err) {
    std::vector<std::vector<Step>> steps;
    for (const Job& job : jobs) steps.push_back(makeSteps(job.Input));
    return RunJobs(
        jobs, args,
        [&](const Job& job, std::ostream& o, std::ostream& e) {
            return RunSteps(job, steps[static_cast<std::size_t>(&job - jobs.data())], o, e);
        },
        out, err);
}

// The common frame of the single-tool commands: IN -o OUT or IN... --out-dir DIR.
int RunSingle(const Args& args,
              const std::function<Step(const Args&, const std::string& input)>& makeStep,
              std::ostream& out, std::ostream& err) {
    const std::vector<Job> jobs = PlanJobs(args.Positional, args);
    return RunStepJobs(
        jobs, args,
        [&](const std::string& input) { return std::vector<Step>{makeStep(args, input)}; }, out,
        err);
}

int RunRemove(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args, [](const Args& a, const std::string&) { return RemoveStep(a.Required("--what")); },
        out, err);
}

int RunMove(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args& a, const std::string&) {
            return MoveStep(a.Required("--dir"), a.Option("--meters").value_or("5.00"),
                            !a.Has("--no-supports"));
        },
        out, err);
}

int RunScale(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args& a, const std::string&) {
            return ScaleStep(a.Option("--percent").value_or("100.00"), !a.Has("--no-supports"));
        },
        out, err);
}

// Rotates a track about the vertical axis, or an element about the axis given, by the file's kind.
int RunRotate(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args& a, const std::string& input) {
            // Standard input says its kind only once read: --axis asks for an element.
            const DocumentKind kind = KindOfPath(input);
            if (kind == DocumentKind::Element || (kind == DocumentKind::None && a.Has("--axis"))) {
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

int RunMirror(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args& a, const std::string&) {
            return MirrorStep(a.Required("--axis"), !a.Has("--no-supports"));
        },
        out, err);
}

int RunTunnel(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args, [](const Args& a, const std::string&) { return TunnelStep(a.Required("--mode")); },
        out, err);
}

int RunShuttle(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args, [](const Args&, const std::string&) { return ShuttleStep(); }, out, err);
}

int RunBackwards(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args&, const std::string&) {
            return TrackStep("backwards", tools::RebuildBackwards);
        },
        out, err);
}

int RunSmooth(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args&, const std::string&) { return TrackStep("smooth", tools::SmoothNodes); },
        out, err);
}

int RunRename(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args& a, const std::string&) {
            return RenameStep(a.Required("--object"), a.Required("--name"), !a.Has("--only-this"));
        },
        out, err);
}

int RunReverse(const Args& args, std::ostream& out, std::ostream& err) {
    return RunSingle(
        args,
        [](const Args&, const std::string&) {
            return ElementStep("reverse", tools::ReverseElement);
        },
        out, err);
}

// The steps apply runs, as its help lists them.
constexpr OptionHelp kApplySteps[] = {
    {"remove:LIST", "remove data (LIST as for remove --what)"},
    {"move:DIR[:M]", "move by M metres (default 5.00) towards N, S, E, W, U or D"},
    {"scale[:P]", "scale to P percent (default 100.00)"},
    {"rotate:D", "turn a track by D degrees"},
    {"rotate:AXIS:D", "turn an element about x, y or z by D degrees"},
    {"mirror:ns|ew", "mirror north-south or east-west"},
    {"tunnel:MODE", "tunnels toggle, all or none"},
    {"shuttle", "double an open track back into a shuttle"},
    {"backwards", "rebuild the track to run backwards"},
    {"smooth", "run the node smoother"},
    {"rename-3ds:K:NEW", "rename 3D object K and every object of the same file name"},
    {"rename-3ds-one:K:NEW", "rename 3D object K only"},
    {"reverse", "reverse an element"},
    {":no-supports", "after move, scale, rotate or mirror: leave the supports where they are"},
};

// The usage error for a word that names no step: the word, and every step there is.
UsageError UnknownStep(const std::string& word) {
    std::string names;
    for (const std::string& name : StepNames(kApplySteps))
        names += (names.empty() ? "" : ", ") + name;
    return UsageError{"unknown step \"" + word + "\"; the steps are " + names};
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
    throw UnknownStep(text);
}

// True when word is a step of apply (its name before any ":"), not an input file.
bool IsStepWord(const std::string& word) {
    static const std::vector<std::string> kNames = StepNames(kApplySteps);
    return std::find(kNames.begin(), kNames.end(), word.substr(0, word.find(':'))) != kNames.end();
}

// True when word, which is no step, reads as a mistyped one rather than as a file: a name of
// small letters, digits and "-" (before any ":"), and no file of that name is there.
bool LooksLikeStep(const std::string& word) {
    const std::size_t colon = word.find(':');
    const std::string name = word.substr(0, colon);
    if (name.empty() || common::PathExists(word)) return false;
    if (colon != std::string::npos && colon + 1 < word.size() &&
        (word[colon + 1] == '\\' || word[colon + 1] == '/'))
        return false;  // a drive path such as c:\tracks
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

int RunApply(const Args& args, std::ostream& out, std::ostream& err) {
    const auto firstStep = std::find_if(args.Positional.begin(), args.Positional.end(), IsStepWord);
    const std::vector<std::string> inputs(args.Positional.begin(), firstStep);
    const std::vector<std::string> stepWords(firstStep, args.Positional.end());
    // The first word is always an input; a later one that is no file may be a mistyped step.
    for (std::size_t i = 1; i < inputs.size(); ++i) {
        if (LooksLikeStep(inputs[i])) throw UnknownStep(inputs[i]);
    }
    if (inputs.empty() || stepWords.empty()) throw UsageError{"expected IN and at least one step"};
    const std::vector<Job> jobs = PlanJobs(inputs, args);
    std::vector<Step> steps;
    for (const std::string& word : stepWords) steps.push_back(ParseStep(word));
    return RunStepJobs(
        jobs, args, [&](const std::string&) { return steps; }, out, err);
}

constexpr OptionHelp kRemoveOptions[] = {
    {"--what LIST",
     "the data removed, comma-separated: track, tunnels, colors, free, footers, "
     "prefab, beams, catwalks, terrain, trees, objects, comment, environment",
     Offer::WordList,
     "track tunnels colors free footers prefab beams catwalks terrain trees objects comment "
     "environment"},
};
constexpr OptionHelp kMoveOptions[] = {
    {"--dir N|S|E|W|U|D", "the direction: north, south, east, west, up or down", Offer::Words,
     "N S E W U D"},
    {"--meters M", "the distance in metres, any amount from 0 (default 5.00)"},
    {"--no-supports", "move the track only; supports and footers stay where they are"},
};
constexpr OptionHelp kScaleOptions[] = {
    {"--percent P", "the new size in percent, any amount from 0 (default 100.00)"},
    {"--no-supports", "scale the track only; supports and footers stay as they are"},
};
constexpr OptionHelp kRotateOptions[] = {
    {"--degrees D",
     "the angle in degrees, any amount and sign (a track turns about the vertical axis)"},
    {"--axis x|y|z", "the axis an element turns about (elements only)", Offer::Words, "x y z"},
    {"--no-supports", "turn the track only; supports and footers stay (tracks only)"},
};
constexpr OptionHelp kMirrorOptions[] = {
    {"--axis ns|ew", "mirror north-south (ns) or east-west (ew)", Offer::Words, "ns ew"},
    {"--no-supports", "mirror the track only; supports and footers stay as they are"},
};
constexpr OptionHelp kTunnelOptions[] = {
    {"--mode toggle|all|none", "turn every segment's tunnel over (toggle), on (all) or off (none)",
     Offer::Words, "toggle all none"},
};
constexpr OptionHelp kRenameOptions[] = {
    {"--object K", "the 3D object renamed, counting from 1 as the renamer's list shows it"},
    {"--name NEW",
     "the new 3DS file name, more than 4 characters, each with a Windows-1252 "
     "code (others are refused, exit 2)"},
    {"--only-this", "rename this object only, not every object of the same file name"},
};

constexpr Command kCommands[] = {
    {"remove", "remove IN -o OUT --what LIST\nremove IN... --out-dir DIR --what LIST",
     "Removes chosen kinds of data from a track (Remove Data page).", RunRemove, kRemoveOptions,
     true},
    {"move",
     "move IN -o OUT --dir N|S|E|W|U|D [--meters M] [--no-supports]\n"
     "move IN... --out-dir DIR --dir N|S|E|W|U|D [--meters M] [--no-supports]",
     "Moves a track and its supports.", RunMove, kMoveOptions, true},
    {"scale",
     "scale IN -o OUT [--percent P] [--no-supports]\n"
     "scale IN... --out-dir DIR [--percent P] [--no-supports]",
     "Scales a track and its supports about the origin.", RunScale, kScaleOptions, true},
    {"rotate",
     "rotate IN.nltrack -o OUT --degrees D [--no-supports]\n"
     "rotate IN.nlelem -o OUT --axis x|y|z --degrees D\n"
     "rotate IN... --out-dir DIR [--axis x|y|z] --degrees D [--no-supports]",
     "Turns a track (vertical axis) or an element (axis given).", RunRotate, kRotateOptions, true},
    {"mirror",
     "mirror IN -o OUT --axis ns|ew [--no-supports]\n"
     "mirror IN... --out-dir DIR --axis ns|ew [--no-supports]",
     "Mirrors a track and its supports.", RunMirror, kMirrorOptions, true},
    {"tunnel", "tunnel IN -o OUT --mode toggle|all|none\ntunnel IN... --out-dir DIR --mode MODE",
     "Sets the tunnels of every segment.", RunTunnel, kTunnelOptions, true},
    {"shuttle",
     "shuttle IN -o OUT\nshuttle IN... --out-dir DIR",
     "Doubles an open track back into a shuttle coaster.",
     RunShuttle,
     {},
     true},
    {"backwards",
     "backwards IN -o OUT\nbackwards IN... --out-dir DIR",
     "Rebuilds a track to run backwards.",
     RunBackwards,
     {},
     true},
    {"smooth",
     "smooth IN -o OUT\nsmooth IN... --out-dir DIR",
     "Runs the node smoother over a track.",
     RunSmooth,
     {},
     true},
    {"rename-3ds",
     "rename-3ds IN -o OUT --object K --name NEW [--only-this]\n"
     "rename-3ds IN... --out-dir DIR --object K --name NEW [--only-this]",
     "Renames the 3DS file of a track's 3D object.", RunRename, kRenameOptions, true},
    {"reverse",
     "reverse IN.nlelem -o OUT\nreverse IN.nlelem... --out-dir DIR",
     "Reverses an element, so that it runs from its end to its start.",
     RunReverse,
     {},
     true,
     {},
     "nlelem"},
    {"apply",
     "apply IN -o OUT STEP...\napply IN... --out-dir DIR STEP...",
     "Runs several tools in order on each input, saving once.",
     RunApply,
     {},
     true,
     kApplySteps},
};

}  // namespace

std::span<const Command> ToolCommands() { return kCommands; }

}  // namespace railkit::cli
