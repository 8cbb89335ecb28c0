// The options the windows ask for in small forms, as the command line takes them: the ride
// analysis settings, the export's step and heartline, and the check's smallest radius. Each is
// kept in the settings store between runs.
#pragma once

#include <optional>
#include <string>

#include "analysis/ride_analysis.h"
#include "app/recent_files.h"
#include "app/services.h"
#include "export/exports.h"

namespace railkit::app {

inline constexpr const char* kRideSettingsTitle = "Ride Analysis Settings";
inline constexpr const char* kRideSettingsCaption = "&Settings...";
inline constexpr const char* kExportOptionsTitle = "Export Options";
inline constexpr const char* kCheckOptionsTitle = "Check Track";

// The ride settings form's rows, in order.
enum RideField {
    kRideConstantSpeed,  // check box and speed (m/s)
    kRideStartSpeed,     // empty: the first station's speed
    kRideHeartline,
    kRideFriction,
    kRideDrag,
    kRideGravity,
    kRideStep,
    kRideFieldCount
};

// The number as the forms and the store write it: the shortest text that reads back as the
// same number ("0.03", "2e-05").
std::string FormNumber(double value);

// Reads a form's number: blanks around it are ignored and a comma may stand for the decimal
// point. Nothing for any other text, a number that is not finite or one outside low to high.
std::optional<double> ReadFormNumber(const std::string& text, double low, double high);

// The form for settings: a check box and a speed for a constant speed (20 m/s shown when off),
// the start speed (empty: the first station's), heartline, friction, drag, gravity and step.
FormRequest RideSettingsForm(const analysis::RideSettings& settings);

// The settings the form's fields give, over base (which gives the hot-spot thresholds); on a
// field that is not a number in its range (those of the command line) nothing, and error says
// which and what it takes.
std::optional<analysis::RideSettings> ReadRideSettingsForm(const FormRequest& form,
                                                           const analysis::RideSettings& base,
                                                           std::string& error);

// Asks for the settings in the form (owned by owner) until the fields are right or the user
// cancels; a wrong field is told in a message and the form comes again as typed. The new
// settings, or nothing when cancelled.
std::optional<analysis::RideSettings> AskRideSettings(Services& ask, OwnerHandle owner,
                                                      const analysis::RideSettings& settings);

// The ride settings kept in store (each value that is missing or out of its range: the default),
// and writing them there.
analysis::RideSettings LoadRideSettings(const SettingsStore& store);
void SaveRideSettings(SettingsStore& store, const analysis::RideSettings& settings);

// What the window's export asks besides the file name: the step (unset: the format's default)
// and the CSV's heartline.
struct ExportChoices {
    std::optional<double> Step;
    double Heartline = 0;
    friend bool operator==(const ExportChoices&, const ExportChoices&) = default;
};

// The export options form for format: the step (empty: the default, 0.5 m, for an element
// 5 m between roll points) and, for the CSV only, the heartline.
FormRequest ExportOptionsForm(exports::ExportFormat format, const ExportChoices& choices);
// The choices the form gives over choices (a format without a heartline keeps the one it had);
// nothing and error as ReadRideSettingsForm.
std::optional<ExportChoices> ReadExportOptionsForm(const FormRequest& form,
                                                   exports::ExportFormat format,
                                                   const ExportChoices& choices,
                                                   std::string& error);
// Asks as AskRideSettings does; nothing when cancelled.
std::optional<ExportChoices> AskExportOptions(Services& ask, OwnerHandle owner,
                                              exports::ExportFormat format,
                                              const ExportChoices& choices);
ExportChoices LoadExportChoices(const SettingsStore& store);
void SaveExportChoices(SettingsStore& store, const ExportChoices& choices);

// The check's form: the smallest radius in metres (0 turns the curvature check off).
FormRequest CheckOptionsForm(double minRadius);
std::optional<double> ReadCheckOptionsForm(const FormRequest& form, std::string& error);
std::optional<double> AskCheckOptions(Services& ask, OwnerHandle owner, double minRadius);
double LoadMinRadius(const SettingsStore& store);
void SaveMinRadius(SettingsStore& store, double minRadius);

}  // namespace railkit::app
