// dump and convert.
#include <ostream>

#include "cli/commands.h"
#include "cli/dump_writer.h"
#include "common/ansi_text.h"
#include "element/element_fields.h"
#include "track/track_fields.h"

namespace railkit::cli {
namespace {

template <class W>
void Dump(const Document& doc, std::ostream& out) {
    OutputBuffer buffer(out);
    W writer(buffer);
    // The fields and their names come from the byte layout, in the record's order.
    if (doc.Kind == DocumentKind::Track) {
        track::NameTrackFields(doc.Track, writer);
    } else {
        element::NameElementFields(doc.Element, writer);
    }
    writer.Finish();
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
