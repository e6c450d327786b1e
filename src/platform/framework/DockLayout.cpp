#include "platform/framework/DockLayout.h"

#include <cmath>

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

/// The lengths of the windows docked along one axis of the neighbour of the window at `index`, by their shares. A list
/// cut below its columns would need scrolling sideways: one shorter than its least length grows to it, and the others
/// of its group that have no fixed size give up the room alike, so that the neighbour still keeps a third.
void PlanGroup(std::span<const DockRequest> requests, std::size_t index, int neighbourLength, std::vector<int>& lengths)
{
    std::vector<std::size_t> members;
    for (std::size_t other = index; other < requests.size(); ++other)
        if (SameGroup(requests[other], requests[index]))
            members.push_back(other);
    const auto isFixed = [&](std::size_t member) {
        return Length(requests[member].fixedSize, requests[member].side) >= 0;
    };
    const auto grows = [&](std::size_t member) {
        return !isFixed(member) && Length(requests[member].least, requests[member].side) > lengths[member];
    };
    int shared = 0, fixed = 0, growing = 0, giving = 0;
    for (const std::size_t member : members) {
        lengths[member] = SharedLength(requests, member, neighbourLength);
        shared += lengths[member];
        if (isFixed(member))
            fixed += lengths[member];
        else if (grows(member))
            growing += Length(requests[member].least, requests[member].side);
        else
            giving += lengths[member];
    }
    if (growing == 0)
        return;
    const int budget =
        std::max(shared, static_cast<int>(std::lround(neighbourLength * kMostDockedShareForColumns))) - fixed;
    // With too little room for all the lists, they share it by their least lengths and the others get none.
    const double grown = growing > budget ? static_cast<double>(std::max(budget, 0)) / growing : 1.0;
    const double given = giving > 0 ? std::clamp((budget - growing * grown) / giving, 0.0, 1.0) : 0.0;
    for (const std::size_t member : members) {
        if (isFixed(member))
            continue;
        // A list never gets less than its share, whatever the others have taken.
        const double length =
            grows(member)
                ? std::max<double>(lengths[member], Length(requests[member].least, requests[member].side) * grown)
                : lengths[member] * given;
        lengths[member] = static_cast<int>(length);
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
            PlanGroup(requests, index, neighbourLength, lengths);
        }
        placement.rect = Cut(room, request.side, std::clamp(lengths[index], 0, spare));
        placement.splitter = Cut(room, request.side, spare > 0 ? splitterWidth : 0);
        firstSizes[index] = placement.rect.Size();
    }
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
