/*
 * Shows the store's baskets in a list, with a bar of buttons that create, modify and delete them.
 * Each column pairs a value with an optional step that only changes how the cell looks, so blanks,
 * colours and the percent sign leave the value itself alone. A choice made in the list goes out
 * through onChosen, while one made elsewhere comes in through SelectBasket without being reported
 * back. The buttons only call the store; the rows change when Reload fetches them again.
 */
#include "trading/baskets/basketorders/BasketList.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;

/// A system basket is named as one, whether it counts quantities or weights.
std::string_view KindText(const baskets::VQCOMBHEAD& head)
{
    switch (head.kind) {
    case baskets::COMB_KIND_WEIGHT: return "权重";
    case baskets::COMB_KIND_SYSTEM_QUANTITY:
    case baskets::COMB_KIND_SYSTEM_WEIGHT: return "系统";
    case baskets::COMB_KIND_LONG_SHORT_QUANTITY:
    case baskets::COMB_KIND_LONG_SHORT_WEIGHT: return "多空";
    // Any kind without a case of its own reads as a quantity basket, including the one whose
    // members carry their own prices.
    default: return "数量";
    }
}

/// A system basket is built by the store, never edited by the user.
bool IsSystemBasket(const baskets::VQCOMBHEAD& head)
{
    return head.kind == baskets::COMB_KIND_SYSTEM_QUANTITY || head.kind == baskets::COMB_KIND_SYSTEM_WEIGHT;
}

/// A count shown only when there is one, in the colour of its kind.
ListColumn<baskets::VQCOMBHEAD> MemberCount(std::string_view caption, std::int32_t baskets::VQCOMBHEAD::*count,
                                            COLORREF colour)
{
    // The member pointer and the colour are captured by value, because the column outlives this
    // call. Black means that the cell's own text colour is left as it is.
    return {caption, 36, count, {}, [count, colour](const baskets::VQCOMBHEAD& head, ListCell& cell) {
                if (ReadMember(head, count) <= 0)
                    cell.text = " ";
                else if (colour != Color::Black)
                    cell.textColor = colour;
            }};
}

}  // namespace

CVQList_CombList::CVQList_CombList(const DeskServices& desk) : m_desk(desk)
{
    using Head = baskets::VQCOMBHEAD;
    SetHeadDef(std::vector<ListColumn<Head>>{
        {"组合名称", 110, [](const Head& head) { return head.name.str(); }},
        {"类别", 44, [](const Head& head) { return std::string(KindText(head)); }},
        {"样本", 44, [](const Head& head) { return std::int64_t{head.memberCount}; }},
        {"市值(万)",
         64,
         [](const Head& head) { return head.marketValue / 10000; },
         {.decimals = 2},
         [](const Head& head, ListCell& cell) {
             // The test is on the amount in yuan, before the division for display: 1234567 yuan
             // shows as 123.46.
             if (head.marketValue <= 0.00005)
                 cell.text = " ";
         }},
        {"涨幅%",
         56,
         [](const Head& head) { return head.changeRatio * 100; },
         {.decimals = 2},
         [](const Head& head, ListCell& cell) {
             // Here the test is on the percentage, after the scaling: a ratio of 0.0123 shows as
             // 1.23%, and a change of practically nothing leaves the cell blank, without a percent
             // sign.
             if (std::abs(head.changeRatio * 100) <= 0.00005) {
                 cell.text = " ";
                 return;
             }
             // The sign is kept on the number, so that the column still sorts by it.
             cell.text += '%';
             // Changes around zero have already returned, so what is not above zero here is a
             // fall.
             cell.textColor = head.changeRatio > 0 ? Red : Green;
         }},
        {"升跌(万)",
         56,
         [](const Head& head) { return head.changeAmount / 10000; },
         {.decimals = 2},
         [](const Head& head, ListCell& cell) {
             if (std::abs(head.changeAmount) <= 0.00005)
                 cell.text = " ";
             else
                 cell.textColor = head.changeAmount > 0 ? Red : Green;
         }},
        MemberCount("停牌", &Head::halted, Color::Black),
        MemberCount("涨停", &Head::atUpperLimit, Red),
        MemberCount("跌停", &Head::atLowerLimit, Green),
        {"索引号", 120, &Head::id},
    });
    // The bar is narrower than its columns: those that fit show whole, the others scroll in.
    SetWholeColumns(true);
}

void CVQList_CombList::Reload()
{
    // The two type flags are combined so that one call brings both the user's and the system's
    // baskets.
    SetListData(m_desk.baskets.GetVQCombHeadInfoByType(baskets::COMB_TYPE_USER | baskets::COMB_TYPE_SYSTEM));
    Invalidate();
}

void CVQList_CombList::SelectBasket(std::int64_t id)
{
    for (int line = 0; line < GetRecordCount(); ++line)
        if (const auto* head = GetItemData<baskets::VQCOMBHEAD>(line); head && head->id == id) {
            // The callback is taken out while the cursor moves, so that OnChangedSelectItem finds
            // it empty. Left in place, it would report the choice back to the window that it came
            // from. It must be put back before returning, or later clicks in the list would reach
            // no one. An id that is not in the list changes nothing.
            const auto chosen = std::exchange(onChosen, {});
            SetCursorLine(line);
            onChosen = chosen;
            Invalidate();
            return;
        }
}

int CVQList_CombList::OnCreate()
{
    // The buttons are made before the base class finishes creating the list, so that the pointers
    // LayOutBands uses are already set. Their handlers capture this object and run on it later.
    m_create = &AddBarButton(m_group, "+ 新建组合", Blue, [this] { m_desk.baskets.CreateComb(); });
    m_modify = &AddBarButton(m_group, "修改", Blue, [this] { Modify(); });
    m_delete = &AddBarButton(m_group, "删除", Blue, [this] { Delete(); });
    return CVQList_Base::OnCreate();
}

bool CVQList_CombList::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    if (!CVQList_Base::OnGetListHeadColumeInfo(column, head))
        return false;
    // The room that a cell leaves on either side of its text.
    constexpr int kHeadMargins = 2 * 3;
    // Widths only grow, and a column without a width keeps none. A column of 44 whose caption
    // measures 50 in the head font becomes 56, with 3 on either side.
    if (head.width > 0)
        head.width = std::max(head.width, m_listFont.head.Font().TextWidth(head.caption) + kHeadMargins);
    return true;
}

void CVQList_CombList::LayOutBands(CDC& dc, CRect& area)
{
    CRect bar = BottomBar(dc, area);
    PlaceFromLeft(bar, {{4, m_create, 90}, {6, m_modify, 50}, {6, m_delete, 50}});
}

void CVQList_CombList::Modify()
{
    // An empty result means that nothing was chosen or that the user has already been told why
    // not, so nothing more is said here.
    if (const auto head = ChosenUserBasket("修改"))
        m_desk.baskets.ModifyCombInfo(*head, baskets::COMB_TYPE_USER);
}

void CVQList_CombList::Delete()
{
    // This is a copy, so the basket named in the question is the one deleted, even if the list is
    // reloaded while the message box is open.
    const auto chosen = ChosenUserBasket("删除");
    if (chosen && VQMessageBox(this, Format("%s,是否删除该组合？", chosen->name.view()), "提示",
                               MB_OKCANCEL | MB_ICONWARNING) == IDOK)
        m_desk.baskets.DeleteCombInfo(*chosen, baskets::COMB_TYPE_USER);
}

std::optional<baskets::VQCOMBHEAD> CVQList_CombList::ChosenUserBasket(std::string_view doing)
{
    const auto* head = GetSelectedData<baskets::VQCOMBHEAD>();
    // Having no choice is passed over silently; only a system basket brings up a message.
    if (!head)
        return std::nullopt;
    if (IsSystemBasket(*head)) {
        VQMessageBox(this, Format("%s,是系统组合无法%s!", head->name.view(), doing), "提示", MB_ICONWARNING);
        return std::nullopt;
    }
    return *head;
}

void CVQList_CombList::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    // A line may have no basket behind it, and onChosen may be empty, either because no one has
    // set it or because SelectBasket has taken it out for the moment.
    if (const auto* head = GetItemData<baskets::VQCOMBHEAD>(line); head && onChosen)
        onChosen(*head);
}

}  // namespace tt::trading::basketorders
