/*
 * Paints the written part of a formula's results: icons, texts at bars or fixed places, numbers,
 * signal marks and marks that an indicator paints by itself. It also shows the pop-up text that
 * belongs to the cursor's bar. One painter serves both a full paint and a flicker pass; the latter
 * leaves out icons and looks that do not flicker, and takes its phase from a counter in the line's
 * state. The place of a mark's parts is worked out apart from the drawing, so that the layout can
 * be had without painting.
 */
#include "base/Format.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/lines/LineHelpers.h"
#include "chartkernel/lines/painters/Canvas.h"
#include "chartkernel/panes/FlagText.h"
#include "frameworkapi/ui/VQDraw.h"

namespace tt::chartkernel {
namespace {

using namespace formula;

constexpr int kIconSize = 19, kGlyphSize = 14;
constexpr int kAlignPaneTop = 4;

CFont FontOf(const TextLook& look)
{
    return CFont(look.fontSize, look.IsBold() ? FontStyle::Bold : FontStyle::Regular, GetChartFontName(look.font));
}

// The values are matched to the fields by position, so their order here must follow that of
// `TextLook`.
TextLook LookOf(const Signal& mark)
{
    return {mark.color, mark.backgroundColor, mark.align, mark.style, mark.font, mark.fontSize};
}

// Measures on a context of its own, which leaves the font selected in the canvas alone and lets
// the layout work with a const canvas.
CSize Measure(const CFont& font, std::string_view text)
{
    CDC dc;
    dc.SelectObject(font);
    return dc.MeasureText(text);
}

// Draws all labels for one paint. It holds references to the canvas and its results, so it must
// not outlive them. The order of the calls in `Draw` is the stacking order: what comes later
// covers what came before.
class LabelPainter {
public:
    LabelPainter(Canvas& canvas, bool flickerOnly) : m_canvas(canvas), m_calc(canvas.calc), m_flickerOnly(flickerOnly)
    {
    }

    void Draw()
    {
        if (!m_flickerOnly)
            DrawIcons();
        DrawTexts();
        for (const Signal& mark : m_calc.signals)
            DrawMark(mark);
        for (const DrawNumberItem& number : m_calc.numbers)
            DrawNumber(number);
        DrawOwnMarks();
    }

private:
    bool IsInView(int bar, double price) const { return m_canvas.view.Contains(bar) && IsDrawable(price); }
    // A full paint takes every look, a flicker pass only those that flicker.
    bool IsDue(const TextLook& look) const { return !m_flickerOnly || look.Flickers(); }

    void Text(std::string_view text, const CRect& rect, const TextLook& look)
    {
        if (look.backgroundColor != kNoBackground)
            m_canvas.dc.FillSolidRect(rect, look.backgroundColor);
        // In a flicker pass, odd counts paint the text black and even ones in its own colour: 6
        // shows it, 7 darkens it. A full paint ignores the counter.
        const bool dark = m_flickerOnly && m_canvas.state.flicker % 2 == 1;
        m_canvas.dc.SelectObject(FontOf(look));
        m_canvas.dc.DrawText(text, rect, DT_NOCLIP, dark ? Color::Black : look.color);
    }

    void AlignedText(std::string_view text, CPoint at, int align, const TextLook& look)
    {
        // The due test comes first, so texts that are skipped are not measured. The measured box
        // starts at the point and is then moved by the alignment within the pane.
        if (IsDue(look))
            Text(text, PlaceTextRect(align, at.x, CRect::At(at, Measure(FontOf(look), text)), m_canvas.pane), look);
    }

    void DrawIcons()
    {
        for (const DrawIconItem& icon : m_calc.icons) {
            if (IsInView(icon.bar, icon.price)) {
                const CPoint at =
                    PlaceIcon(icon.align, icon.offset, icon.icon, m_canvas.At(icon.bar, icon.price), m_canvas.pane);
                DrawIconMark(m_canvas.dc, at, icon.icon, icon.color);
            }
        }
    }

    void DrawTexts()
    {
        for (const DrawTextItem& item : m_calc.texts) {
            if (IsInView(item.bar, item.price))
                AlignedText(item.text, m_canvas.At(item.bar, item.price) + CPoint{0, item.offset}, item.look.align,
                            item.look);
        }
        const CRect area = m_canvas.line.ValueRect();
        const auto fixedText = [&](const DrawTextItem& item, double x, double y) {
            // Of the alignment only the bit worth 4 is kept: 5 becomes 4, and 3 becomes 0. These
            // texts have no bar, so there is no view test either.
            AlignedText(item.text, {ToPixel(area.left + x), ToPixel(area.top + y)}, item.look.align & kAlignPaneTop,
                        item.look);
        };
        for (const DrawTextItem& item : m_calc.absoluteTexts)
            fixedText(item, item.X(), item.Y());
        // Relative places are thousandths of the value area: X of 250 in an area 800 wide is 200
        // pixels from its left edge.
        for (const DrawTextItem& item : m_calc.relativeTexts)
            fixedText(item, area.Width() * (item.X() / 1000.0), area.Height() * (item.Y() / 1000.0));
    }

    void DrawNumber(const DrawNumberItem& item)
    {
        if (!IsInView(item.bar, item.price) || !IsDue(item.look))
            return;
        // The inner call builds the format for the outer one: precision 2 gives "%.2f". The mask
        // keeps the decimals between 0 and 7, so a precision of 10 acts like 2.
        const std::string text = Format(Format("%%.%df", item.look.Precision() & 7), item.number);
        const CSize size = Measure(FontOf(item.look), text);
        CPoint at = m_canvas.At(item.bar, item.price) + CPoint{0, item.offset};
        enum Align { Centered = 0, Right = 3, PaneTop, PaneBottom };
        const int align = item.look.align;
        // These two alignments replace the row, so the price and the offset no longer affect it;
        // the bar still gives the column. An alignment not named in the enum leaves the text
        // starting at the bar.
        if (align == PaneTop || align == PaneBottom)
            at.y = align == PaneTop ? m_canvas.pane.top : m_canvas.pane.bottom - size.cy - 1;
        if (align == Right)
            at.x -= size.cx;
        else if (align == Centered || align == PaneTop || align == PaneBottom)
            at.x -= size.cx / 2;
        Text(text, CRect::At(at, size), item.look);
    }

    void DrawMark(const Signal& mark)
    {
        TextLook look = LookOf(mark);
        if (!IsInView(mark.bar, mark.price) || !IsDue(look))
            return;
        const CVQChartLine& line = m_canvas.line;
        const MarkLayout layout = LayOutMark(m_canvas, mark);
        // A signal takes the colour set for its slot, whatever the formula says. A plain mark
        // keeps its own colour, with -1 standing for the chart's text colour.
        if (layout.slot >= 0 || mark.color == -1)
            look.color =
                static_cast<std::int32_t>(layout.slot >= 0 ? line.m_crSignal[layout.slot] : m_canvas.colors.text);
        // A hidden signal comes back with all its parts empty, so none of these steps draws it. A
        // glyph is laid out only for a slot of 0 or more, which keeps the index below valid.
        if (!layout.glyph.IsRectEmpty())
            DrawSignalGlyph(m_canvas, {layout.glyph.CenterPoint().x, layout.glyph.top},
                            line.m_cSignalGlyph[layout.slot], look.color);
        if (!layout.icon.IsRectEmpty())
            DrawIconMark(m_canvas.dc, layout.icon.TopLeft(), mark.iconKind, look.color);
        if (!layout.text.IsRectEmpty())
            Text(mark.text, layout.text, look);
    }

    /// An indicator from a library paints its marks itself.
    void DrawOwnMarks()
    {
        // Without a painter nothing is drawn. Marks out of view are passed on too if the lowest
        // bit of `a` is set. These marks are painted in both passes, and the painter gets the
        // flicker counter to act on.
        const MarkPainter paint = m_canvas.line.Definition().markPainter;
        constexpr int alsoOutOfView = 1;
        for (const UserMark& mark : m_calc.userMarks) {
            if (!paint || !(m_canvas.view.Contains(mark.bar) || mark.a & alsoOutOfView))
                continue;
            CDC dc = m_canvas.dc;
            dc.SelectObject(CFont());
            const Signal signal{.bar = mark.bar, .price = static_cast<float>(mark.value), .text = mark.text};
            paint(dc, m_canvas.X(mark.bar), m_canvas.Y(mark.value), signal, m_calc, m_canvas.state.flicker);
        }
    }

    Canvas& m_canvas;
    const originalData& m_calc;
    const bool m_flickerOnly;
};

}  // namespace

MarkLayout LayOutMark(const Canvas& canvas, const Signal& mark)
{
    const CVQChartLine& line = canvas.line;
    const CPoint at = canvas.At(mark.bar, mark.price);
    const bool above = mark.kind == SignalKind::Sell || mark.kind == SignalKind::SellTip;
    // Kind 0 yields slot -1, a plain mark; kind 1 yields slot 0, and kinds from `kSignalSlots` up
    // share the last slot.
    MarkLayout layout{.slot = std::min(static_cast<int>(mark.kind), kSignalSlots) - 1, .font = FontOf(LookOf(mark))};
    const CSize size = mark.text.empty() ? CSize{} : Measure(layout.font, mark.text);
    layout.text = CRect::At(at, size);
    if (layout.slot >= 0) {
        // The option bits run downwards from Buy, one place for each slot, so slot 1 tests the bit
        // just below Buy. Their order must follow that of the signal kinds.
        const int bit = mark.kind == SignalKind::Icon ? signal_bit::Icon : signal_bit::Buy >> layout.slot;
        if (!ShowsSignals(line) || (!(line.m_cSignalOptions & bit) && mark.kind != SignalKind::Icon))
            return {};
        // For a point at row 100, a selling glyph has its top at 84 and ends two pixels above the
        // point, with its text over it. Kinds before Mark start at 103, with the text from 117.
        // Later ones use their own offset.
        const int top = at.y + (above ? -kGlyphSize - 2 : mark.kind < SignalKind::Mark ? 3 : mark.offset);
        if (mark.iconKind == 0)
            layout.glyph = CRect::At({at.x - kGlyphSize / 2, top}, {kGlyphSize, kGlyphSize});
        layout.text = CRect::At({at.x, above ? top - size.cy : top + kGlyphSize}, size);
    }
    // Without an icon the text keeps the row found so far as the start for its alignment. With
    // one, the icon decides: a negative offset puts the text above it, any other below, one pixel
    // apart.
    if (mark.iconKind == 0) {
        layout.text = PlaceTextRect(mark.align, at.x, layout.text, canvas.pane);
        return layout;
    }
    layout.icon = CRect::At(PlaceIcon(mark.align, mark.offset, mark.iconKind, at, canvas.pane), {kIconSize, kIconSize});
    layout.text =
        CRect::At({layout.icon.left, mark.offset < 0 ? layout.icon.top - 1 - size.cy : layout.icon.bottom + 1}, size);
    return layout;
}

void DrawFormulaLabels(Canvas& canvas, bool flickerOnly)
{
    LabelPainter(canvas, flickerOnly).Draw();
}

// Looks up the first flag text at the cursor's bar; further ones at the same bar are not shown. If
// there is none, or no pane, a window still open is hidden. `x` is a client column of the pane,
// turned into screen coordinates together with the price's row.
void CVQChartLine::ShowFlagText(int x)
{
    const std::vector<DrawTextItem>& texts = Results().flagTexts;
    const auto item = std::ranges::find(texts, m_state->data.status->cursorItem, &DrawTextItem::bar);
    if (item == texts.end() || !Pane())
        return HideFlagText();
    // The window is made on first use and then kept; hiding does not destroy it.
    if (!m_state->flagWindow)
        m_state->flagWindow = MakeWnd<CVQWndChartFlagText>();
    const COLORREF back = item->look.backgroundColor == kNoBackground ? COLOR_INFOBK : item->look.backgroundColor;
    m_state->flagWindow->ShowText(*Pane(),
                                  {.anchor = Pane()->ClientToScreen({x, GetYFromValue(item->price) + item->offset}),
                                   .text = item->text,
                                   .textColor = static_cast<COLORREF>(item->look.color),
                                   .topColor = back,
                                   .bottomColor = CVQDraw::HLS_Transform(back, -20, -10),
                                   .font = FontOf(item->look)});
}

void CVQChartLine::HideFlagText()
{
    if (m_state->flagWindow)
        m_state->flagWindow->ShowWindow(false);
}

}  // namespace tt::chartkernel
