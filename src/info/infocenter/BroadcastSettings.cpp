/*
 * Joins the menu's categories and the brokers' transfer lists into one list of choices and shows
 * it in a select control next to the categories already chosen. Opening the dialog copies the
 * current choice out of the shared CVQInfoCenterResource, and OK turns the rows back into records
 * and hands them to it. Nothing is written back before OK, so cancelling leaves the choice as it
 * was.
 */
#include "info/infocenter/BroadcastSettings.h"

#include "base/Text.h"
#include "info/infocenter/InfoCenter.h"

#include <charconv>

namespace tt::info {

namespace {

constexpr std::size_t kMostTransferLists = 50;

// Reads the number at the very start and ignores what follows it: "12AB" gives 12, while "AB12",
// an empty text or a number too large for an int gives nothing.
std::optional<int> LeadingNumber(std::string_view text)
{
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end != text.data() ? std::optional(number) : std::nullopt;
}

InfoDefRecord ToKind(const BroadcastCategory& category)
{
    return {.kindClass = InfoDefRecord::kCategory, .id = category.id, .caption = category.caption, .flags = 1};
}

}  // namespace

std::vector<BroadcastCategory> BroadcastCategorySources(const NewsMenu& menu)
{
    std::vector<BroadcastCategory> sources;
    for (const InfoDefRecord& kind : menu.KindsOf(InfoDefRecord::kCategory))
        sources.push_back({kind.id, kind.caption});
    for (const BrokerTransfer& broker : menu.transfers) {
        // The limit comes before the checks below, so lists that are passed over use up places
        // too: when 5 of the first 50 are passed over, 45 are offered.
        for (const TransferItem& item : broker.items | std::views::take(kMostTransferLists)) {
            const auto id = LeadingNumber(item.code.view());
            if (IsListedTransfer(item) && id)
                sources.push_back({*id, CutText(item.title.view(), 31)});
        }
    }
    return sources;
}

CVQDialog_UserSetMemInfo::CVQDialog_UserSetMemInfo() : CVQDialog("信息播报设置") {}

void CVQDialog_UserSetMemInfo::OnInitDialog(Form& form)
{
    const CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    form.Row("允许播报信息");
    form.Row().Window(m_categories, {420, 260});
    m_categories.SetHeadDef({
        {"名称", 100, [](const BroadcastCategory& row) { return row.caption.view(); }},
    });
    for (CVQSelectList* list : {&m_categories.GetSourceList(), &m_categories.GetDestineList()})
        list->SetListItemOrder(true, 36);
    m_categories.SetSourceData(BroadcastCategorySources(resource.Menu()));
    std::vector<BroadcastCategory> chosen;
    for (const InfoDefRecord& kind : resource.BroadcastCategories())
        chosen.push_back({kind.id, kind.caption});
    m_categories.SetDestineData(std::move(chosen));
}

bool CVQDialog_UserSetMemInfo::OnOK()
{
    std::vector<InfoDefRecord> kinds;
    for (const BroadcastCategory& row : m_categories.GetDestineData())
        kinds.push_back(ToKind(row));
    // The rows replace the earlier choice as a whole, in the order the user gave them.
    CVQInfoCenterResource::Instance().SetBroadcastCategories(std::move(kinds));
    return true;
}

}  // namespace tt::info
