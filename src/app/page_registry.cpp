#include "app/page_registry.h"

#include <array>

#include "app/document.h"
#include "app/layout.h"
#include "app/pages/association_page.h"
#include "app/pages/backwards_page.h"
#include "app/pages/element_reverse_page.h"
#include "app/pages/element_rotate_page.h"
#include "app/pages/mirror_page.h"
#include "app/pages/move_page.h"
#include "app/pages/organizer_page.h"
#include "app/pages/overview_page.h"
#include "app/pages/remove_page.h"
#include "app/pages/renamer_page.h"
#include "app/pages/rotate_page.h"
#include "app/pages/scale_page.h"
#include "app/pages/shuttle_page.h"
#include "app/pages/smoother_page.h"
#include "app/pages/start_page.h"
#include "app/pages/tunnel_page.h"

namespace railkit::app {
namespace {

constexpr const char* kTrackTools = "lblTrackTools";
constexpr const char* kElementTools = "lblElementTools";
constexpr const char* kNoLimitsTools = "lblNolimitsTools";

// Built on first use, after every page file's parts are set (they are constants).
const std::array<PageEntry, kPageCount>& Entries() {
    static const std::array<PageEntry, kPageCount> entries{{
        {PageId::Start, "About NoLimits Rail-Kit...", kNoDocument, false, {}, PageNeeds::Nothing,
         kStartPage},
        {PageId::Overview, "Track Tool: Overview", kTrackDocument, false,
         {kTrackTools, 0, "Overview"}, PageNeeds::Nothing, kOverviewPage},
        {PageId::RemoveData, "Track Tool: Remove Data", kTrackDocument, false,
         {kTrackTools, 1, "Remove Data"}, PageNeeds::Nothing, kRemovePage},
        {PageId::Move, "Track Tool: Move", kTrackDocument, true, {kTrackTools, 2, "Move"},
         PageNeeds::Nothing, kMovePage},
        {PageId::Scale, "Track Tool: Scale", kTrackDocument, true, {kTrackTools, 3, "Scale"},
         PageNeeds::Nothing, kScalePage},
        {PageId::Rotate, "Track Tool: Rotate", kTrackDocument, true, {kTrackTools, 4, "Rotate"},
         PageNeeds::Nothing, kRotatePage},
        {PageId::Mirror, "Track Tool: Mirror", kTrackDocument, true, {kTrackTools, 5, "Mirror"},
         PageNeeds::Nothing, kMirrorPage},
        {PageId::TunnelTest, "Track Tool: Tunnel Test", kTrackDocument, false,
         {kTrackTools, 6, "Tunnel Test"}, PageNeeds::Nothing, kTunnelPage},
        {PageId::ShuttleMaker, "Track Tool: Shuttle Make", kTrackDocument, false,
         {kTrackTools, 7, "Shuttle Make"}, PageNeeds::Nothing, kShuttlePage},
        {PageId::BackwardsRebuild, "Track Tool: Backwards Rebuild", kTrackDocument, false,
         {kTrackTools, 8, "Backwards Rebuild"}, PageNeeds::Nothing, kBackwardsPage},
        {PageId::ElementReverse, "Element Tool: Reverse", kElementDocument, true,
         {kElementTools, 0, "Reverse"}, PageNeeds::Nothing, kElementReversePage},
        {PageId::ElementRotate, "Element Tool: Rotate", kElementDocument, true,
         {kElementTools, 1, "Rotate"}, PageNeeds::Nothing, kElementRotatePage},
        {PageId::EnvironmentOrganizer, "NoLimits Tool: Environment Organizer", kNoDocument,
         false, {kNoLimitsTools, 0, "Env-Organizer"}, PageNeeds::InstallationFiles,
         kOrganizerPage},
        {PageId::FileAssociation, "NoLimits Tool: File Association", kNoDocument, false,
         {kNoLimitsTools, 1, "File Association"}, PageNeeds::Installation, kAssociationPage},
        {PageId::NodeSmoother, "Track Tool: Node Smoother", kTrackDocument, false,
         {kTrackTools, 9, "Node Smoother"}, PageNeeds::Nothing, kSmootherPage},
        {PageId::Renamer3ds, "Track Tool: 3DS Renamer", kTrackDocument, false,
         {kTrackTools, 10, "3DS Renamer"}, PageNeeds::Nothing, kRenamerPage},
    }};
    return entries;
}

}  // namespace

std::span<const PageEntry> PageRegistry() { return Entries(); }

const PageEntry& PageOf(int page) { return Entries().at(static_cast<std::size_t>(page)); }

int ToolLabelCount(std::string_view column) {
    int count = 0;
    for (const PageEntry& entry : Entries()) {
        if (entry.Tool.Column != nullptr && entry.Tool.Column == column) ++count;
    }
    return count;
}

int PageOfToolLabel(std::string_view column, int index) {
    for (const PageEntry& entry : Entries()) {
        if (entry.Tool.Column != nullptr && entry.Tool.Column == column &&
            entry.Tool.Index == index) {
            return PageIndex(entry.Id);
        }
    }
    return -1;
}

std::unique_ptr<PageModel> MakePageModel(PageContext& context, int page) {
    return PageOf(page).Parts.Model(context, page, Layout(page));
}

const char* AmountBar(int page) {
    if (page < 0 || page >= kPageCount) return nullptr;
    const AmountRule* rule = PageOf(page).Parts.Amount;
    return rule != nullptr ? rule->Bar : nullptr;
}

AmountOutcome ParseAmount(int page, std::string_view text,
                          const common::NumberSeparators& separators) {
    const AmountRule* rule = page >= 0 && page < kPageCount ? PageOf(page).Parts.Amount : nullptr;
    if (rule == nullptr) return {std::nullopt, "This page has no amount."};
    return ParseAmount(*rule, text, separators);
}

}  // namespace railkit::app
