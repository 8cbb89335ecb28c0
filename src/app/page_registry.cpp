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
        {.Id = PageId::Start,
         .Title = "About NoLimits Rail-Kit...",
         .DocumentKind = kNoDocument,
         .ShowsPreviews = false,
         .Tool = {},
         .Needs = PageNeeds::Nothing,
         .Parts = kStartPage},
        {.Id = PageId::Overview,
         .Title = "Track Tool: Overview",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 0, "Overview"},
         .Needs = PageNeeds::Nothing,
         .Parts = kOverviewPage},
        {.Id = PageId::RemoveData,
         .Title = "Track Tool: Remove Data",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 1, "Remove Data"},
         .Needs = PageNeeds::Nothing,
         .Parts = kRemovePage},
        {.Id = PageId::Move,
         .Title = "Track Tool: Move",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = true,
         .Tool = {kTrackTools, 2, "Move"},
         .Needs = PageNeeds::Nothing,
         .Parts = kMovePage},
        {.Id = PageId::Scale,
         .Title = "Track Tool: Scale",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = true,
         .Tool = {kTrackTools, 3, "Scale"},
         .Needs = PageNeeds::Nothing,
         .Parts = kScalePage},
        {.Id = PageId::Rotate,
         .Title = "Track Tool: Rotate",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = true,
         .Tool = {kTrackTools, 4, "Rotate"},
         .Needs = PageNeeds::Nothing,
         .Parts = kRotatePage},
        {.Id = PageId::Mirror,
         .Title = "Track Tool: Mirror",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = true,
         .Tool = {kTrackTools, 5, "Mirror"},
         .Needs = PageNeeds::Nothing,
         .Parts = kMirrorPage},
        {.Id = PageId::TunnelTest,
         .Title = "Track Tool: Tunnel Test",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 6, "Tunnel Test"},
         .Needs = PageNeeds::Nothing,
         .Parts = kTunnelPage},
        {.Id = PageId::ShuttleMaker,
         .Title = "Track Tool: Shuttle Make",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 7, "Shuttle Make"},
         .Needs = PageNeeds::Nothing,
         .Parts = kShuttlePage},
        {.Id = PageId::BackwardsRebuild,
         .Title = "Track Tool: Backwards Rebuild",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 8, "Backwards Rebuild"},
         .Needs = PageNeeds::Nothing,
         .Parts = kBackwardsPage},
        {.Id = PageId::ElementReverse,
         .Title = "Element Tool: Reverse",
         .DocumentKind = kElementDocument,
         .ShowsPreviews = true,
         .Tool = {kElementTools, 0, "Reverse"},
         .Needs = PageNeeds::Nothing,
         .Parts = kElementReversePage},
        {.Id = PageId::ElementRotate,
         .Title = "Element Tool: Rotate",
         .DocumentKind = kElementDocument,
         .ShowsPreviews = true,
         .Tool = {kElementTools, 1, "Rotate"},
         .Needs = PageNeeds::Nothing,
         .Parts = kElementRotatePage},
        {.Id = PageId::EnvironmentOrganizer,
         .Title = "NoLimits Tool: Environment Organizer",
         .DocumentKind = kNoDocument,
         .ShowsPreviews = false,
         .Tool = {kNoLimitsTools, 0, "Env-Organizer"},
         .Needs = PageNeeds::InstallationFiles,
         .Parts = kOrganizerPage},
        {.Id = PageId::FileAssociation,
         .Title = "NoLimits Tool: File Association",
         .DocumentKind = kNoDocument,
         .ShowsPreviews = false,
         .Tool = {kNoLimitsTools, 1, "File Association"},
         .Needs = PageNeeds::Installation,
         .Parts = kAssociationPage},
        {.Id = PageId::NodeSmoother,
         .Title = "Track Tool: Node Smoother",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 9, "Node Smoother"},
         .Needs = PageNeeds::Nothing,
         .Parts = kSmootherPage},
        {.Id = PageId::Renamer3ds,
         .Title = "Track Tool: 3DS Renamer",
         .DocumentKind = kTrackDocument,
         .ShowsPreviews = false,
         .Tool = {kTrackTools, 10, "3DS Renamer"},
         .Needs = PageNeeds::Nothing,
         .Parts = kRenamerPage},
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
