/*
 * Turns the configured marks into answers about one security: which underlines and icons it gets,
 * and the text of its tip. Both questions first run `Resolve`, which ties each mark to its
 * document and class in the current catalogue and repeats that only when the catalogue has
 * changed. They then walk the marks in their configured order, which decides who comes first.
 * `SetMarks` replaces the list and forces a new resolving.
 */
#include "quotes/hub/classes/fields/BlockMarkTable.h"

#include "base/Format.h"
#include "quotes/hub/classes/ClassResource.h"

namespace tt::quotes {
namespace {

// Underlines beyond this number are left out, the later marks first.
constexpr std::size_t kMostUnderlines = 16;

}  // namespace

CBitmap MarkIconImage(int number)
{
    constexpr std::string_view kShapes[] = {
        "*o 8,8 4,4",                                       // dot
        "*8,2 10,6 14,6 11,9 12,14 8,11 4,14 5,9 2,6 6,6",  // star
        "4,2 4,14;*4,2 13,5 4,9",                           // flag
        "*8,3 13,12 3,12",                                  // up
        "*8,13 13,4 3,4",                                   // down
        "*8,2 13,8 8,14 3,8",                               // diamond
    };
    constexpr COLORREF kColours[] = {RGB(240, 60, 60), RGB(40, 190, 80), RGB(245, 190, 30), RGB(60, 150, 250)};
    if (number < 0 || number >= kMarkIconCount)
        return {};
    // Each shape comes in four colours in turn: number 9 is shape 2, the flag, in colour 1, green.
    // The limit of 22 leaves the last shape with two colours.
    return CBitmap::Sketch(kShapes[number / std::size(kColours)], kColours[number % std::size(kColours)]);
}

const ClassMemberKey* BlockMarkTable::Resolved::Member(StockPosition position, int row) const
{
    return block ? FindMember(*block->members, position, row) : nullptr;
}

void BlockMarkTable::SetMarks(std::span<const VQIndex_BlockMarkSet> marks)
{
    m_marks.clear();
    for (const VQIndex_BlockMarkSet& mark : marks) {
        m_marks.push_back({mark});
        m_marks.back().mark.icon = MarkIconImage(mark.iconIndex);
    }
    // The new marks have no classes yet, so they must be resolved even if the catalogue is still
    // the same.
    m_resolvedIn = nullptr;
}

void BlockMarkTable::Resolve()
{
    // The first screen shows the marks of the user's own classes.
    for (const Resolved& resolved : m_marks)
        Classes().LookUpMembersNow(resolved.mark.classType.id);
    auto catalogue = Catalogue();
    if (catalogue == m_resolvedIn)
        return;
    // The pointers set below lead into this catalogue; holding it keeps them valid until the next
    // resolving.
    m_resolvedIn = std::move(catalogue);
    for (auto& [mark, document, block] : m_marks) {
        // A mark without a class gets null pointers, and `Member` then finds no security in it.
        const bool named = mark.classType.position != ClassType::kNothing;
        document = named ? m_resolvedIn->FindClassDocumentInfo(mark.classType.id) : nullptr;
        block = document ? &document->FindClassTable(mark.classType) : nullptr;
    }
}

SecurityMarks BlockMarkTable::GetBlockMark(StockPosition position, int row)
{
    Resolve();
    SecurityMarks found;
    for (const Resolved& resolved : m_marks) {
        const VQIndex_BlockMarkSet& mark = resolved.mark;
        if (mark.kind < MarkUnderline || mark.kind > MarkIcon || !resolved.Member(position, row))
            continue;
        if (mark.kind == MarkUnderline) {
            // Every matching underline is collected, whereas other kinds keep only their first
            // match.
            if (found.underlines.size() < kMostUnderlines)
                found.underlines.push_back(mark.underlineColour);
        } else if (std::ranges::count(found.marks, mark.kind, &VQIndex_BlockMarkSet::kind) == 0) {
            found.marks.push_back(mark);
        }
    }
    // The order of the result depends on the kinds, not on how the marks were configured.
    std::ranges::sort(found.marks, {}, &VQIndex_BlockMarkSet::kind);
    return found;
}

std::string BlockMarkTable::GetBlockMarkTip(StockPosition position, int row)
{
    Resolve();
    std::vector<std::string> lines;
    for (const Resolved& resolved : m_marks) {
        if (const ClassMemberKey* member = resolved.Member(position, row)) {
            const std::string_view remark =
                CutText(resolved.document->GetRemarkText(member->remarkKey), kLongestRemark);
            lines.push_back(Format(" => %s%s%s", resolved.block->name, remark.empty() ? "" : " : ", remark));
        }
    }
    return Join(lines, "\n");
}

}  // namespace tt::quotes
