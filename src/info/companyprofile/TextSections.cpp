// The view's texts: the text file and its index, the information service's kinds and the user's own sources.

#include "info/companyprofile/ProfileView.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"

namespace tt::profile {

namespace {

// Keeps the user's own text sources and builds the text pages of the shown security from files of
// the installation, from the security's own text file or from items of the information service.
// ReadIndexSource fetches or requests what the chosen source needs and stores the service's
// answers, and TextSourcePage later builds the page from what is at hand. TextSources decides for
// both which source counts as chosen. m_textItem is clamped wherever it picks from a list, so a
// pick left over from a longer list still lands on an item.
constexpr std::string_view kNoText = "没有正文内容...";
constexpr std::string_view kNoSectionText = "本栏目暂无资料。";

/// The most of a text file that one item of its index shows.
constexpr std::size_t kMostTextPart = 1 << 20;

}  // namespace

// Adding ignores the menu's section and takes the first slot whose inUse is 0; editing needs the
// menu to be on a user source. The dialog works on a copy, so cancelling leaves the stored source
// as it was, and only KeepSource writes it back.
void CVQView_BaseView::EditSource(bool add)
{
    int place = UserSourceOf(m_menuSection);
    if (add) {
        const auto free = std::ranges::find(m_userSources, 0, &UserSource::inUse);
        if (free == m_userSources.end()) {
            VQMessageBox(this, "自设太多，请先删除一自设信息再增加...", "提示", MB_OK | MB_ICONWARNING);
            return;
        }
        place = static_cast<int>(free - m_userSources.begin());
    } else if (!IsUserSource(m_menuSection)) {
        return;
    }
    UserSource source = add ? UserSource{} : m_userSources[place];
    // A new source starts with the extension TXT for the markets 0, 1 and 2; any other field keeps
    // its default until the dialog changes it.
    if (add)
        for (const int market : {0, 1, 2})
            source.markets[market].extension = "TXT";
    if (!EditUserSourceDialog(this, source))
        return;
    KeepSource(place, source);
}

void CVQView_BaseView::KeepSource(int place, const UserSource& source)
{
    if (place < 0 || place >= std::ssize(m_userSources))
        return;
    m_userSources[place] = source;
    // Set here whatever the caller passed, since a slot with inUse 0 counts as free and the next
    // added source would overwrite it.
    m_userSources[place].inUse = 1;
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    // The section number is the slot plus kFirstUserSource, moved by FirstFund while a fund is
    // shown, so the source opens in the tree in use.
    ShowSection((m_showsFund ? SectionNo::FirstFund : 0) + kFirstUserSource + place);
}

void CVQView_BaseView::ConfirmDeleteSource()
{
    const profile::Section* section = Find(m_menuSection);
    if (!section || !IsUserSource(m_menuSection) ||
        !AskYesNo(this, Format("自设信息:%s\n是否删除此信息,请确认?", section->name), "提示"))
        return;
    // Both trees lose it.
    m_userSources[UserSourceOf(m_menuSection)] = UserSource{};
    // Compared before the sections are rebuilt. If the deleted source was on display, its section
    // is gone and the view falls back to the texts of the same tree; otherwise the page stays.
    const bool shown = m_section == m_menuSection;
    RebuildSections();
    SaveRegistSaveData();
    SetDocumentModify();
    if (shown)
        ShowSection(m_showsFund ? SectionNo::FirstFund + SectionNo::Text : SectionNo::Text);
}

// The code and market become parts of a file name, so both must pass IsSafeFileName before a path
// is built. Without index items the whole text file is read as a single item.
std::optional<std::string> CVQView_BaseView::ReadText() const
{
    if (!IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
        return std::nullopt;
    if (!m_textItems.empty())
        return ReadTextItem(m_textItems[std::clamp<std::size_t>(m_textItem, 0, m_textItems.size() - 1)]);
    return ReadTextItem(WholeFileItem("..\\" + TextFile()));
}

// Returns nothing when the path does not resolve or the read fails, but the text of kNoSectionText
// when the file is known not to be on the server. Callers can therefore tell a text that may still
// come from one that does not exist.
std::optional<std::string> CVQView_BaseView::ReadTextItem(const info::InfoItem& item) const
{
    // An item is a part of a file that the server names below the data root.
    const std::string_view named = item.filePath.view();
    // A path without the server's prefix becomes empty here and is refused below, so an item
    // cannot name a file elsewhere.
    const std::string_view stored = named.starts_with(kServerPrefix) ? named.substr(kServerPrefix.size()) : "";
    const auto path = stored.empty() ? std::nullopt : ResolvePath(stored);
    if (!path)
        return std::nullopt;
    // A local copy wins over the note that the server lacks the file, so a file already here is
    // still read.
    if (m_files.NotOnServer(stored) && !FileExists(*path))
        return std::string(kNoSectionText);
    const std::uint64_t offset = item.WholeFile() ? 0 : static_cast<std::uint64_t>(std::max(item.textOffset, 0));
    // Negative offsets and lengths from an index count as 0, and no read asks for more than 1 <<
    // 20, that is 1,048,576 bytes. A larger file shown whole is cut there.
    const std::size_t length =
        item.WholeFile() ? kMostTextPart : std::min<std::size_t>(std::max(item.textLength, 0), kMostTextPart);
    const Result<Bytes> content = ReadFileRange(*path, offset, length);
    if (!content)
        return std::nullopt;
    return std::string(content->begin(), content->end());
}

info::InfoItem WholeFileItem(std::string_view path)
{
    info::InfoItem whole{.textOffset = -1};
    whole.title = kWholeFileTitle;
    whole.filePath = path;
    return whole;
}

// The slot is not checked, so callers must pass a valid one. An empty result with a filled path
// means that the file is no index or lists nothing, and the caller then shows it whole. The path
// comes back without the "..\\" prefix, which is added only for the reader.
std::vector<info::InfoItem> CVQView_BaseView::UserSourceItems(int place, std::string& path) const
{
    const UserSource& source = m_userSources[place];
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    path = UserSourcePath(source, market, m_security.code);
    if (path.empty() || !ReadsIndex(source, path))
        return {};
    return info::ReadInfoFile(static_cast<char>(source.readerKind), "..\\" + path);
}

// Expects wholeFile without the "..\\" prefix. With no items it calls itself once with a one-item
// list for that file, so the second call cannot recurse again.
std::string CVQView_BaseView::TextSectionPage(std::span<const info::InfoItem> items, const std::string& wholeFile,
                                              const TextSourceTabs& tabs) const
{
    if (items.empty()) {
        if (wholeFile.empty())
            return EmptyPage(m_security, "文本资料", kNoSectionText);
        const info::InfoItem whole[] = {WholeFileItem("..\\" + wholeFile)};
        return TextSectionPage(whole, {}, tabs);
    }
    std::vector<std::string> titles;
    for (const info::InfoItem& item : items)
        titles.push_back(item.title.str());
    const int chosen = std::clamp<int>(m_textItem, 0, std::ssize(titles) - 1);
    return TextIndexPage(m_security, titles, chosen, ReadTextItem(items[chosen]), tabs);
}

// The path comes back as the source gives it, prefix included, unlike that of UserSourceItems;
// callers hand it to WholeFileItem unchanged.
std::vector<info::InfoItem> CVQView_BaseView::QuoteSourceItems(int place, std::string& path) const
{
    // Cleared first, so that a place outside the list cannot leave a caller with an old path.
    path.clear();
    if (place < 0 || place >= std::ssize(m_quoteSources))
        return {};
    const info::InfoSourceRecord& source = m_quoteSources[place];
    const int market = quotes::GetCodeInfo(m_security.code, m_security.market).marketNumber;
    path = QuoteSourcePath(source, market, m_security.code);
    if (path.empty() || !IsIndexFile(path))
        return {};
    // The newest first, as the other sources list them.
    std::vector<info::InfoItem> items = info::ReadInfoFile(source.kind, path);
    // Date decides before time, so a later day's item comes first whatever its hour. Items equal
    // in both keep the order of the file, which keeps m_textItem on the same item from one read to
    // the next.
    std::ranges::stable_sort(items, std::greater{},
                             [](const info::InfoItem& item) { return std::pair(item.date, item.time); });
    return items;
}

std::string CVQView_BaseView::QuoteSourcePage(const TextSourceTabs& tabs) const
{
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(tabs.chosen, path);
    if (!items.empty())
        return TextSectionPage(items, {}, tabs);
    if (path.empty())
        return TextPage(m_security, std::string(kNoSectionText), tabs);
    const info::InfoItem whole[] = {WholeFileItem(path)};
    return TextSectionPage(whole, {}, tabs);
}

void CVQView_BaseView::RequestTextFiles()
{
    const int source = TextSources().chosen;
    if (source >= kFirstIndexSource)
        return;
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(source, path);
    // The source's own file is requested on each pass, even when a copy exists, whereas an item's
    // separate text file below is requested only while it is missing.
    if (path.starts_with(kServerPrefix))
        Request(FileKind::Source, path.substr(kServerPrefix.size()));
    // The chosen item's text may lie in a file of its own, which comes only when it is asked for.
    if (items.empty())
        return;
    const std::string_view text = items[std::clamp<std::size_t>(m_textItem, 0, items.size() - 1)].filePath.view();
    // An item whose text lies in the index file itself needs no second request.
    if (text.starts_with(kServerPrefix) && text != path)
        if (const auto local = ResolvePath(text.substr(kServerPrefix.size())); local && !FileExists(*local))
            Request(FileKind::SourceText, std::string(text.substr(kServerPrefix.size())));
}

// Source numbers are places in m_quoteSources, then kSystemTextSource, then kFirstIndexSource plus
// the place in m_infoKinds. The saved choice counts only while it is listed: a saved kind falls
// back to the system's texts until the kinds arrive, and then applies again because m_choices is
// left untouched.
TextSourceTabs CVQView_BaseView::TextSources() const
{
    TextSourceTabs tabs{{}, kSystemTextSource};
    for (int place = 0; place < std::ssize(m_quoteSources); ++place)
        tabs.sources.emplace_back(place, m_quoteSources[place].name.str());
    tabs.sources.emplace_back(kSystemTextSource, "系统资料");
    for (int kind = 0; kind < std::ssize(m_infoKinds); ++kind)
        tabs.sources.emplace_back(kFirstIndexSource + kind, m_infoKinds[kind].name);
    if (std::ranges::find(tabs.sources, m_choices.textSource, &std::pair<int, std::string>::first) !=
        tabs.sources.end())
        tabs.chosen = m_choices.textSource;
    return tabs;
}

void CVQView_BaseView::AskInfoKinds()
{
    // The installation's sources come with a file of the quotes, which may come at any time.
    m_quoteSources = info::GetInfoSources();
    if (m_quoteSources.size() > static_cast<std::size_t>(kMostQuoteSources))
        m_quoteSources.resize(kMostQuoteSources);
    // The service's kinds are taken once they have come; until then they are asked for again.
    if (m_kindsAsked || !info::IsServerMode())
        return;
    m_infoKinds = info::GetInfoKinds();
    // An empty answer leaves the flag unset, so the next call asks again; once kinds have come,
    // the service is not asked any more.
    m_kindsAsked = !m_infoKinds.empty();
    if (m_infoKinds.size() > static_cast<std::size_t>(kMostIndexSources))
        m_infoKinds.resize(kMostIndexSources);
}

void CVQView_BaseView::ReadIndexSource()
{
    // Must come before TextSources, which builds its list from the sources and kinds taken here.
    // That also keeps the index into m_infoKinds below within range.
    AskInfoKinds();
    const int source = TextSources().chosen;
    if (source < kFirstIndexSource || source == kSystemTextSource) {
        RequestTextFiles();
        return;
    }
    const info::InfoKindRow& kind = m_infoKinds[source - kFirstIndexSource];
    // The key joins kind, market and code, so the service is queried again only when one of them
    // changes. An empty answer is remembered too, until the key changes or is cleared.
    if (const std::string key = Format("%s|%s|%s", kind.id, m_security.market, m_security.code); key != m_indexKey) {
        m_indexKey = key;
        m_indexItems = QueryIndexItems(kind);
        // Forgetting the item's id makes the text be fetched anew for the new list.
        m_indexTextId.clear();
    }
    if (m_indexItems.empty())
        return;
    const info::InfoItem& chosen = m_indexItems[std::clamp<std::size_t>(m_textItem, 0, m_indexItems.size() - 1)];
    const std::string infoId(chosen.InfoId());
    if (infoId != m_indexTextId) {
        m_indexTextId = infoId;
        // The service's pictures come along, each as the copy that the information module keeps.
        m_indexText = ServiceTextHtml(info::QueryInfoPage(kind.id, infoId), LocalPictureAddress);
    }
}

// Queries nothing itself; it shows what ReadIndexSource stored. The tabs must come from
// TextSources, whose chosen source is always among those listed, since the search result is used
// unchecked.
std::string CVQView_BaseView::IndexSourcePage(const TextSourceTabs& tabs) const
{
    if (m_indexItems.empty())
        return TextPage(m_security, std::string(kNoText), tabs);
    const auto source = std::ranges::find(tabs.sources, tabs.chosen, &std::pair<int, std::string>::first);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : m_indexItems)
        lines.push_back({item.date, item.title.str(), source->second, m_security.market});
    const int current = std::clamp<int>(m_textItem, 0, std::ssize(lines) - 1);
    return InfoListPage(m_security, lines, m_listFirst, current,
                        m_indexText.empty() ? TextToHtml(kNoText) : m_indexText, tabs);
}

std::vector<info::InfoItem> CVQView_BaseView::SourceItems() const
{
    const int source = TextSources().chosen;
    std::string path;
    if (source < kFirstIndexSource)
        return QuoteSourceItems(source, path);
    if (source == kSystemTextSource) {
        // An unsafe code or market ends here with the stored items, before any path is built from
        // it.
        if (!m_textItems.empty() || !IsSafeFileName(m_security.code) || !IsSafeFileName(m_security.market))
            return m_textItems;
        // A text file without its index is one item.
        const auto file = ResolvePath(TextFile());
        return file && FileExists(*file) ? std::vector{WholeFileItem("..\\" + TextFile())} : m_textItems;
    }
    // A kind's items are those last asked for, which may be another security's.
    return m_indexKey.ends_with(Format("|%s|%s", m_security.market, m_security.code)) ? m_indexItems
                                                                                      : std::vector<info::InfoItem>();
}

std::vector<InfoLine> CVQView_BaseView::SourceItemLines() const
{
    const TextSourceTabs tabs = TextSources();
    const auto source = std::ranges::find(tabs.sources, tabs.chosen, &std::pair<int, std::string>::first);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : SourceItems())
        lines.push_back(
            {item.date, item.title.str(), source != tabs.sources.end() ? source->second : "", m_security.market});
    return lines;
}

// User sources and kind lists are tested by range before the switch. Nothing is returned for a
// section that shows no texts, which leaves it to the caller.
std::optional<std::string> CVQView_BaseView::TextSourcePage(int section) const
{
    using namespace SectionNo;
    if (IsUserSource(section)) {
        std::string path;
        const std::vector<info::InfoItem> items = UserSourceItems(UserSourceOf(section), path);
        return TextSectionPage(items, path);
    }
    if (IsKindListSection(section))
        return KindListPage();
    switch (section) {
    case CompanyDocuments: return CompanyDocumentsPage();
    case Text:
    case FirstFund + Text:
    case HongKongText: {
        const TextSourceTabs tabs = TextSources();
        if (tabs.chosen < kFirstIndexSource)
            return QuoteSourcePage(tabs);
        if (tabs.chosen != kSystemTextSource)
            return IndexSourcePage(tabs);
        if (!m_textItems.empty())
            return TextSectionPage(m_textItems, {}, tabs);
        // Without its index the text file is one item, the whole of it.
        const std::optional<std::string> text = ReadText();
        if (!text)
            return TextPage(m_security, text, tabs);
        const std::string whole[] = {std::string(kWholeFileTitle)};
        return TextIndexPage(m_security, whole, 0, text, tabs);
    }
    default: return std::nullopt;
    }
}

}  // namespace tt::profile
