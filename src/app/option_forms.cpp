/*
 * Builds the option forms, reads back what the user typed and keeps the values as text in the
 * settings store. One rule (caption, key and range) serves a row when it is shown, read, stored
 * and loaded, so the same limits hold for typed and stored numbers. An asking function builds its
 * form, then a shared loop shows it, runs the matching reader and tells the user about a wrong
 * field until the reader gives a value or the user cancels. Nothing here saves on its own: asking
 * returns the new options, and loading and saving are separate calls.
 */
#include "app/option_forms.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace railkit::app {
namespace {

// A number field: its row's caption, its store key and its range.
struct NumberRule {
    // Holds the mnemonic's "&" and the closing colon for the form; Plain takes both out before the
    // caption goes into an error sentence.
    const char* Caption;
    const char* Key;
    // Both ends of the range are accepted: a friction of exactly 0 or 1 is valid.
    double Low;
    double High;
};

// The ride settings' rows (kRideFieldCount of them), ranges as the command line's.
constexpr NumberRule kRideRules[kRideFieldCount] = {
    {"&Constant speed (m/s):", "RideConstantSpeed", 0, 1000},
    {"S&tart speed (m/s; empty: the first station's):", "RideStartSpeed", 0, 1000},
    {"&Heartline (m above the rail):", "RideHeartline", -10, 10},
    {"&Friction (mu):", "RideFriction", 0, 1},
    {"&Drag (k, 1/m):", "RideDrag", 0, 1},
    {"&Gravity (m/s^2):", "RideGravity", 0.01, 100},
    {"Ste&p (m between points):", "RideStep", 0.01, 10},
};
constexpr double kShownConstantSpeed = 20.0;  // the speed offered while the box is off

// This rule is also the one for loading and saving the step, whatever the export format.
constexpr NumberRule kStepRule{"&Step (m; empty: the default):", "ExportStep", exports::kMinStep,
                               exports::kMaxStep};
// Only shows and reads the form's field for an element. It has the same key as kStepRule because
// both formats share one stored step.
constexpr NumberRule kElementStepRule{"&Step between roll points (m; empty: 5):", "ExportStep",
                                      exports::kMinStep, 5.0};
constexpr NumberRule kHeartlineRule{"&Heartline (m above the rail):", "ExportHeartline",
                                    -exports::kMaxHeartline, exports::kMaxHeartline};
constexpr NumberRule kRadiusRule{"Smallest &radius (m; 0: no curvature check):", "CheckMinRadius",
                                 0, 1000};
constexpr double kDefaultMinRadius = 2.0;

// The caption without its mnemonic and colon, for a sentence: "Friction (mu)".
std::string Plain(const char* caption) {
    // "&Friction (mu):" becomes "Friction (mu)". Each "&" is dropped wherever it stands, but a
    // colon only at the very end, so the one inside "(m; empty: 5)" stays.
    std::string text;
    for (const char* c = caption; *c != '\0'; ++c) {
        if (*c != '&') text += *c;
    }
    if (!text.empty() && text.back() == ':') text.pop_back();
    return text;
}

// Typing "2" for the friction gives: Friction (mu) takes a number from 0 to 1, not "2". The limits
// go through FormNumber so that they read as the form writes numbers.
std::string RangeError(const NumberRule& rule, const std::string& typed) {
    std::ostringstream out;
    out << Plain(rule.Caption) << " takes a number from " << FormNumber(rule.Low) << " to "
        << FormNumber(rule.High) << ", not \"" << typed << "\".";
    return out.str();
}

// Spaces and tabs count as blank, the same set that ReadFormNumber trims. An empty text is blank
// too.
bool Blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The field's number into value; false with error set when it is wrong.
bool ReadField(const FormField& field, const NumberRule& rule, double& value, std::string& error) {
    // On failure value is left as it was, so callers must look at the result before using it.
    const std::optional<double> read = ReadFormNumber(field.Text, rule.Low, rule.High);
    if (!read) {
        error = RangeError(rule, field.Text);
        return false;
    }
    value = *read;
    return true;
}

// An optional field: empty text is unset.
bool ReadOptionalField(const FormField& field, const NumberRule& rule, std::optional<double>& value,
                       std::string& error) {
    // Blank text has to be caught before the number is read, since ReadFormNumber refuses it and
    // the user would get a range error for a field that may be empty.
    if (Blank(field.Text)) {
        value.reset();
        return true;
    }
    // Read into a local first, so that a wrong number leaves the caller's optional untouched.
    double read = 0;
    if (!ReadField(field, rule, read, error)) return false;
    value = read;
    return true;
}

// Takes only the caption and the text; a row with a check box, such as the constant speed, sets
// that up afterwards.
FormField Field(const NumberRule& rule, std::string text) {
    FormField field;
    field.Caption = rule.Caption;
    field.Text = std::move(text);
    return field;
}

// The stored number under rule's key when it is one in the range.
std::optional<double> Stored(const SettingsStore& store, const NumberRule& rule) {
    // A missing key, a blank text, a text that is no number and a number out of range all give
    // nothing. A caller that must tell blank from missing has to read the text itself, as
    // LoadRideSettings does.
    const std::optional<std::string> text = store.Read(rule.Key);
    if (!text) return std::nullopt;
    return ReadFormNumber(*text, rule.Low, rule.High);
}

// Plain numbers such as the friction are passed too: they turn into a set optional, so their text
// is never empty.
void Store(SettingsStore& store, const NumberRule& rule, const std::optional<double>& value) {
    // An unset value is kept as an empty text, so that it does not fall back to a default.
    store.Write(rule.Key, value ? FormNumber(*value) : std::string());
}

// Asks the form until read gives a value or the user cancels.
template <class Read>
auto AskUntilRight(Services& ask, FormRequest& form, Read read) -> decltype(read(form)) {
    // The same form object is shown on each round, so a refused entry comes back as typed instead
    // of starting again from the old settings. The result type is that of read, which must be an
    // optional: nothing means ask again here, but cancelled to the caller.
    for (;;) {
        if (!ask.AskForm(form)) return std::nullopt;
        auto value = read(form);
        if (value) return value;
    }
}

template <class Read>
auto AskUntilRight(Services& ask, OwnerHandle owner, FormRequest form, Read read) {
    // Takes the form by value, as the loop needs a copy it can show and change. The wrapped reader
    // shows the error before it returns nothing, so the user sees the message first and then the
    // form again.
    form.Owner = owner;
    return AskUntilRight(ask, form, [&](const FormRequest& typed) {
        std::string error;
        auto value = read(typed, error);
        if (!value) {
            MessageRequest message;
            message.Title = typed.Title;
            message.Text = error;
            message.Icon = MessageIcon::Exclamation;
            message.Owner = owner;
            ask.ShowMessage(message);
        }
        return value;
    });
}

}  // namespace

// No precision is given, so to_chars writes the shortest text that reads back exactly. That needs
// at most 24 characters for a double, so 64 always suffice. It adds no closing zero, hence the
// length from r.ptr.
std::string FormNumber(double value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

std::optional<double> ReadFormNumber(const std::string& text, double low, double high) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    std::string number = text.substr(first, last - first + 1);
    // A single comma is taken as the decimal point only when there is no point: "0,03" reads as
    // 0.03. "1,234.5" and "1,2,3" keep their commas, so from_chars stops early and the text is
    // refused. "1,234" reads as 1.234, not as a thousand.
    if (number.find('.') == std::string::npos) {
        const std::size_t comma = number.find(',');
        if (comma != std::string::npos && number.find(',', comma + 1) == std::string::npos) {
            number[comma] = '.';
        }
    }
    // from_chars does not accept a leading plus sign. A lone "+" leaves an empty text, which is
    // refused below.
    if (number.front() == '+') number.erase(0, 1);
    double value = 0;
    const char* end = number.data() + number.size();
    // from_chars ignores the locale, so the point is the decimal sign on every system. It stops at
    // the first character it cannot use, so r.ptr must reach the end or "5 m" would pass as 5. It
    // also reads "inf" and "nan", which the isfinite test keeps out.
    const auto r = std::from_chars(number.data(), end, value);
    if (number.empty() || r.ec != std::errc() || r.ptr != end || !std::isfinite(value) ||
        value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

FormRequest RideSettingsForm(const analysis::RideSettings& s) {
    FormRequest form;
    form.Title = kRideSettingsTitle;
    form.Text =
        "The speed is an estimate of a point mass rolling along the heartline unless a constant "
        "speed is ticked; the simulator's own friction and drag are not known.";
    // The row always shows a number, 20 when no constant speed is set, while the tick alone says
    // whether it counts.
    FormField constant = Field(kRideRules[kRideConstantSpeed],
                               FormNumber(s.ConstantSpeed.value_or(kShownConstantSpeed)));
    constant.HasCheck = true;
    constant.Checked = s.ConstantSpeed.has_value();
    // Rows must be added in the order of RideField, because ReadRideSettingsForm finds each field
    // by that index.
    form.Fields.push_back(constant);
    form.Fields.push_back(
        Field(kRideRules[kRideStartSpeed], s.StartSpeed ? FormNumber(*s.StartSpeed) : ""));
    form.Fields.push_back(Field(kRideRules[kRideHeartline], FormNumber(s.Heartline)));
    form.Fields.push_back(Field(kRideRules[kRideFriction], FormNumber(s.Friction)));
    form.Fields.push_back(Field(kRideRules[kRideDrag], FormNumber(s.Drag)));
    form.Fields.push_back(Field(kRideRules[kRideGravity], FormNumber(s.Gravity)));
    form.Fields.push_back(Field(kRideRules[kRideStep], FormNumber(s.Step)));
    return form;
}

std::optional<analysis::RideSettings> ReadRideSettingsForm(const FormRequest& form,
                                                           const analysis::RideSettings& base,
                                                           std::string& error) {
    // Checked before the fields are indexed by RideField, which would otherwise read past the end
    // of a shorter form.
    if (form.Fields.size() != kRideFieldCount) {
        error = "The form does not hold the ride settings.";
        return std::nullopt;
    }
    // Starting from base carries over the settings that have no row. Values are read into this
    // copy, so a wrong field further down leaves the caller's settings unchanged.
    analysis::RideSettings s = base;
    const auto& f = form.Fields;
    // With the box off the text is not read at all, so a leftover wrong number there cannot block
    // the form.
    if (f[kRideConstantSpeed].Checked) {
        double speed = 0;
        if (!ReadField(f[kRideConstantSpeed], kRideRules[kRideConstantSpeed], speed, error)) {
            return std::nullopt;
        }
        s.ConstantSpeed = speed;
    } else {
        s.ConstantSpeed.reset();
    }
    // The chain stops at the first wrong field, so error speaks of the topmost one; a second wrong
    // field is told on the next round.
    if (!ReadOptionalField(f[kRideStartSpeed], kRideRules[kRideStartSpeed], s.StartSpeed, error) ||
        !ReadField(f[kRideHeartline], kRideRules[kRideHeartline], s.Heartline, error) ||
        !ReadField(f[kRideFriction], kRideRules[kRideFriction], s.Friction, error) ||
        !ReadField(f[kRideDrag], kRideRules[kRideDrag], s.Drag, error) ||
        !ReadField(f[kRideGravity], kRideRules[kRideGravity], s.Gravity, error) ||
        !ReadField(f[kRideStep], kRideRules[kRideStep], s.Step, error)) {
        return std::nullopt;
    }
    return s;
}

std::optional<analysis::RideSettings> AskRideSettings(Services& ask, OwnerHandle owner,
                                                      const analysis::RideSettings& settings) {
    return AskUntilRight(ask, owner, RideSettingsForm(settings),
                         [&](const FormRequest& form, std::string& error) {
                             return ReadRideSettingsForm(form, settings, error);
                         });
}

analysis::RideSettings LoadRideSettings(const SettingsStore& store) {
    analysis::RideSettings s;
    // A kept empty text means unset; a kept number in range is taken; anything else: default.
    auto optional = [&](RideField field, std::optional<double>& into) {
        // The raw text is read first because Stored gives nothing for both a missing key and a
        // blank text, while here the first keeps the default and the second clears the value.
        const std::optional<std::string> text = store.Read(kRideRules[field].Key);
        if (!text) return;
        if (Blank(*text)) {
            into.reset();
        } else if (auto value = Stored(store, kRideRules[field])) {
            into = value;
        }
    };
    // For values that cannot be unset: a blank text counts as unreadable and leaves the default.
    auto number = [&](RideField field, double& into) {
        if (auto value = Stored(store, kRideRules[field])) into = *value;
    };
    optional(kRideConstantSpeed, s.ConstantSpeed);
    optional(kRideStartSpeed, s.StartSpeed);
    number(kRideHeartline, s.Heartline);
    number(kRideFriction, s.Friction);
    number(kRideDrag, s.Drag);
    number(kRideGravity, s.Gravity);
    number(kRideStep, s.Step);
    return s;
}

void SaveRideSettings(SettingsStore& store, const analysis::RideSettings& s) {
    Store(store, kRideRules[kRideConstantSpeed], s.ConstantSpeed);
    Store(store, kRideRules[kRideStartSpeed], s.StartSpeed);
    Store(store, kRideRules[kRideHeartline], s.Heartline);
    Store(store, kRideRules[kRideFriction], s.Friction);
    Store(store, kRideRules[kRideDrag], s.Drag);
    Store(store, kRideRules[kRideGravity], s.Gravity);
    Store(store, kRideRules[kRideStep], s.Step);
}

FormRequest ExportOptionsForm(exports::ExportFormat format, const ExportChoices& choices) {
    FormRequest form;
    form.Title = kExportOptionsTitle;
    const bool element = format == exports::ExportFormat::Nl2Element;
    // Works on a copy, so the caller's choices stay as they are. A stored step of 8 is shown as 5
    // for an element, since the reader would refuse 8 there; accepting the form then returns 5. An
    // unset step stays an empty field.
    std::optional<double> step = choices.Step;
    // An element keeps at most 5 m between roll points: a longer step is shown as that.
    if (element && step && *step > kElementStepRule.High) step = kElementStepRule.High;
    form.Fields.push_back(
        Field(element ? kElementStepRule : kStepRule, step ? FormNumber(*step) : ""));
    if (format == exports::ExportFormat::Csv) {
        form.Fields.push_back(Field(kHeartlineRule, FormNumber(choices.Heartline)));
    }
    return form;
}

std::optional<ExportChoices> ReadExportOptionsForm(const FormRequest& form,
                                                   exports::ExportFormat format,
                                                   const ExportChoices& choices,
                                                   std::string& error) {
    const bool csv = format == exports::ExportFormat::Csv;
    if (form.Fields.size() != (csv ? 2u : 1u)) {
        error = "The form does not hold the export options.";
        return std::nullopt;
    }
    // A form without the heartline row must hand back the earlier heartline, because
    // SaveExportChoices writes both values and would otherwise overwrite the stored one.
    ExportChoices out = choices;
    // Must be the same choice of rule as in ExportOptionsForm, so that the range checked and the
    // caption in the error match the row shown.
    const NumberRule& step =
        format == exports::ExportFormat::Nl2Element ? kElementStepRule : kStepRule;
    if (!ReadOptionalField(form.Fields[0], step, out.Step, error)) return std::nullopt;
    if (csv && !ReadField(form.Fields[1], kHeartlineRule, out.Heartline, error)) {
        return std::nullopt;
    }
    return out;
}

std::optional<ExportChoices> AskExportOptions(Services& ask, OwnerHandle owner,
                                              exports::ExportFormat format,
                                              const ExportChoices& choices) {
    return AskUntilRight(ask, owner, ExportOptionsForm(format, choices),
                         [&](const FormRequest& form, std::string& error) {
                             return ReadExportOptionsForm(form, format, choices, error);
                         });
}

ExportChoices LoadExportChoices(const SettingsStore& store) {
    ExportChoices c;
    // Missing, blank and out of range all mean an unset step here, so no separate look at the raw
    // text is needed.
    c.Step = Stored(store, kStepRule);
    if (auto heart = Stored(store, kHeartlineRule)) c.Heartline = *heart;
    return c;
}

void SaveExportChoices(SettingsStore& store, const ExportChoices& choices) {
    Store(store, kStepRule, choices.Step);
    Store(store, kHeartlineRule, choices.Heartline);
}

FormRequest CheckOptionsForm(double minRadius) {
    FormRequest form;
    form.Title = kCheckOptionsTitle;
    form.Text = "Curves tighter than this radius are reported.";
    form.Fields.push_back(Field(kRadiusRule, FormNumber(minRadius)));
    return form;
}

std::optional<double> ReadCheckOptionsForm(const FormRequest& form, std::string& error) {
    // The form has one row, read by its index below, so the count is checked first.
    if (form.Fields.size() != 1) {
        error = "The form does not hold the smallest radius.";
        return std::nullopt;
    }
    double radius = 0;
    if (!ReadField(form.Fields[0], kRadiusRule, radius, error)) return std::nullopt;
    return radius;
}

std::optional<double> AskCheckOptions(Services& ask, OwnerHandle owner, double minRadius) {
    return AskUntilRight(ask, owner, CheckOptionsForm(minRadius),
                         [](const FormRequest& form, std::string& error) {
                             return ReadCheckOptionsForm(form, error);
                         });
}

double LoadMinRadius(const SettingsStore& store) {
    // A stored 0 is in range and comes back as 0, so a curvature check turned off stays off; the
    // default of 2 m replaces only a missing or unusable text.
    return Stored(store, kRadiusRule).value_or(kDefaultMinRadius);
}

void SaveMinRadius(SettingsStore& store, double minRadius) { Store(store, kRadiusRule, minRadius); }

}  // namespace railkit::app
