#include "platform/framework/DockLayout.h"

#include <cmath>
#include <ranges>

namespace tt::platform {
namespace {

/// What a window keeps, however much its neighbours ask for.
constexpr int kLeastRemainder = 48;
/// The most that the windows docked along one axis of a neighbour take of it together; more are made narrower alike.
constexpr float kMostDockedShare = 0.6f;
/// As much, where lists among them need the room to show their columns.
constexpr float kMostDockedShareForColumns = 2 / 3.0f;

CRect Cut(CRect& from, DockSide side, int length)
{
    switch (side) {
    case DockSide::Left: return from.CutLeft(length);
    case DockSide::Right: return from.CutRight(length);
    case DockSide::Top: return from.CutTop(length);
    default: return from.CutBottom(length);
    }
}

int Length(CSize size, DockSide side)
{
    return IsSideways(side) ? size.cx : size.cy;
}

/// What a window docked along one axis of a neighbour is multiplied by, so that together they leave that neighbour its
/// share. The first of them keeps its size, or at most the share if it is fixed, the others share the rest alike; those
/// of a fixed size count it as their share of the neighbour's first length.
float ShareScale(std::span<const DockRequest> requests, std::size_t index, int neighbourLength)
{
    const DockRequest& asking = requests[index];
    float first = -1, others = 0;
    bool isFirst = false;
    for (std::size_t other = 1; other < requests.size(); ++other) {
        const DockRequest& request = requests[other];
        if (request.nextTo != asking.nextTo || request.side == DockSide::Floating ||
            IsSideways(request.side) != IsSideways(asking.side))
            continue;
        const int fixed = Length(request.fixedSize, request.side);
        const float share = fixed >= 0 ? static_cast<float>(fixed) / std::max(neighbourLength, 1) : request.ratio;
        if (first < 0) {
            first = share;
            isFirst = other == index;
        } else {
            others += share;
        }
    }
    // In a small view a window of a fixed size would otherwise leave its neighbour a sliver; a dragged ratio holds.
    if (isFirst)
        return Length(asking.fixedSize, asking.side) >= 0 && first > kMostDockedShare ? kMostDockedShare / first : 1.0f;
    if (first + others <= kMostDockedShare)
        return 1.0f;
    return std::clamp((kMostDockedShare - first) / others, 0.0f, 1.0f);
}

/// Whether two windows are docked along the same axis of the same neighbour.
bool SameGroup(const DockRequest& one, const DockRequest& other)
{
    return one.nextTo == other.nextTo && one.side != DockSide::Floating && other.side != DockSide::Floating &&
           IsSideways(one.side) == IsSideways(other.side);
}

/// The length that a window's ratio or fixed size gives it of its neighbour's first length.
int SharedLength(std::span<const DockRequest> requests, std::size_t index, int neighbourLength)
{
    const DockRequest& request = requests[index];
    const float scale = ShareScale(requests, index, neighbourLength);
    const int fixed = Length(request.fixedSize, request.side);
    if (fixed >= 0)
        return static_cast<int>(std::lround(fixed * scale));
    return static_cast<int>(std::lround(request.ratio * std::lround(neighbourLength * scale)));
}

/// The windows docked along one axis of the neighbour of the window at `index`, with what each needs.
struct Group {
    std::span<const DockRequest> requests;
    std::vector<std::size_t> members;

    bool IsFixed(std::size_t member) const { return Length(requests[member].fixedSize, requests[member].side) >= 0; }
    int Least(std::size_t member) const { return std::max(0, Length(requests[member].least, requests[member].side)); }
    /// A window that others are docked to keeps its own place, or they would have none.
    bool HasFollowers(std::size_t member) const
    {
        return std::ranges::any_of(requests.subspan(member + 1),
                                   [&](const DockRequest& later) { return later.nextTo == member; });
    }
};

/// Which windows of a group give way, so that the others get their least lengths within `room`: the one opened last
/// (of equals, the one docked last) is tabbed behind the widest of the others, one at a time, while the least lengths
/// do not fit. The widest then needs room for the widest of its tabs. A window that others are docked to keeps its own
/// place, or they would have none.
void GiveWay(const Group& group, int room, std::vector<int>& least, std::vector<std::size_t>& tabbedOn)
{
    std::vector<std::size_t> kept, tabbed;
    int fixed = 0;
    for (const std::size_t member : group.members) {
        if (group.IsFixed(member))
            fixed += least[member];
        else
            kept.push_back(member);
    }
    const auto byLeast = [&](std::size_t member) { return least[member]; };
    const auto canShare = [&](std::size_t member) { return !group.HasFollowers(member); };
    const auto host = [&] {
        auto sharing = kept | std::views::filter(canShare);
        return std::ranges::max_element(sharing, {}, byLeast);
    };
    const auto needed = [&] {
        int total = fixed;
        for (const std::size_t member : kept)
            total += least[member];
        if (!tabbed.empty())
            total += std::max(0, least[*std::ranges::max_element(tabbed, {}, byLeast)] - least[*host()]);
        return total;
    };
    while (needed() > room) {
        auto sharing = kept | std::views::filter(canShare);
        if (std::ranges::distance(sharing) < 2)
            break;
        const auto latest = std::ranges::max_element(
            sharing, {}, [&](std::size_t member) { return std::pair(group.requests[member].opened, member); });
        tabbed.push_back(*latest);
        std::erase(kept, *latest);
    }
    if (tabbed.empty())
        return;
    const std::size_t front = *host();
    for (const std::size_t member : tabbed) {
        least[front] = std::max(least[front], least[member]);
        tabbedOn[member] = front;
    }
}

/// The lengths of the windows docked along one axis of the neighbour of the window at `index`, by their shares. A list
/// cut below its columns would need scrolling sideways: one shorter than its least length grows to it, and the others
/// of its group that have no fixed size give up the room above their own least lengths alike, so that the neighbour
/// still keeps a third. Where even the least lengths do not fit, windows give way (`GiveWay`).
void PlanGroup(std::span<const DockRequest> requests, std::size_t index, int neighbourLength, std::vector<int>& lengths,
               std::vector<std::size_t>& tabbedOn)
{
    Group group{requests};
    for (std::size_t other = index; other < requests.size(); ++other)
        if (SameGroup(requests[other], requests[index]))
            group.members.push_back(other);
    std::vector<int> least(requests.size(), 0);
    int shared = 0;
    bool anyTooShort = false;
    for (const std::size_t member : group.members) {
        lengths[member] = SharedLength(requests, member, neighbourLength);
        // A locked width gives way with the others' shares, but not below what the window needs to show.
        if (const int locked = Length(requests[member].fixedSize, requests[member].side); locked >= 0)
            lengths[member] = std::max(lengths[member], std::min(locked, group.Least(member)));
        shared += lengths[member];
        least[member] = group.IsFixed(member) ? lengths[member] : group.Least(member);
        anyTooShort = anyTooShort || least[member] > lengths[member];
    }
    if (!anyTooShort)
        return;
    const int budget = std::max(shared, static_cast<int>(std::lround(neighbourLength * kMostDockedShareForColumns)));
    GiveWay(group, budget, least, tabbedOn);

    int fixed = 0;
    double needed = 0, spare = 0;
    for (const std::size_t member : group.members) {
        if (tabbedOn[member] != kNotTabbed)
            lengths[member] = 0;
        else if (group.IsFixed(member))
            fixed += lengths[member];
        else {
            needed += least[member];
            spare += std::max(0, lengths[member] - least[member]);
        }
    }
    const int room = budget - fixed;
    // Only a window alone in its group can be too long for the room: it then gets what there is.
    const double grown = needed > room ? std::max(room, 0) / needed : 1.0;
    const double given = spare > 0 ? std::clamp((room - needed * grown) / spare, 0.0, 1.0) : 0.0;
    for (const std::size_t member : group.members) {
        if (group.IsFixed(member) || tabbedOn[member] != kNotTabbed)
            continue;
        // A list never gets less than its share, whatever the others have taken.
        const double length = least[member] >= lengths[member]
                                  ? std::max<double>(lengths[member], least[member] * grown)
                                  : least[member] * grown + (lengths[member] - least[member]) * given;
        lengths[member] = static_cast<int>(length);
    }
}

/// The windows that share a place show the one chosen last; the others are tabs above it.
void StackTabbed(std::span<const DockRequest> requests, std::span<const std::size_t> tabbedOn,
                 std::vector<DockPlacement>& placements)
{
    for (std::size_t host = 0; host < requests.size(); ++host) {
        std::vector<std::size_t> stack{host};
        for (std::size_t member = 0; member < requests.size(); ++member)
            if (tabbedOn[member] == host)
                stack.push_back(member);
        if (stack.size() == 1)
            continue;
        const std::size_t front =
            *std::ranges::max_element(stack, {}, [&](std::size_t m) { return std::pair(requests[m].chosen, m); });
        std::swap(placements[host], placements[front]);
        DockPlacement& shown = placements[front];
        shown.tabs = shown.rect.CutTop(std::min(kDockTabsHeight, shown.rect.Height()));
        for (const std::size_t member : stack)
            if (member != front)
                placements[member] = {.rect = CRect::At(shown.tabs.TopLeft(), {}), .behind = front};
        shown.behind = kNotTabbed;
    }
}

}  // namespace

std::vector<DockPlacement> ArrangeDocks(const CRect& area, std::span<const DockRequest> requests, int splitterWidth)
{
    std::vector<DockPlacement> placements(requests.size(), {area});
    // Ratios are shares of the neighbour's first size, so that equal ratios give equal windows.
    std::vector<CSize> firstSizes(requests.size(), area.Size());
    // Each group of windows docked along one axis of a neighbour is planned when its first window is placed.
    std::vector<int> lengths(requests.size(), 0);
    std::vector<bool> planned(requests.size() * 2, false);
    std::vector<std::size_t> tabbedOn(requests.size(), kNotTabbed);
    for (std::size_t index = 1; index < requests.size(); ++index) {
        const DockRequest& request = requests[index];
        DockPlacement& placement = placements[index];
        CRect& room = placements[request.nextTo].rect;
        if (request.side == DockSide::Floating) {
            // Pushed back in when the view has shrunk.
            const CRect& wanted = request.floating;
            placement.rect =
                wanted.Moved(std::min(0, area.right - wanted.right), std::min(0, area.bottom - wanted.bottom))
                    .Intersected(area);
            continue;
        }
        const int fixed = Length(request.fixedSize, request.side);
        const int neighbourLength = Length(firstSizes[request.nextTo], request.side);
        placement.base =
            fixed >= 0 ? 0
                       : static_cast<int>(std::lround(neighbourLength * ShareScale(requests, index, neighbourLength)));
        const int spare = std::max(0, Length(room.Size(), request.side) - kLeastRemainder - splitterWidth);
        if (const std::size_t group = request.nextTo * 2 + (IsSideways(request.side) ? 1 : 0); !planned[group]) {
            planned[group] = true;
            PlanGroup(requests, index, neighbourLength, lengths, tabbedOn);
        }
        if (tabbedOn[index] != kNotTabbed)
            continue;
        placement.rect = Cut(room, request.side, std::clamp(lengths[index], 0, spare));
        placement.splitter = Cut(room, request.side, spare > 0 ? splitterWidth : 0);
        firstSizes[index] = placement.rect.Size();
    }
    StackTabbed(requests, tabbedOn, placements);
    return placements;
}

CSize LeastDockArea(std::span<const DockRequest> requests, std::span<const CSize> least, int splitterWidth)
{
    if (requests.empty())
        return {};
    // From the last docked inwards: a neighbour needs the room of the strips cut from it beside its own.
    std::vector<CSize> need(least.begin(), least.end());
    need.resize(requests.size());
    for (std::size_t index = requests.size() - 1; index > 0; --index) {
        const DockRequest& request = requests[index];
        if (request.side == DockSide::Floating)
            continue;
        const bool sideways = IsSideways(request.side);
        CSize& room = need[request.nextTo];
        const CSize strip = need[index];
        int& along = sideways ? room.cx : room.cy;
        int& across = sideways ? room.cy : room.cx;
        const int stripAlong = sideways ? strip.cx : strip.cy;
        across = std::max(across, sideways ? strip.cy : strip.cx);
        const int fixed = Length(request.fixedSize, request.side);
        if (fixed >= 0) {
            along += fixed + splitterWidth;
            continue;
        }
        // A strip is its ratio of the neighbour, or grows to its least length as far as the neighbour keeps a third;
        // the neighbour keeps the rest.
        const float ratio = std::clamp(request.ratio, 0.05f, 0.95f);
        along = std::max({along + stripAlong + splitterWidth,
                          static_cast<int>(std::ceil(stripAlong / std::max(ratio, kMostDockedShareForColumns))),
                          static_cast<int>(std::ceil(along / (1 - ratio)))});
    }
    return need.front();
}

}  // namespace tt::platform
