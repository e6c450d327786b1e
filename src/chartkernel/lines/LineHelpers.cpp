/*
 * Turns the numbers and codes used by chart formulas into fonts, sound paths, positions, icons,
 * formats and words. Nearly everything is a table lookup or plain arithmetic; the one thing kept
 * between calls is the cache of sketched bitmaps that DrawIconMark draws from. Numbers outside a
 * table lead to a default, an empty result or no drawing, so callers need not check them first.
 * Text and icons are placed by the same codes, but not in the same way.
 */
#include "chartkernel/lines/LineHelpers.h"

#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

// The values after End run on as 3, 4 and 5. Code 1 has no name and takes the default branch of
// both placing functions.
enum Alignment : int { Start = 0, End = 2, PaneMiddle, PaneTop, PaneBottom };

// Sound 1 is the first entry and 22 the last. The position is the number, so an entry added in
// between would change the sounds of existing formulas.
constexpr std::string_view kSounds[] = {
    "低音鼓.wav",   "击鼓中.wav",   "击鼓向上.wav", "击鼓向下.wav", "嘟声1.wav",    "嘟声2.wav",
    "嘟声3.wav",    "嘟声4.wav",    "嘟声5.wav",    "摄影.WAV",     "新的提醒.wav", "新的邮件.wav",
    "滚动击鼓.WAV", "激光.WAV",     "炸弹.WAV",     "爆炸.WAV",     "硬币落地.WAV", "行情中断.wav",
    "邮件通知.wav", "金属撞击.WAV", "错误.wav",     "风声.WAV",
};

/// The shapes -1 to -17, as `CBitmap::Sketch` strokes.
constexpr std::string_view kShapes[] = {
    "*4,0 8,6 5.5,6 5.5,14 2.5,14 2.5,6 0,6",                     // arrow up
    "*4,14 8,8 5.5,8 5.5,0 2.5,0 2.5,8 0,8",                      // arrow down
    "*9,4.5 4,0 4,3 0,3 0,6 4,6 4,9",                             // arrow east
    "*0,4.5 5,0 5,3 9,3 9,6 5,6 5,9",                             // arrow west
    "2,0 2,10;*2,0 9,3 2,6",                                      // flag
    "1,0 8,7;8,0 1,7",                                            // cross
    "*5,0 6.2,3.6 10,3.6 7,6 8,10 5,7.6 2,10 3,6 0,3.6 3.8,3.6",  // star
    "*4.5,0 9,8 0,8",                                             // triangle up
    "*0,0 9,0 4.5,8",                                             // down
    "*8,0 8,9 0,4.5",                                             // left
    "*0,0 8,4.5 0,9",                                             // right
    "o 4.5,4.5 4,4",                                              // circle
    "1,1 7,1 7,7 1,7 1,1",                                        // hollow square
    "*1,0 7,0 7,6 1,6",                                           // square
    "*4,0 8,4 4,8 0,4",                                           // diamond
    "4,0 4,8;0,4 8,4;1,1 7,7;7,1 1,7",                            // mine
    "*o 4.5,4.5 4.5,4.5",                                         // ball
};

/// The pictures from 1 on. Later numbers repeat them in the next colour.
constexpr std::string_view kPictures[] = {
    "*8,1 14,8 10,8 10,15 6,15 6,8 2,8",
    "*8,15 14,8 10,8 10,1 6,1 6,8 2,8",
    "o 8,8 7,7;*o 5.5,6 1,1;*o 10.5,6 1,1;4.5,10 8,12.5 11.5,10",
    "o 8,8 7,7;*o 5.5,6 1,1;*o 10.5,6 1,1;4.5,12 8,9.5 11.5,12",
    "3,1 3,15;*3,1 14,5 3,9",
    "*8,1 9.8,6 15,6 11,9.5 12.5,15 8,11.6 3.5,15 5,9.5 1,6 6.2,6",
    "8,1 15,14 1,14 8,1;8,6 8,10;*o 8,12 0.8,0.8",
    "2,8 6,13 14,3",
    "3,3 13,13;13,3 3,13",
    "*8,1 15,8 8,15 1,8",
};
constexpr COLORREF kPictureColors[] = {RGB(230, 40, 40),  RGB(0, 170, 60),   RGB(235, 170, 0),
                                       RGB(40, 120, 230), RGB(200, 60, 200), Color::Gray};

// The key is the address of the strokes, not their text, so only strings that live as long as the
// program may be passed, such as the entries of the tables above. A map keeps its elements in
// place, so the returned reference stays valid while others are added.
const CBitmap& CachedSketch(std::string_view strokes, COLORREF color)
{
    static std::map<std::pair<const char*, COLORREF>, CBitmap> sketches;
    // A missing entry is created here as an empty bitmap, which the next test recognises and
    // fills.
    CBitmap& sketch = sketches[{strokes.data(), color}];
    if (sketch.IsNull())
        sketch = CBitmap::Sketch(strokes, color);
    return sketch;
}

}  // namespace

std::string_view GetChartFontName(int number)
{
    return number == 2 ? "楷体_GB2312" : number == 3 ? "黑体" : "宋体";
}

// The number picks one of three places: below -999 the resource folder, -999 to -1 the numbered
// stock sounds, and from 1 the named files. Zero and numbers past the table give an empty path.
std::string SignalSoundPath(int number)
{
    constexpr int lastStockSound = -999;
    const std::string system = GetVQKrvSystemInformation(SYSINFO_SYSTEM_DIR);
    // -1000 becomes 1000.wav. The number is widened before its sign is turned, because the lowest
    // int has no positive counterpart.
    if (number < lastStockSound)
        return Format("%s\\资源文件\\%d.wav", GetVQKrvSystemInformation(SYSINFO_ROOT_DIR), -std::int64_t{number});
    if (number < 0)
        return Format("%s\\sound\\KrvStock\\%d.wav", system, -number);
    return number >= 1 && number <= std::ssize(kSounds) ? Format("%s\\sound\\%s", system, kSounds[number - 1]) : "";
}

void PlaySignalSound(int number)
{
    if (const std::string path = SignalSoundPath(number); !path.empty())
        PlaySoundFile(DataPath(path));
}

CRect PlaceTextRect(int code, int x, const CRect& rect, const CRect& pane)
{
    // The codes for the pane change only the height and leave x as measured; Start and End do the
    // opposite.
    const auto withTop = [&](int top) { return rect.Moved(0, top - rect.top); };
    switch (code) {
    case Start: return rect.Moved(x - rect.left, 0);
    case End: return rect.Moved(x - rect.right, 0);
    case PaneMiddle: return withTop((pane.top + pane.bottom) / 2 - rect.Height() / 2);
    case PaneTop: return withTop(pane.top);
    // One text height stays free below the text: in a pane that ends at 300, a text 12 high starts
    // at 276 and ends at 288.
    case PaneBottom: return withTop(pane.bottom - 2 * rect.Height());
    default: return rect;
    }
}

// Unlike a text, an icon is centred on the point by Start and by the pane codes. End puts its
// right edge there, and other codes its left edge. A positive offset moves it down.
CPoint PlaceIcon(int code, int offset, int icon, CPoint point, const CRect& pane)
{
    // Shapes, which have negative numbers, count as 8 pixels and pictures as 20. A picture at x
    // 100 therefore starts at 90 when centred and at 80 with End.
    const int size = icon < 0 ? 8 : 20;
    const int centered = point.x - size / 2;
    switch (code) {
    case Start: return {centered, point.y + offset};
    case End: return {point.x - size, point.y + offset};
    // The icon stands on the middle line: its lower edge, not its centre, is there when the offset
    // is 0.
    case PaneMiddle: return {centered, pane.top + pane.Height() / 2 + offset - size};
    case PaneTop: return {centered, pane.top + offset};
    case PaneBottom: return {centered, pane.bottom + offset - size};
    default: return {point.x, point.y + offset};
    }
}

void DrawIconMark(CDC& dc, CPoint at, int icon, COLORREF color)
{
    if (icon > 0) {
        const std::size_t picture = (icon - 1) % std::size(kPictures);
        // Each full pass through the pictures moves the colour on by one. Icon 1 is picture 0 in
        // colour 0, icon 11 is picture 0 in colour 1, and icon 61 looks like icon 1 again.
        const std::size_t round = (icon - 1) / std::size(kPictures);
        // The strokes of the pictures lie between 1 and 15, so a shift of 2 centres them in the 20
        // pixels that PlaceIcon reckons with.
        dc.DrawBitmap(at + CPoint{2, 2},
                      CachedSketch(kPictures[picture], kPictureColors[(picture + round) % std::size(kPictureColors)]));
    } else if (icon < 0 && icon >= -std::ssize(kShapes)) {
        // The mask leaves only the colour bytes, so extra bits in the top byte do not add further
        // copies to the cache.
        dc.DrawBitmap(at, CachedSketch(kShapes[-icon - 1], color & Color::White));
    }
}

std::vector<std::string> SplitRelatedCodes(std::string_view list)
{
    constexpr std::size_t longestList = 36, longestCode = 19, mostCodes = 4;
    std::vector<std::string> codes;
    // The list is cut before it is split. Four codes of eight letters take 35 characters with
    // their colons and so fit whole. The pieces point into the list and are copied below, so the
    // result may outlive it.
    const std::vector<std::string_view> pieces = Split(Trim(CutText(list, longestList)), ":");
    for (const std::string_view code : pieces | std::views::take(mostCodes))
        codes.emplace_back(CutText(code, longestCode));
    return codes;
}

std::string_view PriceFormatOf(int decimals)
{
    constexpr std::string_view formats[] = {"%1.0f", "%3.1f", "%4.2f", "%5.3f", "%6.4f"};
    // Three decimals give %5.3f; a count outside 0 to 4 falls back to two decimals.
    return formats[decimals >= 0 && decimals < std::ssize(formats) ? decimals : 2];
}

std::string_view PriceVolumeWord(int code)
{
    constexpr std::string_view words[] = {"转阳", "买进", "加买", "观望", "警戒", "卖出", "再卖"};
    return code >= 0 && code < std::ssize(words) ? words[code] : "";
}

}  // namespace tt::chartkernel
