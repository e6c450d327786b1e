// The lists of all the items of one information kind, and the company's documents.

#include "info/companyprofile/ProfileView.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "info/infocenter/api/InfoCommands.h"

namespace tt::profile {

namespace {

constexpr std::string_view kDocumentsCaption = "公司文档";

}  // namespace

std::vector<std::string> CVQView_BaseView::KindCaptions() const
{
    std::vector<std::string> captions;
    for (const info::InfoSourceRecord& source : m_quoteSources)
        captions.push_back(source.name.str());
    for (const info::InfoKindRow& kind : m_infoKinds)
        captions.push_back(kind.name);
    return captions;
}

bool CVQView_BaseView::KindsChanged()
{
    AskInfoKinds();
    return !m_showsFund && !m_showsHongKong && KindCaptions() != m_kindCaptions;
}

void CVQView_BaseView::FollowKinds()
{
    // The installation's sources come with a file of the quotes, and the service's kinds once it answers: either may
    // come after the tree was filled. The tree is filled anew after the caller is done, who may be going through the
    // sections.
    if (!m_kindsFollowed && KindsChanged()) {
        m_kindsFollowed = true;
        PostCommand(ViewCmd::KindsChanged);
    }
}

void CVQView_BaseView::TakeNewKinds()
{
    m_kindsFollowed = false;
    if (!KindsChanged())
        return;
    RebuildSections();
    Present();
}

void CVQView_BaseView::AddKindSections()
{
    AskInfoKinds();
    m_kindCaptions = KindCaptions();
    const int sources = static_cast<int>(m_quoteSources.size());
    for (int place = 0; place < std::ssize(m_kindCaptions); ++place) {
        const int number =
            place < sources ? SectionNo::FirstKindList + place : SectionNo::FirstServiceKindList + place - sources;
        m_sections.push_back({m_kindCaptions[place], number, 1, SectionKind::Text});
    }
    m_sections.push_back({kDocumentsCaption, SectionNo::CompanyDocuments, 1, SectionKind::Page});
}

std::vector<info::InfoItem> CVQView_BaseView::QueryIndexItems(const info::InfoKindRow& kind) const
{
    // Each of the kind's sub-kinds is asked for; an item that two of them list is kept once.
    std::vector<info::InfoItem> items;
    for (std::size_t sub = 0; sub < kind.subKinds.size(); ++sub)
        for (const info::InfoItem& item :
             info::QueryKindItems({.kind = kind, .subKind = sub, .market = m_security.market, .code = m_security.code}))
            if (std::ranges::none_of(items, [&](const info::InfoItem& held) { return held.ref == item.ref; }))
                items.push_back(item);
    std::ranges::stable_sort(items, std::greater{},
                             [](const info::InfoItem& item) { return std::pair(item.date, item.time); });
    return items;
}

void CVQView_BaseView::ReadKindList()
{
    AskInfoKinds();
    const int place = m_section - SectionNo::FirstKindList;
    if (place < kFirstIndexSource) {
        // A file of the installation's source, read anew as it may have come meanwhile.
        std::string path;
        m_kindItems = QuoteSourceItems(place, path);
        m_kindKey.clear();
        if (path.starts_with(kServerPrefix))
            Request(FileKind::Source, path.substr(kServerPrefix.size()));
        return;
    }
    const int kind = place - kFirstIndexSource;
    if (kind >= std::ssize(m_infoKinds)) {
        m_kindItems.clear();
        return;
    }
    if (const std::string key = Format("%s|%s|%s", m_infoKinds[kind].id, m_security.market, m_security.code);
        key != m_kindKey) {
        m_kindKey = key;
        m_kindItems = QueryIndexItems(m_infoKinds[kind]);
    }
}

std::string CVQView_BaseView::KindListPage() const
{
    const profile::Section* section = Find(m_section);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : m_kindItems)
        lines.push_back({item.date, item.title.str()});
    return profile::KindListPage(m_security, section ? section->name : std::string_view(), lines);
}

std::string CVQView_BaseView::CompanyDocumentsFile() const
{
    return Format("basedata\\%sF10\\%s.F10", m_security.market, m_security.code);
}

void CVQView_BaseView::RequestCompanyDocuments()
{
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return;
    Request(FileKind::Documents, CompanyDocumentsFile());
    if (m_documents.empty())
        return;
    const std::string_view text = m_documents.front().filePath.view();
    if (text.starts_with(kServerPrefix))
        if (const auto local = ResolvePath(text.substr(kServerPrefix.size())); local && !FileExists(*local))
            Request(FileKind::SourceText, std::string(text.substr(kServerPrefix.size())));
}

std::string CVQView_BaseView::CompanyDocumentsPage() const
{
    std::vector<std::string> titles;
    for (const info::InfoItem& item : m_documents)
        titles.push_back(item.title.str());
    if (titles.empty())
        return profile::CompanyDocumentsPage(m_security, titles, 0, std::nullopt);
    const int chosen = std::clamp<int>(m_textItem, 0, std::ssize(titles) - 1);
    return profile::CompanyDocumentsPage(m_security, titles, chosen, ReadTextItem(m_documents[chosen]));
}

}  // namespace tt::profile
