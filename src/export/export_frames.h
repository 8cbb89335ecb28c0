// What the export formats share: the frames of the document being exported.
#pragma once

#include "export/exports.h"
#include "geometry/frames.h"

namespace railkit::exports {

// Walks the frames of the document's track or element at step metres.
bool VisitDocumentFrames(const ExportDocument& document, double step,
                         const geometry::FrameVisitor& visit);

// The length of the document's spine in metres.
double DocumentLength(const ExportDocument& document);

// True when every coordinate of frame is a finite number.
bool FrameIsFinite(const geometry::Frame& frame);

// The failure of an export whose frames ran into a number that is not finite.
common::Status NonFiniteFrameFailure();

// The failure of an export whose output could not be written.
common::Status WriteFailure();

// The step of options, or fallback when none was given, held to the limits.
double StepOf(const ExportOptions& options, double fallback);

}  // namespace railkit::exports
