#pragma once

// The view "基本分析": the section tree beside the page of the chosen section, for one security at a time.

#include "base/FixedText.h"
#include "base/ReadBehind.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/ui/Application.h"
#include "info/companyprofile/FileRequests.h"
#include "info/companyprofile/FundPages.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/PagePane.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/ReportList.h"
#include "info/companyprofile/SectionPresenter.h"
#include "info/companyprofile/SectionTree.h"
#include "info/companyprofile/StatusLine.h"
#include "info/companyprofile/Templates.h"
#include "info/companyprofile/TitleBar.h"
#include "info/companyprofile/UserSources.h"
#include "info/companyprofile/UserTables.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"

#include <memory>

namespace tt::profile {

/// What the view reads of a security's files for its pages, and the information classes that its tree lists.
struct FiguresRead {
    CompanyFigures figures;
    FundFigures fundFigures;
    TextIndexes texts;
    std::vector<info::InfoDefRecord> infoClasses;
};

class CVQView_BaseView : public CVQView {
public:
    /// Shows a security on the section it is on, or on `section` when that is not 0.
    void ShowSecurity(std::string_view market, std::string_view code, int section = 0);
    /// The markets are ready, after the start or a broken connection.
    void OnMarketsReady();
    void ShowSection(int section);

    int Section() const { return m_section; }
    const ShownSecurity& Security() const { return m_security; }
    const CompanyFigures& Figures() const { return m_figures; }
    const FundFigures& Fund() const { return m_fundFigures; }
    /// Whether the security's figures are being read behind the window; a page asked for meanwhile is shown once
    /// they are in.
    bool IsReadingFigures() const { return m_figuresRead != 0; }
    /// Whether the figures or the files of the page asked for are being read behind the window.
    bool IsReading() const { return m_figuresRead != 0 || m_pageFilesRead != 0; }
    /// Whether a fund is shown, with the fund's tree of sections.
    bool ShowsFund() const { return m_showsFund; }
    /// Whether a Hong Kong company is shown, with the tree of its pages.
    bool ShowsHongKong() const { return m_showsHongKong; }
    /// The page's text, or the title of the table.
    std::string ShownText() { return m_presenter.ShownText(); }
    /// The address of the Hong Kong page last asked for; empty when none was.
    const std::string& HongKongAddress() const { return m_presenter.HongKong().Address(); }
    PagePane& Pane() { return m_presenter.Pane(); }
    CVQToolBar& TitleBar() { return *m_titleBar.Bar(); }
    const TitleChoices& Choices() const { return m_choices; }
    const FundFilter& FundTypes() const { return m_fundFilter; }
    /// The items of the information service's kind that the texts show; none for the system's text files.
    const std::vector<info::InfoItem>& IndexItems() const { return m_presenter.Texts().IndexItems(); }
    const std::vector<info::InfoKindRow>& InfoKinds() const { return m_presenter.Texts().InfoKinds(); }
    SectionTree& Tree() { return m_tree; }
    const CVQWnd_Status& StatusLine() const { return m_presenter.StatusLine(); }
    CVQList_Report& Report() { return m_presenter.Pane().Report(); }
    /// The items of the information section shown, as its list has them, and the one whose text the page shows.
    const std::vector<info::InfoItem>& InfoItems() const { return m_presenter.Texts().InfoItems(); }
    /// Whether the section's information list is asked for and not answered yet ("刷新信息" waits for it).
    bool AsksForInfoList() const;
    int CurrentInfoItem() const { return m_presenter.Texts().Picks().infoItem; }
    /// Follows a link of a page, as a click does.
    void FollowLink(std::string_view address);

    /// The built-in sections and the user's tables, in tree order.
    std::span<const profile::Section> Sections() const { return m_sections; }
    const std::vector<StoredTable>& UserTables() const { return m_userTables; }
    /// Keeps a new or changed table of the user's and shows it.
    void KeepTable(const StoredTable& table);
    /// Keeps a user's text source at its place and shows it.
    void KeepSource(int place, const UserSource& source);
    void DeleteTable(int id);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void OnAfterReadRegistSaveData(bool partial) override;
    /// Writes the looks of the view to a file that the user chooses, or reads them from one; false when nothing was.
    bool SaveScheme();
    bool LoadScheme();

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnDestroy() override;
    /// A code typed into any pane opens the keyboard wizard, as it does over the rest of the terminal.
    bool PreTranslateMessage(MSG& message) override;
    /// The view gets the keyboard back, as after the keyboard wizard: the pane that had it takes it again.
    void OnSetFocus(CWnd* previous) override;

private:
    // The commands of `OnVQProcessor`, one each.
    void ShowPicked(CommandValue argument);
    void SearchOtherHoldings();
    /// "十大股东" or "十大流通股东".
    void ChooseHolderList(bool circulating);
    /// "上期资料" or "历史持仓", on or off.
    void ToggleChoice(std::int32_t& choice);
    /// A period of the report type menu, by its place.
    void ChoosePeriod(std::int32_t period);
    void ChooseMoreClasses();
    void RunClassMenuCommand(UINT command);
    void ShowAllFunds();
    void ChooseSystemFunds();
    void ChooseFunds();

    void RegisterSettings();
    /// Opens the settings pages on that page.
    void OpenSettings(std::string_view page);
    /// Gives the panes the looks of the settings.
    void ApplyLooks();
    /// The settings page "资料来源": the choice of the texts' source and the user's own sources.
    void AddSourcePage(PropertyPages& pages);
    /// Takes the user's sources as the settings pages left them, unless a folder lies outside the data root.
    void TakeEditedSources();
    void CreateTitleBar();
    /// Lets the user choose the system class whose funds the tables of every fund show; false when cancelled.
    bool ChooseFundClass();
    /// The system class whose funds the tables of every fund show.
    void TakeFundClass(const VQTradeData_StockClassType& chosen);
    /// The class chosen for what is shown; null for none.
    const VQTradeData_StockClassType* ClassChoice() const;
    /// The class's name, or `none` when none is chosen.
    static std::string ClassCaption(const std::optional<VQTradeData_StockClassType>& chosen, std::string_view none);
    /// "基本分类", "系统分类" and "自设分类" under the button, each ended by "更多的(&M)...".
    void PopupClassMenu(UINT button);
    /// Makes a class the one of what is shown, and shows it.
    void TakeClass(const VQTradeData_StockClassType& chosen);
    /// Shows the title bar's controls that the shown section uses, with its dates.
    void UpdateTitleBar();
    TitleBarState TitleBarNow() const;
    void PopupReportTypeMenu();
    void PopupFundTypeMenu();
    void ShowTree(bool show);
    /// Shows a visit of the history, which is not visited again.
    void Revisit(const std::optional<VisitHistory::Visit>& visit);
    /// The securities that "前一股票" and "后一股票" step through: a fund's tree steps through the funds, a stock's
    /// through the securities of its kind in its market.
    std::vector<ShownSecurity> StepSecurities() const;
    /// The security before the shown one (`step` -1) or after it (1), with wrap-around; nothing when there is none.
    std::optional<ShownSecurity> Neighbour(std::span<const ShownSecurity> securities, int step) const;
    void StepSecurity(int step);
    /// A fund to show on a fund's section when a stock is shown: the first of the shown market, else of the others.
    std::optional<ShownSecurity> AnyFund() const;
    void ChooseDate(int date);
    const profile::Section* Find(int number) const;
    void OnSectionMenu(HTREEITEM item, CPoint screen);
    /// The menu of a page: the security to a self-selected list, the page's text to the clipboard, the lists that the
    /// holders' and the funds' pages show.
    void OnPageMenu(CPoint screen);
    /// Esc: back to the texts when the tree is hidden, else the view is put away.
    void Escape();
    /// Shows the fund of a line of the funds holding the security, when the fund profiles know its trading code.
    void OpenHoldingFund(const FundHoldingRecord& fund);
    /// Hands the lists what they read and the view's part of their menus.
    void ConnectLists();
    void AddTable(bool history);
    void EditSource(bool add);
    void ConfirmDeleteSource();
    void EditTable(int id);
    void ConfirmDeleteTable(int id);
    void RebuildSections();
    /// The stock tree's rows that list all the items of one kind, a source of the installation or of the information
    /// service, under the texts; and the company's documents, under its basic data.
    void AddKindSections();
    /// Whether sources or kinds came since the tree was filled.
    bool KindsChanged();
    /// Has the tree take the rows of the sources and kinds that came since it was filled, once the caller is done.
    void FollowKinds();
    void TakeNewKinds();
    /// The security's figures and text indexes are read on a worker: a busy disk holds a first read for most of a
    /// second. Until they come the pane shows what it showed, and a section shown meanwhile is shown with them.
    void ReadFigures();
    void TakeFigures(FiguresRead read);
    void TakeQuote();
    /// Reads behind the window the files that the page asked for lacks; the pane shows what it showed meanwhile.
    void ReadPageFiles();
    void TakePageFiles(PageFilesRead read);
    /// The page files are read anew when they are looked up next; what a read under way gives is not kept.
    void ForgetPageFiles();
    /// Runs `read` on `reader` and hands what it gives to `take` on the window thread, unless a later read of its kind
    /// was asked for meanwhile (`awaited` names the read whose answer is awaited) or the view has gone.
    template <typename Read>
    void ReadBehindWindow(std::unique_ptr<ReadBehind>& reader, std::uint64_t CVQView_BaseView::*awaited, Read read,
                          void (CVQView_BaseView::*take)(std::invoke_result_t<Read>));
    /// The fund files of every fund; the shown fund's own once its profile, which names them, has been read.
    void RequestFundFiles();
    void RequestFiles();
    /// Brings the security's day history up to date for the prices of its distributions.
    void RequestDayBars();
    /// Asks for a file of that kind when it is due; `whole` asks for all of it, whatever copy is at hand.
    void Request(FileKind kind, const std::string& stored, bool whole = false);
    /// The server's answer to a request of the view's: the files that it names are read again, and the page shown.
    void TakeFileAnswer(CommandValue argument, bool withData);
    /// Shows the section for the security: the view asks for what it shows, the presenter lays it out. `again` when a
    /// file that came shows it anew, where the user's line in its list stays.
    void Present(bool again = false);
    void PresentPage(bool again = false);
    /// What the templates read: the quote, the summary and the report service's items.
    FigureSource Source();
    /// "刷新信息": asks for the shown section's files again, whenever they were last asked for.
    void Refresh();
    /// The terminal's industry, region and block classes that hold the shown security.
    SecurityClasses ClassesOfSecurity() const;
    /// The class documents load after the markets: when the shown security's classes come or change, it is shown
    /// again.
    void WatchClasses();
    /// Asks for the title file and the links of the shown information section; `whole` asks for all of them again.
    void RequestInfoFiles(bool whole = false);
    /// "刷新信息" of an information section.
    void RefreshInfoList();
    /// A fund of a line of every fund's tables becomes the one shown; the tables stay as they are.
    void TakeListedFund(std::string_view code);

    SectionTree m_tree;
    ReportTitleBar m_titleBar;
    TitleChoices m_choices{};
    VisitHistory m_visits;
    FundFilter m_fundFilter;                                ///< of the tables of every fund
    std::optional<VQTradeData_StockClassType> m_fundClass;  ///< the system class last chosen for them
    /// The class whose securities the cross sections list; none: those of the shown one's kind in its market.
    std::optional<VQTradeData_StockClassType> m_stockClass;
    bool m_revisiting = false;  ///< while a visit of the history is shown
    ShownSecurity m_security;
    /// The security kept with the document, which the view opens on again.
    std::string m_keptMarket, m_keptCode;
    SecurityClasses m_shownClasses;  ///< as the page last shown has them
    std::uint32_t m_seenUpdates = 0;
    Timer m_classWatch;
    CompanyFigures m_figures;
    FundFigures m_fundFigures;
    bool m_showsFund = false;
    bool m_showsHongKong = false;
    int m_section = 301;
    int m_menuSection = 0;  ///< of the tree's item last clicked with the right button
    std::vector<StoredTable> m_userTables;
    std::vector<info::InfoDefRecord> m_infoClasses;  ///< whose captions name the tree's information sections
    PageColors m_pageColors;
    std::vector<profile::Section> m_sections;
    UserSources m_userSources{};
    UserSources m_editedSources{};  ///< what the settings pages edit, taken when it is sound
    TextLooks m_textLooks;
    BrowserLooks m_browserLooks;
    TreeLooks m_treeLooks;
    BarLooks m_barLooks;
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    HongKongSettings m_hongKong{};
    std::vector<std::string> m_sourceCaptions;  ///< the names of the sources' rows, which the sections view
    std::vector<std::string> m_kindCaptions;    ///< likewise of the kinds' lists
    bool m_kindsFollowed = false;               ///< the tree takes the new kinds' rows next
    /// The fund categories that the fund tree's rows name; changed only when the tree is rebuilt.
    std::vector<FundCategoryRecord> m_treeCategories;
    std::optional<stock_hq> m_quote;
    QuoteStanding m_quoteStanding = QuoteStanding::Live;  ///< as the page shows it
    std::uint64_t m_figuresRead = 0;    ///< the read of the figures whose answer is awaited; none when 0
    std::uint64_t m_pageFilesRead = 0;  ///< likewise of the page files
    bool m_pageFilesStale = false;      ///< the page files were forgotten while they were read
    bool m_presentHeld = false;         ///< a section was to be shown while the figures or its files were read
    bool m_heldForUser = false;         ///< and the user asked for it, rather than a file that came
    ShownSecurity m_pageSecurity;       ///< the security whose page the pane shows
    bool m_fundFilesHeld = false;       ///< the shown fund's own files are asked for once its profile is read
    FileRequestTracker m_files;
    PageFiles m_pageFiles;
    SectionPresenter m_presenter{
        {.security = m_security,
         .figures = m_figures,
         .fundFigures = m_fundFigures,
         .choices = m_choices,
         .fundFilter = m_fundFilter,
         .stockClass = m_stockClass,
         .pageColors = m_pageColors,
         .browserLooks = m_browserLooks,
         .userSources = m_userSources,
         .hongKong = m_hongKong,
         .files = m_files,
         .pageFiles = m_pageFiles,
         .find = [this](int number) { return Find(number); },
         .figureSource = [this] { return Source(); },
         .request = [this](FileKind kind, const std::string& stored, bool whole) { Request(kind, stored, whole); },
         .window = [this] { return GetSafeHwnd(); },
         .present = [this] { Present(); }}};
    /// Last, so that a read under way ends before what its answer is taken by goes.
    std::unique_ptr<ReadBehind> m_figuresReader, m_pageFilesReader;
    WndRef<CWnd> m_keyboardPane;  ///< the pane that had the keyboard when a key was last pressed in the view
};

}  // namespace tt::profile
