#pragma once

// The pages of texts and information items of the view "基本分析": the texts of the chosen source, the lists of all
// the items of one kind, the company's documents and the information lists over the text of their current item.

#include "info/companyprofile/PagePane.h"
#include "info/companyprofile/PresenterSources.h"
#include "info/infocenter/api/InfoRecords.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tt::profile {

/// The security's text file and its index, and the index of the company's documents, as the server names them below
/// the data root.
std::string TextFile(const ShownSecurity& security);
std::string TextIndexFile(const ShownSecurity& security);
std::string CompanyDocumentsFile(const ShownSecurity& security);

/// The indexes of a security's text file and of the company's documents, as read.
struct TextIndexes {
    std::vector<info::InfoItem> textItems;
    std::vector<info::InfoItem> documents;
};

/// Reads the index of the security's text file and, but for a fund, that of the company's documents.
TextIndexes ReadTextIndexes(const ShownSecurity& security, bool fund);

/// What the user picked on the texts and the information lists.
struct TextPicks {
    int item = 0;       ///< of the texts' index or their source, or of the company's documents
    int firstLine = 0;  ///< the first line of the page of a list of items
    int infoItem = 0;   ///< of the information list, whose text the page shows
};

/// Shows the texts, the kinds' lists, the documents and the information lists, and reads what they list.
class TextPresenter {
public:
    TextPresenter(const PresenterSources& sources, PagePane& page) : m_in(sources), m_page(page) {}

    TextPicks& Picks() { return m_picks; }
    const TextPicks& Picks() const { return m_picks; }

    /// Takes the section to show and reads what its page lists, asking for what is missing: the items of the texts'
    /// chosen source on the texts and the summary, a kind's items on its list, the documents and their text.
    void Prepare(int section);
    /// The page of a section of texts or documents; nothing for any other section.
    std::optional<std::string> Page(int section) const;
    /// What shows an information section, its items over the page of the current item; nothing while what it reads is
    /// not at hand.
    std::function<void()> ComposeInfoList();
    /// Makes an item of the information list current and shows its text.
    void ShowInfoItem(int item);
    /// The links of an information list's page: an item opens in the information module's browse view, the paging
    /// links make the first line of their page current, and "...返回..." goes back to the list's first item.
    void FollowInfoListLink(std::string_view address);
    /// Opens an item in the information module's browse view, for the shown security.
    void OpenItem(const info::InfoItem& item) const;
    /// Opens the item of the kind's list, or of the texts' chosen source, at that place.
    void OpenKindItem(int place) const;
    void OpenSourceItem(int place) const;

    /// Takes the indexes of the shown security, as read.
    void TakeIndexes(TextIndexes indexes);
    /// The service's items of the security are asked for again when they are shown next.
    void AskItemsAgain() { m_indexKey.clear(); }
    /// Takes the installation's sources as they now are, and the information service's kinds once they have come.
    void AskInfoKinds();
    const std::vector<info::InfoSourceRecord>& QuoteSources() const { return m_quoteSources; }
    const std::vector<info::InfoKindRow>& InfoKinds() const { return m_infoKinds; }
    /// The names of the tree's rows that list a kind: the installation's sources, then the service's kinds.
    std::vector<std::string> KindCaptions() const;
    /// The text sources that the texts offer, the chosen one among them.
    TextSourceTabs TextSources() const;
    /// The items of the texts' chosen source for the shown security, and the lines of the summary that list them.
    std::vector<info::InfoItem> SourceItems() const;
    std::vector<InfoLine> SourceItemLines() const;
    /// The items of the information service's kind that the texts show; none for the system's text files.
    const std::vector<info::InfoItem>& IndexItems() const { return m_indexItems; }
    /// The items of the information section shown, as its list has them.
    const std::vector<info::InfoItem>& InfoItems() const { return m_infoItems; }

private:
    std::optional<std::string> ReadText() const;
    std::optional<std::string> ReadTextItem(const info::InfoItem& item) const;
    /// The index items of a user source's text of the shown security, or its whole file; the file's stored path.
    std::vector<info::InfoItem> UserSourceItems(int place, std::string& path) const;
    std::string TextSectionPage(std::span<const info::InfoItem> items, const std::string& wholeFile,
                                const TextSourceTabs& tabs = {}) const;
    /// The items of the installation's source at `place` for the shown security, none when its file is no index; the
    /// file's stored path, empty when the source names none.
    std::vector<info::InfoItem> QuoteSourceItems(int place, std::string& path) const;
    std::string QuoteSourcePage(const TextSourceTabs& tabs) const;
    /// Asks for the file of the chosen source of the installation and for the text file of its chosen item.
    void RequestTextFiles();
    /// Asks the information service, through the information module, for the chosen kind's items of the security and
    /// the chosen item's text, when they are not at hand.
    void ReadIndexSource();
    std::string IndexSourcePage(const TextSourceTabs& tabs) const;
    /// Reads the items of the kind that the shown list names, and asks for what is missing of them.
    void ReadKindList();
    std::string KindListPage() const;
    /// Every item of a kind of the information service for the shown security, newest first, each once.
    std::vector<info::InfoItem> QueryIndexItems(const info::InfoKindRow& kind) const;
    /// What a kind's items are read for: the kind and the shown security.
    std::string KindKey(const info::InfoKindRow& kind) const;
    /// The lines that list the items of the texts' chosen source.
    std::vector<InfoLine> SourceLines(std::span<const info::InfoItem> items, const TextSourceTabs& tabs) const;
    std::string CompanyDocumentsPage() const;
    /// Asks for the documents' index and for the file that holds their texts.
    void RequestCompanyDocuments();
    /// The items of the shown information section, from the security's title file and its links.
    std::vector<info::InfoItem> InfoListItems() const;
    /// Shows the information list's items over the current one's text, or why it has none.
    void PresentInfoList(std::string_view reason, const std::string& text);
    /// "信息公告", or with the name of the section of the heading's.
    std::string InfoSectionName() const;
    /// Why an information list is empty: there is none, it is on its way, or the server cannot be reached.
    std::string InfoListReason() const;
    /// An item's text as HTML, or why it is not there; asks for its file when it is missing.
    std::string InfoItemHtml(const info::InfoItem& item) const;
    void Request(FileKind kind, const std::string& stored) const { m_in.request(kind, stored, false); }
    /// Asks for a file that the server names, if it names one; the text file of an item only while it is not at hand.
    void RequestNamed(FileKind kind, std::string_view named) const;
    void RequestMissingText(std::string_view named) const;

    const PresenterSources& m_in;
    PagePane& m_page;
    int m_section = 0;  ///< the one last prepared
    TextPicks m_picks;
    std::vector<info::InfoKindRow> m_infoKinds;          ///< of the information service, asked for once
    std::vector<info::InfoSourceRecord> m_quoteSources;  ///< of the installation
    bool m_kindsAsked = false;
    /// The chosen kind's items of the security, and the chosen item's text, with what they were asked for.
    std::vector<info::InfoItem> m_indexItems;
    std::string m_indexKey, m_indexText, m_indexTextId;
    std::vector<info::InfoItem> m_textItems;  ///< of the text file's index; none: the whole file is shown
    std::vector<info::InfoItem> m_documents;  ///< of the company shown
    /// The items of the kind list shown, and what they were read for.
    std::vector<info::InfoItem> m_kindItems;
    std::string m_kindKey;
    std::vector<info::InfoItem> m_infoItems;  ///< of the information section shown
};

}  // namespace tt::profile
