/*
 * Builds the tree of information sources and turns a chosen node into a page of the news view. A
 * node carries a number whose range tells its kind and whose offset tells its place in the menu or
 * in the user's lists; Build, Open, NodeOfEntry and SelectByFunctionCode must agree on these
 * ranges. Open goes from node to page, NodeOfEntry from menu entry back to node. The control is
 * made late, by Make, on creation, on showing or on the first lookup. The chosen node lives in the
 * shared settings and so survives a rebuild.
 */
#include "info/infocenter/NavigationTree.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/LinkDialog.h"
#include "info/infocenter/MyLists.h"
#include "info/infocenter/NewsView.h"

namespace tt::info {

namespace {

/// The saved blocks of a tree that keeps its own look.
namespace LookBlock {
// The numbers identify the saved values, so an entry put in between would make saved looks load
// into the wrong fields.
enum : int { Back = 1, Text, Docking, Width, RowHeight, Font, Shown };
}

using Part = NewsMenu::Part;

constexpr std::size_t kMostNodeText = 140;

/// The function codes of the information menus that select a node, each range from its first node on.
struct FunctionCodes {
    std::uint32_t first, last;
    int firstNode;
};
// A code's distance from the start of its range is added to the first node: 0x400386 is 2 past
// 0x400384 and gives FirstBranchItem + 2.
constexpr FunctionCodes kNodeFunctions[] = {
    {0x40000A, 0x40000A, NodeId::SecuritySearch},  {0x40000C, 0x40000C, NodeId::LatestOverview},
    {0x400384, 0x4003A1, NodeId::FirstBranchItem}, {0x4003A2, 0x4003E7, NodeId::FirstRecord},
    {0x40044D, 0x400577, NodeId::FirstLink},       {0x4006A4, 0x4006D6, NodeId::FirstCategory},
    {0x400708, 0x40076B, NodeId::FirstTopic},
};
/// The brokers' lists: 50 codes to a broker, the first its own node.
constexpr FunctionCodes kChannelFunctions{0x40076C, 0x400B53, NodeId::FirstNewsChannel};
/// The codes that ask for the dialogs of a new link and a new search, and for the settings.
constexpr std::uint32_t kAddLinkFunction = 0x40044C, kAddSearchFunction = 0x400579, kSettingsFunction = 0x400028;

constexpr std::string_view kNoTopicText = "没有该专题检索内容...", kNoCategoryText = "没有该信息频道内容...";

/// The branch's own information shows in shared-data mode, with the installation's branch switch, or while an
/// information service serves the branch.
bool ShowsBranchInformation()
{
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    return resource.IsSharedDataMode() || resource.Sources().IsServerMode() || FileExists(DataPath(kBranchSwitchFile));
}

CVQInfoCenterSuperWnd* NewsView()
{
    return dynamic_cast<CVQInfoCenterSuperWnd*>(ActiveVQView(kNewsViewId));
}

/// The user's link, by the dialog "我的链接".
std::optional<LinkRecord> AskForLink(std::string caption, const LinkRecord& start, CWnd* owner)
{
    CIELinkSetDlg dialog(CIELinkSetDlg::Mode::Link, std::move(caption));
    dialog.m_name = start.name.view();
    dialog.m_address = start.address.empty() ? "https://" : start.address.str();
    if (!dialog.DoModal(owner))
        return std::nullopt;
    return LinkRecord{.name = dialog.m_name, .address = dialog.m_address};
}

std::optional<std::string> AskForSearch(CWnd* owner)
{
    CIELinkSetDlg dialog(CIELinkSetDlg::Mode::Search, "增加我的搜索");
    // A blank text counts as a cancel, so the caller adds nothing and shows no message.
    if (!dialog.DoModal(owner) || Trim(dialog.m_name).empty())
        return std::nullopt;
    return std::string(Trim(dialog.m_name));
}

}  // namespace

std::string BrokerTitle(std::string_view code)
{
    constexpr std::string_view kExchangeChannel = "001001C00157";
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    // The service's name for a broker wins over the one in the settings. A code that neither knows
    // shows as itself, but for the one with a built-in name.
    for (const InfoKindRow& kind : resource.Sources().AllKinds())
        if (kind.id == code)
            return kind.name;
    for (const ChannelName& channel : resource.Settings().channels)
        if (channel.id.view() == code)
            return channel.name.str();
    return code == kExchangeChannel ? std::string("交易所信息") : std::string(code);
}

std::vector<InfoDefRecord> ClassesOf(const NewsMenu& menu, const InfoDefRecord& category)
{
    std::vector<InfoDefRecord> classes = menu.KindsOf(InfoDefRecord::kSubCategory);
    std::erase_if(classes, [&](const InfoDefRecord& each) { return each.parentId != category.id; });
    // Node numbers leave kMostClasses places to a category, so a longer list would run into the
    // numbers of the next one. Build and OpenCategory both take their classes from here, which
    // keeps a class at the same place in both.
    if (classes.size() > static_cast<std::size_t>(kMostClasses))
        classes.resize(kMostClasses);
    return classes;
}

int CVQInfoCenterTreeView::OnCreate()
{
    // Registered before the control exists: a tree with the module's look is made later, when it
    // is shown or a node is looked up.
    CVQInfoCenterResource::Instance().AddTree(*this);
    // Loading the tree's font and filling it takes longer than drawing the whole first screen.
    if (m_keeper == LookKeeper::Own && !Make())
        return -1;
    return CVQWnd::OnCreate();
}

bool CVQInfoCenterTreeView::Make()
{
    // Later calls end here, so OnShowWindow and Find can call this without asking whether the tree
    // exists.
    if (IsMade())
        return true;
    if (!m_tree.Create(this))
        return false;
    m_tree.MoveWindow(GetClientRect());
    // The fields are registered before the saved data is read, and ApplyLook follows the read, so
    // the tree starts with the saved look. A tree with the module's look saves nothing of its own
    // here.
    if (m_keeper == LookKeeper::Own) {
        RegisterSaveData(LookBlock::Back, m_look.back, SaveClass::Color);
        RegisterSaveData(LookBlock::Text, m_look.text, SaveClass::Color);
        RegisterSaveData(LookBlock::Docking, m_look.docking, SaveClass::Setting);
        RegisterSaveData(LookBlock::Width, m_look.width, SaveClass::Setting);
        RegisterSaveData(LookBlock::RowHeight, m_look.rowHeight, SaveClass::Setting);
        RegisterSaveData(LookBlock::Font, m_look.font, SaveClass::Font);
        RegisterSaveData(LookBlock::Shown, m_look.shown, SaveClass::Setting);
        ReadRegistSaveDataFromFrame();
    }
    ApplyLook();
    m_tree.onActivate = [this](HTREEITEM item) {
        // A double click that selected its node has opened it with its first click already.
        if (item == m_openedBySelection && Clock::now() - m_selectionOpenedAt < kDoubleClickTime)
            return;
        if (const int* id = m_tree.GetItemData<int>(item))
            Open(*id);
    };
    // Beside the view's list the list follows the node that a click or the keys select, and shows its first text as
    // the node opens; the studio's page opens a node only on a double click, as its tooltip says.
    if (m_keeper == LookKeeper::Own) {
        m_tree.onChange = [this] {
            // -1 means that nothing is selected or that the node has no number.
            const int id = SelectedId();
            if (id < 0)
                return;
            m_openedBySelection = m_tree.GetSelectedItem();
            m_selectionOpenedAt = Clock::now();
            Open(id);
        };
    }
    m_tree.onContextMenu = [this](HTREEITEM item, CPoint point) { ShowMenu(item, point); };
    // Build looks up the saved node through Find, which calls Make again. That inner call returns
    // at once because the control exists by now; building before creating it would do nothing.
    Build();
    return true;
}

void CVQInfoCenterTreeView::OnShowWindow(bool shown)
{
    if (shown)
        Make();
}

void CVQInfoCenterTreeView::OnSize(CSize size)
{
    if (IsMade())
        m_tree.MoveWindow({0, 0, size.cx, size.cy});
}

void CVQInfoCenterTreeView::OnAfterReadRegistSaveData(bool)
{
    if (IsMade())
        ApplyLook();
}

void CVQInfoCenterTreeView::ApplyLook(bool measure)
{
    if (!IsMade())
        return;
    // Copied anew at each call, so changed module settings reach this tree through another
    // ApplyLook and not by themselves.
    if (m_keeper == LookKeeper::Module) {
        // The studio's page shows the module's tree look; only the row height is the tree's own.
        const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
        m_look.font = settings.treeFont;
        m_look.back = settings.treeBack;
        m_look.text = settings.treeText;
    }
    m_tree.SetControlFont(m_look.font.Font());
    m_tree.SetColors(m_look.back, m_look.text);
    // The limits apply to the control alone; the look keeps the number that was saved or entered.
    m_tree.SetItemHeight(std::clamp(m_look.rowHeight, NavigationLook::kLowestRow, NavigationLook::kHighestRow));
    if (m_keeper == LookKeeper::Module)
        return;
    // A free width follows the view's split; a width that the user fixes is the one the pane has then.
    if (m_look.docking == NavigationLook::FixedWidth) {
        // The pane's width is taken over only when the caller asks to measure; otherwise the saved
        // width holds. A width of 0 is ignored, so a pane without a size does not overwrite the
        // saved one.
        if (const int width = GetClientRect().Width(); measure && width > 0)
            m_look.width = width;
        SetDockSize(m_look.width, -1);
    } else {
        SetDockSize(-1, -1);
    }
    Show(m_look.shown != 0);
}

void CVQInfoCenterTreeView::Build()
{
    if (!IsMade())
        return;
    const CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const NewsMenu& menu = resource.Menu();
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    // Parent 0 puts a node at the top level. The number is stored as the item's data, from which
    // Find, Open and the menu read it back.
    const auto add = [this](std::string_view text, int id, HTREEITEM parent = 0) {
        return m_tree.InsertItem(CutText(text, kMostNodeText), parent, id);
    };
    // All items are made anew, so item handles taken before a rebuild no longer name nodes.
    m_tree.DeleteAllItems();
    add("个股信息检索", NodeId::SecuritySearch);
    if (ShowsBranchInformation()) {
        const HTREEITEM branch = add("营业部信息", NodeId::Branch);
        for (int k = 0; k < std::ssize(menu.newsSets); ++k)
            add(menu.newsSets[k].title.view(), NodeId::FirstBranchItem + k, branch);
        m_tree.Expand(branch);
    }
    // The two limits keep the number ranges apart: list j of broker c is kMostChannelItems * c +
    // j, and a j beyond the limit would read as a list of the next broker.
    for (int c = 0; c < std::min<int>(kMostNewsChannels, std::ssize(menu.transfers)); ++c) {
        const BrokerTransfer& broker = menu.transfers[c];
        const HTREEITEM channel = add(BrokerTitle(broker.code), NodeId::FirstNewsChannel + c);
        // An unlisted item gets no node but still uses up its j, so a node's number remains the
        // item's place in the broker's full list, which Open counts on.
        for (int j = 0; j < std::min<int>(kMostChannelItems, std::ssize(broker.items)); ++j)
            if (IsListedTransfer(broker.items[j]))
                add(broker.items[j].title.view(), NodeId::FirstChannelItem + kMostChannelItems * c + j, channel);
    }
    if (!menu.kinds.empty()) {
        const HTREEITEM channels = add("资讯频道", NodeId::Channels);
        add("最新资讯总览", NodeId::LatestOverview, channels);
        const auto topics = menu.KindsOf(InfoDefRecord::kTopic);
        if (!topics.empty()) {
            const HTREEITEM node = add("专题检索", NodeId::Topics, channels);
            for (int n = 0; n < std::ssize(topics); ++n)
                add(topics[n].caption.view(), NodeId::FirstTopic + n, node);
        }
        const auto categories = menu.KindsOf(InfoDefRecord::kCategory);
        for (int n = 0; n < std::ssize(categories); ++n) {
            const HTREEITEM category = add(categories[n].caption.view(), NodeId::FirstCategory + n, channels);
            // The number combines both places: class 3 of category 2 becomes FirstClass +
            // kMostClasses * 2 + 3, which OpenCategory takes apart by division and remainder.
            const auto classes = ClassesOf(menu, categories[n]);
            for (int k = 0; k < std::ssize(classes); ++k)
                add(classes[k].caption.view(), NodeId::FirstClass + kMostClasses * n + k, category);
        }
        m_tree.Expand(channels);
    }
    if (!menu.menuFileEntries.empty()) {
        const HTREEITEM records = add("资讯信息", NodeId::Records);
        for (int k = 0; k < std::ssize(menu.menuFileEntries); ++k)
            add(menu.menuFileEntries[k].title.view(), NodeId::FirstRecord + k, records);
        m_tree.Expand(records);
    }
    const HTREEITEM links = add("我的链接", NodeId::Links);
    for (int i = 0; i < std::ssize(settings.myLinks); ++i)
        add(m_keeper == LookKeeper::Own ? ShortLinkText(settings.myLinks[i]) : LinkText(settings.myLinks[i]),
            NodeId::FirstLink + i, links);
    m_tree.Expand(links);
    // Searches stand at the top level, below the links, and have no parent node of their own.
    for (int i = 0; i < std::ssize(settings.searches); ++i)
        add(settings.searches[i].text.view(), NodeId::FirstSearch + i);
    // The saved number can have no node now, for instance after a list became shorter; then
    // nothing is selected here. Being a position, it marks whatever has moved into that place
    // after a deletion.
    if (const HTREEITEM selected = Find(settings.treeSelection))
        m_tree.SelectItem(selected, false);
}

int NodeOfEntry(const NewsMenu& menu, int entry, bool latestOverview)
{
    // The entry's place within its part of the menu, or -1.
    const auto indexIn = [&](Part part) {
        // An entry belongs to a part when Place gives it back for its offset. With the part
        // starting at 12, entry 15 has offset 3 and belongs if Place(part, 3) is 15. A part with
        // no first place gives -1.
        const int first = menu.Place(part, 0);
        return first >= 0 && entry >= first && menu.Place(part, entry - first) == entry ? entry - first : -1;
    };
    // Two nodes share this one menu entry, and the overview setting decides between them.
    if (indexIn(Part::SecurityNews) == 0)
        return latestOverview ? NodeId::LatestOverview : NodeId::SecuritySearch;
    if (const int set = indexIn(Part::NewsSet); set >= 0)
        return NodeId::FirstBranchItem + set;
    if (int list = indexIn(Part::Transfer); list >= 0) {
        // The offset runs through all brokers' lists in a row, so each broker passed takes its
        // size off. With 4 and 6 lists, offset 5 becomes 5 - 4 = 1, the second list of the second
        // broker.
        for (int c = 0; c < std::min<int>(kMostNewsChannels, std::ssize(menu.transfers)); ++c) {
            const std::vector<TransferItem>& items = menu.transfers[c].items;
            // A list without a node of its own, unlisted or past the limit, is shown by its
            // broker's node.
            if (list < std::ssize(items))
                return list < kMostChannelItems && IsListedTransfer(items[list])
                           ? NodeId::FirstChannelItem + kMostChannelItems * c + list
                           : NodeId::FirstNewsChannel + c;
            list -= static_cast<int>(items.size());
        }
        return -1;
    }
    if (const int topic = indexIn(Part::Topic); topic >= 0)
        return NodeId::FirstTopic + topic;
    if (const int category = indexIn(Part::Category); category >= 0)
        return NodeId::FirstCategory + category;
    if (const int record = indexIn(Part::MenuFile); record >= 0)
        return NodeId::FirstRecord + record;
    return -1;
}

std::vector<HTREEITEM> CVQInfoCenterTreeView::NewsChannelNodes()
{
    std::vector<HTREEITEM> nodes;
    // Numbers without a node are skipped, so a place in the result need not be the broker's index.
    for (int c = 0; c < kMostNewsChannels; ++c)
        if (const HTREEITEM node = Find(NodeId::FirstNewsChannel + c))
            nodes.push_back(node);
    return nodes;
}

HTREEITEM CVQInfoCenterTreeView::Find(int id)
{
    // A lookup makes the tree if need be, so it can create and fill the control as a side effect.
    // The result is 0 when that fails or no node has the number.
    if (!Make())
        return 0;
    return m_tree.FindItem([&](HTREEITEM item) {
        const int* data = m_tree.GetItemData<int>(item);
        return data && *data == id;
    });
}

int CVQInfoCenterTreeView::SelectedId() const
{
    const int* id = m_tree.GetSelectedData<int>();
    return id ? *id : -1;
}

void CVQInfoCenterTreeView::Open(int id)
{
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    // Stored before the first return, so nodes that open no page, such as the links' own heading,
    // are remembered as well.
    settings.treeSelection = id;
    // Links go to the browser and need no news view, so they are dealt with before one is asked
    // for.
    if (id >= NodeId::FirstLink && id < NodeId::FirstSearch) {
        const auto index = static_cast<std::size_t>(id - NodeId::FirstLink);
        // Tested because the number can come from a tree built before the list last changed.
        if (index < settings.myLinks.size())
            RunIE(settings.myLinks[index].address);
        return;
    }
    if (id == NodeId::Links)
        return;
    CVQInfoCenterSuperWnd* news = NewsView();
    if (!news)
        return;
    // Searches own the last range: every number from FirstSearch on is taken for one, so no other
    // kind of node may be numbered above it.
    if (id >= NodeId::FirstSearch) {
        const auto index = static_cast<std::size_t>(id - NodeId::FirstSearch);
        if (index < settings.searches.size())
            news->StartSearch(settings.searches[index].text.str(), false);
        return;
    }
    // Stays -1 when the menu has no such entry, and the news view then keeps its page. A heading
    // such as the branch or the records opens the first entry of its part.
    int place = -1;
    if (id == NodeId::Branch || (id >= NodeId::FirstBranchItem && id < NodeId::FirstNewsChannel)) {
        place = menu.Place(Part::NewsSet, id == NodeId::Branch ? 0 : id - NodeId::FirstBranchItem);
    } else if (id >= NodeId::FirstCategory && id < NodeId::FirstRecord) {
        // This range holds the categories and their classes, so FirstClass has to lie between
        // FirstCategory and FirstRecord.
        OpenCategory(*news, id);
        return;
    } else if (id == NodeId::SecuritySearch || id == NodeId::Channels || id == NodeId::LatestOverview) {
        // These nodes lead to the same menu entry. The overview is set before the page is opened,
        // and SelectEntry later reads it to find the right node again.
        settings.overview = id == NodeId::SecuritySearch ? 0 : kLatestNewsOverview;
        place = menu.Place(Part::SecurityNews, 0);
    } else if (id >= NodeId::FirstNewsChannel &&
               id < NodeId::FirstChannelItem + kMostChannelItems * kMostNewsChannels) {
        // A broker's node opens its first list; the menu holds every broker's lists one after the other.
        const bool list = id >= NodeId::FirstChannelItem;
        // With 50 places to a broker, offset 103 is broker 2, item 3. If brokers 0 and 1 have 4
        // and 6 lists, 10 come before it and the entry is number 13 of the part. The items are
        // counted in full here, unlisted ones included, as the menu holds them.
        const int channel = list ? (id - NodeId::FirstChannelItem) / kMostChannelItems : id - NodeId::FirstNewsChannel;
        const int item = list ? (id - NodeId::FirstChannelItem) % kMostChannelItems : 0;
        int before = 0;
        for (int c = 0; c < channel && c < std::ssize(menu.transfers); ++c)
            before += static_cast<int>(menu.transfers[c].items.size());
        place = menu.Place(Part::Transfer, before + item);
    } else if (id == NodeId::Topics || (id >= NodeId::FirstTopic && id < NodeId::FirstCategory)) {
        place = menu.Place(Part::Topic, id == NodeId::Topics ? 0 : id - NodeId::FirstTopic);
        // A missing topic replaces the page with a text, where other missing entries leave it
        // alone.
        if (place < 0) {
            news->ShowNothing("专题检索", kNoTopicText);
            return;
        }
    } else if (id == NodeId::Records || (id >= NodeId::FirstRecord && id < NodeId::FirstLink)) {
        place = menu.Place(Part::MenuFile, id == NodeId::Records ? 0 : id - NodeId::FirstRecord);
    }
    if (place >= 0)
        news->ShowInfoPage(place);
}

void CVQInfoCenterTreeView::SelectEntry(int entry)
{
    InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    // The overview setting must already fit the entry, because the number of the security news
    // entry alone does not tell its two nodes apart.
    const int id =
        NodeOfEntry(CVQInfoCenterResource::Instance().Menu(), entry, settings.overview == kLatestNewsOverview);
    // An entry that no node stands for leaves the earlier choice in place.
    if (id < 0)
        return;
    // Kept as the chosen node, which the tree selects when it is made or built again: a tree that is not made yet
    // would otherwise mark the node chosen in an earlier run beside this list.
    settings.treeSelection = id;
    if (const HTREEITEM node = Find(id))
        m_tree.SelectItem(node, false);
}

void CVQInfoCenterTreeView::OpenCategory(CVQInfoCenterSuperWnd& news, int id)
{
    // A category's node, or one of its classes: the category's list, narrowed to the class.
    const NewsMenu& menu = CVQInfoCenterResource::Instance().Menu();
    // A chosen value of 0 means the whole category, and class k is passed as k + 1: offset
    // kMostClasses + 2 from FirstClass is category 1 with 3 chosen.
    const bool isClass = id >= NodeId::FirstClass;
    const int category = isClass ? (id - NodeId::FirstClass) / kMostClasses : id - NodeId::FirstCategory;
    const int chosen = isClass ? (id - NodeId::FirstClass) % kMostClasses + 1 : 0;
    const auto categories = menu.KindsOf(InfoDefRecord::kCategory);
    const int place = menu.Place(Part::Category, category);
    // Place tells whether the menu has the entry; the size test guards the access to the
    // categories below.
    if (place < 0 || category >= std::ssize(categories)) {
        news.ShowNothing("信息频道", kNoCategoryText);
        return;
    }
    // The captions are collected here and copied into the callback, which can run after this
    // method has ended.
    std::vector<std::string> classes;
    for (const InfoDefRecord& each : ClassesOf(menu, categories[category]))
        classes.push_back(each.caption.str());
    // The class box narrows the category's items once they are read.
    news.ShowInfoPage(place, [&news, classes, chosen] { news.ShowClasses(classes, chosen); });
}

bool CVQInfoCenterTreeView::SelectByFunctionCode(std::uint32_t code)
{
    switch (code) {
    // The dialogs are posted, not opened here, so the caller gets its answer before a modal dialog
    // starts.
    case kAddLinkFunction: PostCommand(AddLink); return true;
    case kAddSearchFunction: PostCommand(AddSearch); return true;
    case kSettingsFunction:
        if (CVQInfoCenterSuperWnd* news = NewsView())
            news->PostCommand(kSettingsCommand);
        return true;
    default: break;
    }
    int id = -1;
    if (const auto range = std::ranges::find_if(
            kNodeFunctions, [code](const FunctionCodes& each) { return code >= each.first && code <= each.last; });
        range != std::end(kNodeFunctions)) {
        id = range->firstNode + static_cast<int>(code - range->first);
    } else if (code >= kChannelFunctions.first && code <= kChannelFunctions.last) {
        // 0x4007A1 lies 53 past the first code: 53 / 50 is broker 1, and the remainder 3 is its
        // item 3. Remainder 0 is the broker's own node, which opens item 0, so that item needs no
        // code of its own.
        const int channel = static_cast<int>(code - kChannelFunctions.first) / kMostChannelItems;
        const int item = static_cast<int>(code - kChannelFunctions.first) % kMostChannelItems;
        if (channel >= kMostNewsChannels)
            return false;
        id = item == 0 ? NodeId::FirstNewsChannel + channel
                       : NodeId::FirstChannelItem + kMostChannelItems * channel + item;
    }
    // A code in a known range can still lack a node in the present tree. The result is then false,
    // and neither the selection nor the page changes.
    const HTREEITEM node = id >= 0 ? Find(id) : HTREEITEM{};
    if (!node)
        return false;
    m_tree.SelectItem(node, false);
    Open(id);
    return true;
}

void CVQInfoCenterTreeView::ShowMenu(HTREEITEM item, CPoint screenPoint)
{
    // A click beside the items gives -1, which leaves just the two commands for adding enabled.
    const int* data = item ? m_tree.GetItemData<int>(item) : nullptr;
    const int id = data ? *data : -1;
    const bool link = id >= NodeId::FirstLink && id < NodeId::FirstSearch, search = id >= NodeId::FirstSearch;
    CMenu menu;
    menu.Add(AddLink, "增加我的链接");
    menu.Add(EditLink, "编辑我的链接").Enable(link);
    menu.Add(DeleteLink, "删除我的链接").Enable(link);
    menu.AddSeparator();
    menu.Add(AddSearch, "增加我的搜索");
    menu.Add(DeleteSearch, "删除我的搜索").Enable(search);
    // The clicked node is selected before the menu opens because the commands act on the selected
    // node and are not told which one was clicked.
    if (item)
        m_tree.SelectItem(item, false);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQInfoCenterTreeView::OnVQProcessor(UINT command, CommandValue argument)
{
    const int id = SelectedId();
    switch (command) {
    case AddLink: AddMyLink(); return true;
    // With nothing selected the difference is negative; the cast turns it into a huge index, which
    // the range test in the called method turns away.
    case EditLink: EditMyLink(static_cast<std::size_t>(id - NodeId::FirstLink)); return true;
    case DeleteLink: DeleteMyLink(static_cast<std::size_t>(id - NodeId::FirstLink)); return true;
    case AddSearch: AddMySearch(); return true;
    case DeleteSearch: DeleteMySearch(static_cast<std::size_t>(id - NodeId::FirstSearch)); return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

void CVQInfoCenterTreeView::AddMyLink()
{
    std::vector<LinkRecord>& links = CVQInfoCenterResource::Instance().Settings().myLinks;
    // A full list is reported before the user fills in the dialog. The call with an empty link
    // serves for its message alone: the size test comes first there, so nothing is added and the
    // optional holds a text.
    if (links.size() >= kMostMyLinks) {
        VQMessageBox(this, *info::AddMyLink(links, {}), "提示");
        return;
    }
    const auto link = AskForLink("增加我的链接", {}, this);
    if (!link)
        return;
    // The prefix is needed, since the plain name would mean this method and not the list function.
    if (const auto refused = info::AddMyLink(links, *link)) {
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    // Reached after a real change only; a cancel or a refusal leaves the trees as they are.
    CVQInfoCenterResource::Instance().RebuildTrees();
}

void CVQInfoCenterTreeView::EditMyLink(std::size_t index)
{
    std::vector<LinkRecord>& links = CVQInfoCenterResource::Instance().Settings().myLinks;
    if (index >= links.size())
        return;
    const auto link = AskForLink("编辑我的链接", links[index], this);
    if (!link)
        return;
    if (const auto refused = info::EditMyLink(links, index, *link)) {
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CVQInfoCenterResource::Instance().RebuildTrees();
}

void CVQInfoCenterTreeView::DeleteMyLink(std::size_t index)
{
    std::vector<LinkRecord>& links = CVQInfoCenterResource::Instance().Settings().myLinks;
    // The index is tested first because the question quotes the link's name and address.
    if (index >= links.size() ||
        !AskYesNo(this, Format("%s\n%s\n是否删除此链接?", links[index].name.view(), links[index].address.view()),
                  "提示"))
        return;
    // Later links move up one place while the nodes still carry the old positions, so without the
    // rebuild a node would open its neighbour's link.
    links.erase(links.begin() + static_cast<std::ptrdiff_t>(index));
    CVQInfoCenterResource::Instance().RebuildTrees();
}

void CVQInfoCenterTreeView::AddMySearch()
{
    std::vector<SavedSearch>& searches = CVQInfoCenterResource::Instance().Settings().searches;
    // The same order as for links: the limit is reported first, with the text that the list
    // function returns for a full list.
    if (searches.size() >= kMostSearches) {
        VQMessageBox(this, *info::AddMySearch(searches, {}), "提示");
        return;
    }
    const auto text = AskForSearch(this);
    if (!text)
        return;
    if (const auto refused = info::AddMySearch(searches, *text)) {
        VQMessageBox(this, *refused, "提示", MB_OK | MB_ICONWARNING);
        return;
    }
    CVQInfoCenterResource::Instance().RebuildTrees();
}

void CVQInfoCenterTreeView::DeleteMySearch(std::size_t index)
{
    std::vector<SavedSearch>& searches = CVQInfoCenterResource::Instance().Settings().searches;
    if (index >= searches.size() || !AskYesNo(this, Format("%s\n是否删除此搜索?", searches[index].text.view()), "提示"))
        return;
    // Search nodes are numbered by position as well, so the rebuild must follow the removal here
    // too.
    searches.erase(searches.begin() + static_cast<std::ptrdiff_t>(index));
    CVQInfoCenterResource::Instance().RebuildTrees();
}

}  // namespace tt::info
