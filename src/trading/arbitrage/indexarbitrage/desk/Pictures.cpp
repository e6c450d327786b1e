/*
 * Draws a small mark from a sketch string on the first call that asks for it, and from then on
 * hands out a reference to that one static bitmap, so a caller may keep its address, as a list
 * cell does with its icon.
 */
#include "trading/arbitrage/indexarbitrage/desk/Pictures.h"

#include "frameworkapi/ui/DC.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr COLORREF kMarkRed = RGB(220, 0, 0), kLinkUp = RGB(0, 176, 0), kBlack = RGB(0, 0, 0);

}  // namespace

const CBitmap& LinkDot(bool loggedIn)
{
    static const CBitmap up = CBitmap::Sketch("*o 8,8 5,5", kLinkUp), down = CBitmap::Sketch("*o 8,8 5,5", kMarkRed);
    return loggedIn ? up : down;
}

const CBitmap& SystemBasketMark()
{
    static const CBitmap mark = CBitmap::Sketch("2,8 6,12 14,3", kMarkRed);
    return mark;
}

const CBitmap& WeightBasketMark()
{
    static const CBitmap mark = CBitmap::Sketch("3,2 8,8 13,2;8,8 8,14;4,8 12,8;4,11 12,11", kBlack);
    return mark;
}

const CBitmap& DeleteMark()
{
    static const CBitmap mark = CBitmap::Sketch("4,4 12,12;12,4 4,12", kMarkRed);
    return mark;
}

}  // namespace tt::trading::indexarbitrage
