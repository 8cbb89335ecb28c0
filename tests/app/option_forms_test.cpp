// The forms of the ride settings, the export's options and the check's radius: what they show,
// what they read back, the sentences for wrong fields, and what the session keeps of them.
#include "app/option_forms.h"

#include <gtest/gtest.h>

#include "app/document_export.h"
#include "app/version.h"
#include "tests/app/scripted_services.h"

namespace railkit::app::testing {
namespace {

// Sets field i's text (and its box) as a user would.
std::function<bool(FormRequest&)> Typing(std::vector<std::pair<std::size_t, std::string>> texts,
                                         std::optional<bool> ticked = std::nullopt) {
    return [texts, ticked](FormRequest& form) {
        for (const auto& [i, text] : texts) form.Fields.at(i).Text = text;
        if (ticked) form.Fields.at(kRideConstantSpeed).Checked = *ticked;
        return true;
    };
}

TEST(OptionForms, RideSettingsGoThroughTheFormUnchanged) {
    analysis::RideSettings constant;
    constant.ConstantSpeed = 17.5;
    constant.Heartline = -0.25;
    analysis::RideSettings started;
    started.StartSpeed = 3.25;
    started.Friction = 0.012;
    started.Drag = 7.5e-6;
    started.Gravity = 9.81;
    started.Step = 0.37;
    for (const analysis::RideSettings& s : {analysis::RideSettings{}, constant, started}) {
        const FormRequest form = RideSettingsForm(s);
        ASSERT_EQ(form.Fields.size(), static_cast<std::size_t>(kRideFieldCount));
        EXPECT_TRUE(form.Fields[kRideConstantSpeed].HasCheck);
        EXPECT_EQ(form.Fields[kRideConstantSpeed].Checked, s.ConstantSpeed.has_value());
        std::string error;
        const auto read = ReadRideSettingsForm(form, s, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->ConstantSpeed, s.ConstantSpeed);
        EXPECT_EQ(read->StartSpeed, s.StartSpeed);
        EXPECT_EQ(read->Heartline, s.Heartline);
        EXPECT_EQ(read->Friction, s.Friction);
        EXPECT_EQ(read->Drag, s.Drag);
        EXPECT_EQ(read->Gravity, s.Gravity);
        EXPECT_EQ(read->Step, s.Step);
    }
}

struct FieldCase {
    const char* Name;
    RideField Field;
    const char* Typed;
    bool Ticked;        // the constant speed's box
    const char* Error;  // empty: accepted
};

class RideFieldCase : public ::testing::TestWithParam<FieldCase> {};

// A wrong field names itself and its range; a comma may be the decimal point; the speed of an
// unticked constant-speed box is not read.
TEST_P(RideFieldCase, ReadsOrSaysWhy) {
    const FieldCase& c = GetParam();
    FormRequest form = RideSettingsForm({});
    form.Fields[c.Field].Text = c.Typed;
    form.Fields[kRideConstantSpeed].Checked = c.Ticked;
    std::string error;
    const auto read = ReadRideSettingsForm(form, {}, error);
    if (std::string(c.Error).empty()) {
        EXPECT_TRUE(read) << error;
    } else {
        EXPECT_FALSE(read);
        EXPECT_EQ(error, c.Error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RideFieldCase,
    ::testing::Values(FieldCase{"FrictionNotANumber", kRideFriction, "abc", false,
                                "Friction (mu) takes a number from 0 to 1, not \"abc\"."},
                      FieldCase{"FrictionTooHigh", kRideFriction, "2", false,
                                "Friction (mu) takes a number from 0 to 1, not \"2\"."},
                      FieldCase{
                          "StepZero", kRideStep, "0", false,
                          "Step (m between points) takes a number from 0.01 to 10, not \"0\"."},
                      FieldCase{"GravityInfinite", kRideGravity, "inf", false,
                                "Gravity (m/s^2) takes a number from 0.01 to 100, not \"inf\"."},
                      FieldCase{"ConstantTickedEmpty", kRideConstantSpeed, "", true,
                                "Constant speed (m/s) takes a number from 0 to 1000, not \"\"."},
                      FieldCase{"ConstantUntickedIgnored", kRideConstantSpeed, "fast", false, ""},
                      FieldCase{"CommaDecimal", kRideDrag, " 0,00005 ", false, ""},
                      FieldCase{"StartEmptyIsUnset", kRideStartSpeed, "", false, ""},
                      FieldCase{"HeartlineNegative", kRideHeartline, "-1.5", false, ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(OptionForms, ACommaIsReadAsThePoint) {
    EXPECT_EQ(ReadFormNumber("0,25", 0, 1), 0.25);
    EXPECT_EQ(ReadFormNumber("+3", 0, 10), 3.0);
    EXPECT_FALSE(ReadFormNumber("1,2,3", 0, 10));
    EXPECT_FALSE(ReadFormNumber("1.5.2", 0, 10));
}

// A wrong answer is told and the form comes again with what was typed; Cancel gives nothing.
TEST(OptionForms, AskingAgainUntilRightOrCancelled) {
    ScriptedServices ask;
    ask.QueueForm(Typing({{kRideFriction, "lots"}}));
    ask.QueueForm(Typing({{kRideFriction, "0.05"}, {kRideConstantSpeed, "12"}}, true));
    const auto chosen = AskRideSettings(ask, OwnerHandle{}, {});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Friction, 0.05);
    EXPECT_EQ(chosen->ConstantSpeed, 12.0);
    ASSERT_EQ(ask.messages.size(), 1u);
    EXPECT_EQ(ask.messages[0].Title, kRideSettingsTitle);
    EXPECT_NE(ask.messages[0].Text.find("\"lots\""), std::string::npos);
    ASSERT_EQ(ask.formRequests.size(), 2u);
    EXPECT_EQ(ask.formRequests[1].Fields[kRideFriction].Text, "lots");

    ask.QueueForm([](FormRequest&) { return false; });
    EXPECT_FALSE(AskRideSettings(ask, OwnerHandle{}, {}));
}

// Kept values come back; an unset start speed stays unset; a spoilt value is the default.
TEST(OptionForms, TheStoreKeepsTheSettings) {
    MemorySettingsStore store;
    analysis::RideSettings s;
    s.ConstantSpeed = 22;
    s.Friction = 0.02;
    s.Step = 0.5;
    SaveRideSettings(store, s);
    const analysis::RideSettings back = LoadRideSettings(store);
    EXPECT_EQ(back.ConstantSpeed, 22.0);
    EXPECT_FALSE(back.StartSpeed);
    EXPECT_EQ(back.Friction, 0.02);
    EXPECT_EQ(back.Step, 0.5);
    store.Write("RideFriction", "-4");
    store.Write("RideStep", "many");
    const analysis::RideSettings spoilt = LoadRideSettings(store);
    EXPECT_EQ(spoilt.Friction, analysis::RideSettings{}.Friction);
    EXPECT_EQ(spoilt.Step, analysis::RideSettings{}.Step);
    EXPECT_EQ(spoilt.ConstantSpeed, 22.0);
}

// The CSV asks for the step and the heartline, the others for the step; an element's roll
// points are at most 5 m apart.
TEST(OptionForms, TheExportFormFitsTheFormat) {
    const ExportChoices choices{.Step = 8.0, .Heartline = 1.25};
    const FormRequest csv = ExportOptionsForm(exports::ExportFormat::Csv, choices);
    ASSERT_EQ(csv.Fields.size(), 2u);
    EXPECT_EQ(csv.Fields[0].Text, "8");
    EXPECT_EQ(csv.Fields[1].Text, "1.25");
    const FormRequest element = ExportOptionsForm(exports::ExportFormat::Nl2Element, choices);
    ASSERT_EQ(element.Fields.size(), 1u);
    EXPECT_EQ(element.Fields[0].Text, "5");
    std::string error;
    FormRequest obj = ExportOptionsForm(exports::ExportFormat::Obj, choices);
    obj.Fields[0].Text = "";
    const auto read = ReadExportOptionsForm(obj, exports::ExportFormat::Obj, choices, error);
    ASSERT_TRUE(read) << error;
    EXPECT_FALSE(read->Step);
    EXPECT_EQ(read->Heartline, 1.25);  // kept for the next CSV
    FormRequest tooFar = element;
    tooFar.Fields[0].Text = "6";
    EXPECT_FALSE(ReadExportOptionsForm(tooFar, exports::ExportFormat::Nl2Element, choices, error));
    EXPECT_NE(error.find("from 0.01 to 5"), std::string::npos) << error;
}

class OptionFormsSession : public SessionTest {};

// File > Export... writes the CSV with the step and heartline typed, and the next session offers
// them again.
TEST_F(OptionFormsSession, TheExportUsesAndKeepsItsOptions) {
    MemorySettingsStore kept;
    store = &kept;
    Start({SampleTrack()});
    services.QueueFile(Path("ride.csv"));
    services.QueueForm([](FormRequest& form) {
        form.Fields.at(0).Text = "2";
        form.Fields.at(1).Text = "1.5";
        return true;
    });
    Choose("mnuExport");
    ASSERT_EQ(services.formRequests.size(), 1u);
    EXPECT_EQ(services.formRequests[0].Title, kExportOptionsTitle);
    exports::ExportOptions options;
    options.Step = 2;
    options.Heartline = 1.5;
    options.Description =
        "Exported from Sample.nltrack by NoLimits Rail-Kit " + std::string(ProductVersion());
    std::string expected;
    const exports::ExportDocument source{.Track = &Doc().Track};
    ASSERT_TRUE(exports::WriteSplineCsv(source, options, exports::StringSink(expected)));
    std::ifstream file(PathOf(Path("ride.csv")), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), expected);

    // Cancelling the options writes nothing.
    services.QueueFile(Path("other.csv"));
    services.QueueForm([](FormRequest&) { return false; });
    Choose("mnuExport");
    EXPECT_FALSE(Exists(Path("other.csv")));

    Start({SampleTrack()});
    EXPECT_EQ(session->ExportOptions(), (ExportChoices{.Step = 2.0, .Heartline = 1.5}));
}

// View > Check Track... asks for the smallest radius: the check reports curves tighter than it,
// says so in its summary, and the radius is kept; Cancel checks nothing.
TEST_F(OptionFormsSession, TheCheckAsksForTheSmallestRadius) {
    MemorySettingsStore kept;
    store = &kept;
    Start({SampleTrack()});
    services.QueueForm([](FormRequest& form) {
        form.Fields.at(0).Text = "40";
        return true;
    });
    Choose("mnuViewCheck");
    const CheckList strict = BuildCheckList(Doc(), 40);
    EXPECT_EQ(session->Check().Summary, strict.Summary);
    EXPECT_NE(strict.Summary.find("tighter than 40.00 m"), std::string::npos) << strict.Summary;
    EXPECT_GT(strict.Lines.size(), BuildCheckList(Doc(), 2).Lines.size());
    EXPECT_EQ(session->CheckMinRadius(), 40.0);

    view.seen.clear();
    services.QueueForm([](FormRequest&) { return false; });
    Choose("mnuViewCheck");
    for (const Changes& c : view.seen) EXPECT_FALSE(c.CheckTrack);

    Start({SampleTrack()});
    EXPECT_EQ(session->CheckMinRadius(), 40.0);
}

// The Ride Analysis window's Settings...: the session takes the settings typed, tells the
// windows and keeps them for the next run.
TEST_F(OptionFormsSession, TheAnalysisSettingsAreKeptAndTold) {
    MemorySettingsStore kept;
    store = &kept;
    Start({SampleTrack()});
    view.seen.clear();
    services.QueueForm(Typing({{kRideFriction, "0.1"}, {kRideHeartline, "0"}}));
    session->EditAnalysisSettings(OwnerHandle{});
    EXPECT_EQ(session->AnalysisSettings().Friction, 0.1);
    EXPECT_TRUE(view.Take().AnalysisSettings);
    // Cancelled: nothing changes and nothing is told.
    services.QueueForm([](FormRequest&) { return false; });
    session->EditAnalysisSettings(OwnerHandle{});
    EXPECT_FALSE(view.Take().AnalysisSettings);

    Start({SampleTrack()});
    EXPECT_EQ(session->AnalysisSettings().Friction, 0.1);
    EXPECT_EQ(session->AnalysisSettings().Heartline, 0.0);
}

}  // namespace
}  // namespace railkit::app::testing
