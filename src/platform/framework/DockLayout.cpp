#include "platform/framework/DockLayout.h"

#include <cmath>

namespace tt::platform {
namespace {

/// What a window keeps, however much its neighbours ask for.
constexpr int kLeastRemainder = 48;
/// The most that the windows docked along one axis of a neighbour take of it together; more are made narrower alike.
constexpr float kMostDockedShare = 0.6f;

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

/// Per request, what its ratio is multiplied by.
std::vector<float> RatioScales(std::span<const DockRequest> requests)
{
    const auto sharesAlong = [&](std::size_t neighbour, bool sideways) {
        float total = 0;
        for (const DockRequest& request : requests.subspan(1))
            if (request.nextTo == neighbour && request.side != DockSide::Floating &&
                IsSideways(request.side) == sideways && Length(request.fixedSize, request.side) < 0)
                total += request.ratio;
        return total;
    };
    std::vector<float> scales(requests.size(), 1.0f);
    for (std::size_t index = 1; index < requests.size(); ++index) {
        const float total = sharesAlong(requests[index].nextTo, IsSideways(requests[index].side));
        if (total > kMostDockedShare)
            scales[index] = kMostDockedShare / total;
    }
    return scales;
}

}  // namespace

std::vector<DockPlacement> ArrangeDocks(const CRect& area, std::span<const DockRequest> requests, int splitterWidth)
{
    std::vector<DockPlacement> placements(requests.size(), {area});
    // Ratios are shares of the neighbour's first size, so that equal ratios give equal windows.
    std::vector<CSize> firstSizes(requests.size(), area.Size());
    const std::vector<float> scales = RatioScales(requests);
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
        // A dragged splitter gives the ratio back as a share of the same base.
        placement.base =
            fixed >= 0
                ? 0
                : static_cast<int>(std::lround(Length(firstSizes[request.nextTo], request.side) * scales[index]));
        const int wanted = fixed >= 0 ? fixed : static_cast<int>(std::lround(request.ratio * placement.base));
        const int spare = std::max(0, Length(room.Size(), request.side) - kLeastRemainder - splitterWidth);
        placement.rect = Cut(room, request.side, std::clamp(wanted, 0, spare));
        placement.splitter = Cut(room, request.side, spare > 0 ? splitterWidth : 0);
        firstSizes[index] = placement.rect.Size();
    }
    return placements;
}

}  // namespace tt::platform
