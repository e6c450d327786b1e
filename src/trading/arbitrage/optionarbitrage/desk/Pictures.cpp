/*
 * Draws the arrow marks and the payoff pictures of the common option strategies. Each mark is
 * sketched once and shared by reference, while StrategyPicture paints a new bitmap on each call.
 * It takes a face from the table by number, lets DrawPayoff scale its points into the left part,
 * and writes both names at the right.
 */
#include "trading/arbitrage/optionarbitrage/desk/Pictures.h"

#include "frameworkapi/ui/DC.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace tt::trading::optionarbitrage {
namespace {

constexpr COLORREF kForward = RGB(230, 0, 0), kReverse = RGB(0, 160, 0);

/// A point of a payoff at expiry: x from the lowest underlying price (0) to the highest (1), the profit from the
/// greatest loss (-1) to the greatest gain (1).
struct PayoffPoint {
    double price, profit;
};

struct StrategyFace {
    std::string_view chinese, english;
    std::vector<PayoffPoint> payoff;
};

/// By the option analysis's strategy number.
const std::array<StrategyFace, 12>& StrategyFaces()
{
    // The position in this table is the strategy number, so reordering the rows would give
    // StrategyPicture's callers another strategy's face.
    static const std::array<StrategyFace, 12> faces{{
        {"认购", "Call", {{0, -0.4}, {0.5, -0.4}, {1, 0.8}}},
        {"认沽", "Put", {{0, 0.8}, {0.5, -0.4}, {1, -0.4}}},
        {"牛市价差", "Bull Spread", {{0, -0.5}, {0.35, -0.5}, {0.65, 0.5}, {1, 0.5}}},
        {"熊市价差", "Bear Spread", {{0, 0.5}, {0.35, 0.5}, {0.65, -0.5}, {1, -0.5}}},
        {"箱形价差", "Box Spread", {{0, 0.4}, {1, 0.4}}},
        {"跨式组合", "Straddle", {{0, 0.8}, {0.5, -0.5}, {1, 0.8}}},
        {"宽跨式", "Strangle", {{0, 0.8}, {0.35, -0.5}, {0.65, -0.5}, {1, 0.8}}},
        {"秃鹰组合", "Iron Condor", {{0, -0.4}, {0.2, -0.4}, {0.4, 0.5}, {0.6, 0.5}, {0.8, -0.4}, {1, -0.4}}},
        {"风险逆转", "Risk Reversal", {{0, -0.8}, {0.4, 0}, {0.6, 0}, {1, 0.8}}},
        {"蝶式价差", "Butterfly", {{0, -0.3}, {0.3, -0.3}, {0.5, 0.7}, {0.7, -0.3}, {1, -0.3}}},
        {"条式组合", "Strip", {{0, 0.9}, {0.5, -0.4}, {1, 0.3}}},
        {"带式组合", "Strap", {{0, 0.3}, {0.5, -0.4}, {1, 0.9}}},
    }};
    return faces;
}

/// The axes and the payoff line in `box`: profit above the middle line, loss below.
void DrawPayoff(CDC& dc, const CRect& box, const std::vector<PayoffPoint>& payoff)
{
    constexpr COLORREF kAxis = RGB(150, 150, 150), kLine = RGB(30, 80, 190);
    const int middle = (box.top + box.bottom) / 2;
    dc.Line({box.left, middle}, {box.right, middle}, CPen{kAxis});
    dc.Line({box.left, box.top}, {box.left, box.bottom}, CPen{kAxis});
    std::vector<CPoint> points;
    // Screen y grows downward, so profit is subtracted from the middle line. In the box 6,6 to
    // 48,43 the middle is 24, the width 42 and the height 37: the point (0.5, -0.4) lands at x 27,
    // y 31, below the axis.
    for (const PayoffPoint& point : payoff)
        points.push_back({box.left + static_cast<int>(point.price * box.Width()),
                          middle - static_cast<int>(point.profit * box.Height() / 2)});
    const CPen previous = dc.SelectObject(CPen{kLine, 2});
    dc.Polyline(points);
    dc.SelectObject(previous);
}

}  // namespace

const CBitmap& ForwardMarkIcon()
{
    // Built on the first call and kept in a static, so the returned reference stays valid
    // afterwards.
    static const CBitmap icon = CBitmap::Sketch("*6,2 11,8 8,8 8,14 4,14 4,8 1,8 6,2", kForward);
    return icon;
}

const CBitmap& ReverseMarkIcon()
{
    static const CBitmap icon = CBitmap::Sketch("*6,14 11,8 8,8 8,2 4,2 4,8 1,8 6,14", kReverse);
    return icon;
}

CBitmap StrategyPicture(int number)
{
    // Checked before the table is indexed: -1 or 12 gives an empty bitmap.
    if (number < 0 || number >= static_cast<int>(StrategyFaces().size()))
        return {};
    const StrategyFace& face = StrategyFaces()[number];
    const CBitmap picture(kStrategyPictureSize);
    CDC dc(picture);
    dc.FillSolidRect(CRect::At({}, kStrategyPictureSize), RGB(255, 255, 255));
    DrawPayoff(dc, {6, 6, 48, 43}, face.payoff);
    // Holds the font from before both selections, so one restore at the end undoes the two of
    // them.
    const CFont previous = dc.SelectObject(CFont(14, FontStyle::Bold));
    dc.TextOut(56, 8, face.chinese, RGB(20, 40, 110));
    dc.SelectObject(CFont(12));
    dc.TextOut(56, 28, face.english, RGB(100, 100, 100));
    dc.SelectObject(previous);
    return picture;
}

}  // namespace tt::trading::optionarbitrage
