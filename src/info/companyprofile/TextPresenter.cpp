/*
 * Finds, requests and writes the text sections of a security's profile: its text file, company
 * documents, the user's own sources and the lists of information items. Prepare must run before
 * Page: it asks for missing files and queries the service, keeping the results in members, while
 * Page only writes from these and from the local files. The indexes of the security's own files
 * come from ReadTextIndexes and are handed over by TakeIndexes. All sections share one picked
 * item, which is fitted to the length of the list at hand. Tabs number the installation's sources
 * by place and the service's kinds from kFirstIndexSource on.
 */
#include "info/companyprofile/TextPresenter.h"

#include "base/Format.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/Codes.h"

#include <algorithm>

namespace tt::profile {

namespace {

constexpr std::string_view kNoText = "没有正文内容...";
constexpr std::string_view kNoSectionText = "本栏目暂无资料。";

/// The most of a text file that one item of its index shows.
constexpr std::size_t kMostTextPart = 1 << 20;

void SortNewestFirst(std::vector<info::InfoItem>& items)
{
    // Date and time are compared as a pair, so the time decides only within one day. The sort is
    // stable: items of the same moment keep the order in which they came.
    std::ranges::stable_sort(items, std::greater{},
                             [](const info::InfoItem& item) { return std::pair(+item.date, +item.time); });
}

}  // namespace

// The path is relative: market SH and code 600000 give "basedata\SHtxt\600000.txt". Callers that
// read it as an item put "..\" before it.
std::string TextFile(const ShownSecurity& security)
{
    return Format("basedata\\%stxt\\%s.txt", security.market, security.code);
}

std::string TextIndexFile(const ShownSecurity& security)
{
    return Format("basedata\\%stxt\\%s.F10", security.market, security.code);
}

std::string CompanyDocumentsFile(const ShownSecurity& security)
{
    return Format("basedata\\%sF10\\%s.F10", security.market, security.code);
}

// A name for which ServerFileName gives nothing is not requested. Unlike RequestMissingText this
// doesn't look at the local state, so the file is asked for even when it is already there.
void TextPresenter::RequestNamed(FileKind kind, std::string_view named) const
{
    if (const std::string_view stored = ServerFileName(named); !stored.empty())
        Request(kind, std::string(stored));
}

void TextPresenter::RequestMissingText(std::string_view named) const
{
    if (const std::string_view stored = ServerFileName(named);
        !stored.empty() && m_in.pageFiles.State(stored) == FileState::Missing)
        Request(FileKind::SourceText, std::string(stored));
}

void TextPresenter::Prepare(int section)
{
    // Set first, because ReadKindList and KindListPage take the section from this member and not
    // from an argument.
    m_section = section;
    // The summary lists the items of the texts' source too.
    if (section % SectionNo::FirstFund == SectionNo::Text || section == SectionNo::Summary)
        ReadIndexSource();
    if (IsKindListSection(section))
        ReadKindList();
    // The documents' texts lie in a file that their index names, which may have come only now.
    if (section == SectionNo::CompanyDocuments)
        RequestCompanyDocuments();
}

// Uses no presenter, so it can run apart from one; TakeIndexes then puts the result in place. A
// security that can't name files gets empty indexes, and a fund gets no documents.
TextIndexes ReadTextIndexes(const ShownSecurity& security, bool fund)
{
    if (!NamesFiles(security))
        return {};
    TextIndexes indexes{.textItems = info::ReadInfoFile('\0', "..\\" + TextIndexFile(security))};
    if (!fund)
        indexes.documents = info::ReadInfoFile(kDocumentsFileKind, "..\\" + CompanyDocumentsFile(security));
    return indexes;
}

void TextPresenter::TakeIndexes(TextIndexes indexes)
{
    m_textItems = std::move(indexes.textItems);
    m_documents = std::move(indexes.documents);
}

std::optional<std::string> TextPresenter::ReadText() const
{
    if (!NamesFiles(m_in.security))
        return std::nullopt;
    // A pick behind the end shows the last item: pick 7 of 3 items reads the one at place 2. The
    // list must not be empty here, or the upper limit would wrap around.
    if (!m_textItems.empty())
        return ReadTextItem(m_textItems[std::clamp<std::size_t>(m_picks.item, 0, m_textItems.size() - 1)]);
    return ReadTextItem(WholeFileItem("..\\" + TextFile(m_in.security)));
}

std::optional<std::string> TextPresenter::ReadTextItem(const info::InfoItem& item) const
{
    // An item is a part of a file that the server names below the data root.
    const std::string_view stored = ServerFileName(item.filePath.view());
    if (stored.empty())
        return std::nullopt;
    // A negative offset or length counts as 0, and the length is held to 1048576 bytes: an item at
    // 2048 with a length of 3000000 is read from 2048 for 1048576 bytes.
    const std::uint64_t offset = item.WholeFile() ? 0 : static_cast<std::uint64_t>(std::max(+item.textOffset, 0));
    const std::size_t length =
        item.WholeFile() ? kMostTextPart : std::min<std::size_t>(std::max(+item.textLength, 0), kMostTextPart);
    PartText part = m_in.pageFiles.Part(stored, offset, length);
    if (part.file == FileState::Refused)
        return std::nullopt;
    // The note is given only when the server is known not to have the file and no local copy
    // exists. In other cases the part's own text is passed on, so the page can tell a file still
    // awaited from one that doesn't exist.
    if (m_in.files.NotOnServer(stored) && part.file != FileState::There)
        return std::string(kNoSectionText);
    // A member of a local object is not moved by itself on return, so the move saves copying up to
    // a megabyte.
    return std::move(part.text);
}

info::InfoItem WholeFileItem(std::string_view path)
{
    info::InfoItem whole{.textOffset = -1};
    whole.title = kWholeFileTitle;
    whole.filePath = path;
    return whole;
}

// The path is set even when no items come back, so the caller can show the file as a whole. The
// place is not checked here and must come from a user source's section.
std::vector<info::InfoItem> TextPresenter::UserSourceItems(int place, std::string& path) const
{
    const UserSource& source = m_in.userSources[place];
    const int market = quotes::GetCodeInfo(m_in.security.code, m_in.security.market).marketNumber;
    path = UserSourcePath(source, market, m_in.security.code);
    if (path.empty() || !ReadsIndex(source, path))
        return {};
    return m_in.pageFiles.Index(static_cast<char>(source.readerKind), "..\\" + path);
}

std::string TextPresenter::TextSectionPage(std::span<const info::InfoItem> items, const std::string& wholeFile,
                                           const TextSourceTabs& tabs) const
{
    if (items.empty()) {
        if (wholeFile.empty())
            return EmptyPage(m_in.security, "文本资料", kNoSectionText);
        // A source without an index is shown as a list of one item. The call repeats only once, as
        // the list it passes on is not empty.
        const info::InfoItem whole[] = {WholeFileItem("..\\" + wholeFile)};
        return TextSectionPage(whole, {}, tabs);
    }
    std::vector<std::string> titles;
    for (const info::InfoItem& item : items)
        titles.push_back(item.title.str());
    const int chosen = std::clamp<int>(m_picks.item, 0, std::ssize(titles) - 1);
    // Titles and items share their places, so the chosen number picks both the marked title and
    // the text.
    return TextIndexPage(m_in.security, titles, chosen, ReadTextItem(items[chosen]), tabs);
}

std::vector<info::InfoItem> TextPresenter::QuoteSourceItems(int place, std::string& path) const
{
    // An empty path afterwards means that there is no such source or that it names no file; a path
    // with no items means a file without entries or one that is no index.
    path.clear();
    if (place < 0 || place >= std::ssize(m_quoteSources))
        return {};
    const info::InfoSourceRecord& source = m_quoteSources[place];
    const int market = quotes::GetCodeInfo(m_in.security.code, m_in.security.market).marketNumber;
    path = QuoteSourcePath(source, market, m_in.security.code);
    if (path.empty() || !IsIndexFile(path))
        return {};
    // The newest first, as the other sources list them.
    std::vector<info::InfoItem> items = m_in.pageFiles.Index(source.kind, path);
    SortNewestFirst(items);
    return items;
}

std::string TextPresenter::QuoteSourcePage(const TextSourceTabs& tabs) const
{
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(tabs.chosen, path);
    if (!items.empty())
        return TextSectionPage(items, {}, tabs);
    if (path.empty())
        return TextPage(m_in.security, std::string(kNoSectionText), tabs);
    // The path goes in as it stands. TextSectionPage would put "..\" before a whole file's name,
    // so the item is built here instead.
    const info::InfoItem whole[] = {WholeFileItem(path)};
    return TextSectionPage(whole, {}, tabs);
}

void TextPresenter::RequestTextFiles()
{
    const int source = TextSources().chosen;
    if (source >= kFirstIndexSource)
        return;
    std::string path;
    const std::vector<info::InfoItem> items = QuoteSourceItems(source, path);
    RequestNamed(FileKind::Source, path);
    // The chosen item's text may lie in a file of its own, which comes only when it is asked for.
    if (items.empty())
        return;
    // An index whose items name the index file itself needs no second request, as that file was
    // asked for just above.
    if (const std::string_view text = items[std::clamp<std::size_t>(m_picks.item, 0, items.size() - 1)].filePath.view();
        text != path)
        RequestMissingText(text);
}

TextSourceTabs TextPresenter::TextSources() const
{
    TextSourceTabs tabs{{}, kSystemTextSource};
    for (int place = 0; place < std::ssize(m_quoteSources); ++place)
        tabs.sources.emplace_back(place, m_quoteSources[place].name.str());
    tabs.sources.emplace_back(kSystemTextSource, "系统资料");
    for (int kind = 0; kind < std::ssize(m_infoKinds); ++kind)
        tabs.sources.emplace_back(kFirstIndexSource + kind, m_infoKinds[kind].name);
    // A choice counts only while its tab exists; otherwise the system's texts are shown. The
    // stored choice is left alone, so it takes effect again once its source has come.
    if (std::ranges::find(tabs.sources, m_in.choices.textSource, &std::pair<int, std::string>::first) !=
        tabs.sources.end())
        tabs.chosen = m_in.choices.textSource;
    return tabs;
}

void TextPresenter::AskInfoKinds()
{
    // The installation's sources come with a file of the quotes, which may come at any time.
    m_quoteSources = info::GetInfoSources();
    // A source's place is also its number in the tabs and kind lists, so the places must stay
    // below kFirstIndexSource, where the service's kinds begin.
    if (m_quoteSources.size() > static_cast<std::size_t>(kMostQuoteSources))
        m_quoteSources.resize(kMostQuoteSources);
    // The service's kinds are taken once they have come; until then they are asked for again.
    if (m_kindsAsked || !info::IsServerMode())
        return;
    m_infoKinds = info::GetInfoKinds();
    // An empty answer doesn't count as an answer, so the next call asks again.
    m_kindsAsked = !m_infoKinds.empty();
    if (m_infoKinds.size() > static_cast<std::size_t>(kMostIndexSources))
        m_infoKinds.resize(kMostIndexSources);
}

void TextPresenter::ReadIndexSource()
{
    // Must come before TextSources, which builds the tabs from the two lists that this call fills.
    AskInfoKinds();
    const int source = TextSources().chosen;
    if (source < kFirstIndexSource || source == kSystemTextSource) {
        RequestTextFiles();
        return;
    }
    const info::InfoKindRow& kind = m_infoKinds[source - kFirstIndexSource];
    // The items are queried again only when the kind or the security changes. An empty answer is
    // kept under its key too. The text's id is cleared with them, so the text is fetched anew even
    // if the id happens to be the same.
    if (const std::string key = KindKey(kind); key != m_indexKey) {
        m_indexKey = key;
        m_indexItems = QueryIndexItems(kind);
        m_indexTextId.clear();
    }
    if (m_indexItems.empty())
        return;
    const info::InfoItem& chosen = m_indexItems[std::clamp<std::size_t>(m_picks.item, 0, m_indexItems.size() - 1)];
    const std::string infoId(chosen.InfoId());
    if (infoId != m_indexTextId) {
        m_indexTextId = infoId;
        // The service's pictures come along, each as the copy that the information module keeps.
        m_indexText = ServiceTextHtml(info::QueryInfoPage(kind.id, infoId), LocalPictureAddress);
    }
}

std::string TextPresenter::IndexSourcePage(const TextSourceTabs& tabs) const
{
    // Tested first, as m_indexText may still hold the text of an earlier list.
    if (m_indexItems.empty())
        return TextPage(m_in.security, std::string(kNoText), tabs);
    const std::vector<InfoLine> lines = SourceLines(m_indexItems, tabs);
    const int current = std::clamp<int>(m_picks.item, 0, std::ssize(lines) - 1);
    return InfoListPage(m_in.security, lines, m_picks.firstLine, current,
                        m_indexText.empty() ? TextToHtml(kNoText) : m_indexText, tabs);
}

std::vector<info::InfoItem> TextPresenter::SourceItems() const
{
    const int source = TextSources().chosen;
    std::string path;
    if (source < kFirstIndexSource)
        return QuoteSourceItems(source, path);
    if (source == kSystemTextSource) {
        if (!m_textItems.empty() || !NamesFiles(m_in.security))
            return m_textItems;
        // A text file without its index is one item.
        return m_in.pageFiles.State(TextFile(m_in.security)) == FileState::There
                   ? std::vector{WholeFileItem("..\\" + TextFile(m_in.security))}
                   : m_textItems;
    }
    // A kind's items are those last asked for, which may be another security's.
    return m_indexKey.ends_with(Format("|%s|%s", m_in.security.market, m_in.security.code))
               ? m_indexItems
               : std::vector<info::InfoItem>();
}

std::vector<InfoLine> TextPresenter::SourceLines(std::span<const info::InfoItem> items,
                                                 const TextSourceTabs& tabs) const
{
    // The tabs hold the source's name; each line gets it, or an empty text when the chosen number
    // has no tab.
    const auto source = std::ranges::find(tabs.sources, tabs.chosen, &std::pair<int, std::string>::first);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : items)
        lines.push_back(
            {item.date, item.title.str(), source != tabs.sources.end() ? source->second : "", m_in.security.market});
    return lines;
}

std::vector<InfoLine> TextPresenter::SourceItemLines() const
{
    return SourceLines(SourceItems(), TextSources());
}

std::string TextPresenter::KindKey(const info::InfoKindRow& kind) const
{
    return Format("%s|%s|%s", kind.id, m_in.security.market, m_in.security.code);
}

// The captions run on without a gap, so a kind's position here depends on the number of quote
// sources and not on kFirstIndexSource.
std::vector<std::string> TextPresenter::KindCaptions() const
{
    std::vector<std::string> captions;
    for (const info::InfoSourceRecord& source : m_quoteSources)
        captions.push_back(source.name.str());
    for (const info::InfoKindRow& kind : m_infoKinds)
        captions.push_back(kind.name);
    return captions;
}

std::vector<info::InfoItem> TextPresenter::QueryIndexItems(const info::InfoKindRow& kind) const
{
    // Each of the kind's sub-kinds is asked for; an item that two of them list is kept once.
    std::vector<info::InfoItem> items;
    for (std::size_t sub = 0; sub < kind.subKinds.size(); ++sub)
        for (const info::InfoItem& item : info::QueryKindItems(
                 {.kind = kind, .subKind = sub, .market = m_in.security.market, .code = m_in.security.code}))
            if (std::ranges::none_of(items, [&](const info::InfoItem& held) { return held.ref == item.ref; }))
                items.push_back(item);
    // The sub-kinds' answers stand one after another, so sorting waits until all are merged. Of
    // items with the same ref, the one met first was kept.
    SortNewestFirst(items);
    return items;
}

void TextPresenter::ReadKindList()
{
    AskInfoKinds();
    // The section's number holds the source: FirstKindList + 2 is the quote source at place 2, and
    // from kFirstIndexSource on it is a kind of the service.
    const int place = m_section - SectionNo::FirstKindList;
    if (place < kFirstIndexSource) {
        // A file of the installation's source, read anew as it may have come meanwhile; the list shown stays until it
        // has been.
        std::string path;
        std::vector<info::InfoItem> items = QuoteSourceItems(place, path);
        if (!m_in.pageFiles.Lacks())
            m_kindItems = std::move(items);
        // Clearing the key makes a later return to a service kind query its items again, as
        // m_kindItems may now hold those of a file.
        m_kindKey.clear();
        RequestNamed(FileKind::Source, path);
        return;
    }
    const int kind = place - kFirstIndexSource;
    if (kind >= std::ssize(m_infoKinds)) {
        m_kindItems.clear();
        return;
    }
    if (const std::string key = KindKey(m_infoKinds[kind]); key != m_kindKey) {
        m_kindKey = key;
        m_kindItems = QueryIndexItems(m_infoKinds[kind]);
    }
}

std::string TextPresenter::KindListPage() const
{
    const profile::Section* section = m_in.find(m_section);
    std::vector<InfoLine> lines;
    for (const info::InfoItem& item : m_kindItems)
        lines.push_back({item.date, item.title.str()});
    // The qualifier is needed: without it the name would find this member function and not the
    // free one that writes the page. A section that can't be found gives an empty heading.
    return profile::KindListPage(m_in.security, section ? section->name : std::string_view(), lines);
}

void TextPresenter::RequestCompanyDocuments()
{
    if (!NamesFiles(m_in.security))
        return;
    // The index is asked for each time, even when its documents are already held. The text's file
    // is known only from the first document, so it waits until TakeIndexes has brought the list.
    Request(FileKind::Documents, CompanyDocumentsFile(m_in.security));
    if (m_documents.empty())
        return;
    RequestMissingText(m_documents.front().filePath.view());
}

std::string TextPresenter::CompanyDocumentsPage() const
{
    std::vector<std::string> titles;
    for (const info::InfoItem& item : m_documents)
        titles.push_back(item.title.str());
    // An empty list must leave here, as the clamp below would get an upper limit of -1 under its
    // lower limit of 0.
    if (titles.empty())
        return profile::CompanyDocumentsPage(m_in.security, titles, 0, std::nullopt);
    const int chosen = std::clamp<int>(m_picks.item, 0, std::ssize(titles) - 1);
    return profile::CompanyDocumentsPage(m_in.security, titles, chosen, ReadTextItem(m_documents[chosen]));
}

// User sources and kind lists are ranges of numbers, so they are tested before the switch. An
// empty result means that the section is not one of the text sections, and the caller must write
// it in another way.
std::optional<std::string> TextPresenter::Page(int section) const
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
        // The quote sources are sorted out first, then the service's kinds, so what is left below
        // is the system's own text.
        if (tabs.chosen < kFirstIndexSource)
            return QuoteSourcePage(tabs);
        if (tabs.chosen != kSystemTextSource)
            return IndexSourcePage(tabs);
        if (!m_textItems.empty())
            return TextSectionPage(m_textItems, {}, tabs);
        // Without its index the text file is one item, the whole of it.
        const std::optional<std::string> text = ReadText();
        // A text that isn't there goes to TextPage without a list of titles; only a text that was
        // read gets an index with its single entry.
        if (!text)
            return TextPage(m_in.security, text, tabs);
        const std::string whole[] = {std::string(kWholeFileTitle)};
        return TextIndexPage(m_in.security, whole, 0, text, tabs);
    }
    default: return std::nullopt;
    }
}

}  // namespace tt::profile
