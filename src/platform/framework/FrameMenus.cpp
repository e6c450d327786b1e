/*
 * Builds the main frame's menus afresh whenever one opens, so that checks and enabled items match
 * the state of that moment. Each caption has a list of fillers that describe items in a `CMenu`.
 * As a menu is about to show, `Describe` runs its fillers in order and `FillMenu` puts the result
 * into the Qt menu. Captions are kept untranslated as keys and translated only for display, and
 * actions hold ids, names or weak references, as their targets may be gone when clicked.
 */
#include "platform/framework/FrameMenus.h"

#include "base/Format.h"
#include "base/WriteBehind.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Printing.h"
#include "platform/framework/DocumentSet.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/WaitingPlugins.h"
#include "platform/framework/Workspace.h"
#include "platform/ui/QtBridge.h"

#include <QMenuBar>

namespace tt::platform {
namespace {

// These texts are also the keys by which `Add` and `Describe` find a menu, so a module that adds
// to one must pass exactly this text, not a translation.
constexpr std::string_view kFileMenu = "文件";
constexpr std::string_view kViewMenu = "查看";
constexpr std::string_view kWindowMenu = "窗口";
constexpr std::string_view kHelpMenu = "帮助";
// The frame's menus are framework-wide menu items, whose group the chart module also fills and registers under the
// same name; it is registered here too, so that the texts can be edited whichever modules are loaded.
constexpr int kFrameLanguageGroup = 1007;
constexpr std::string_view kFrameLanguageModule = "分析图表", kFrameLanguageVocabulary = "功能菜单";

std::string Translated(std::string_view text)
{
    return GetVFCLanguageString(kFrameLanguageGroup, text);
}

/// The action runs after the menu has closed; by then the window may be gone.
template <class T, class Action>
std::function<void()> IfAlive(T* window, Action action)
{
    // The check is made at the click, not when the menu is filled. A null window is allowed too:
    // the action then does nothing, so items can be built first and disabled after.
    return [alive = WndRef<T>(window), action] {
        if (alive)
            action(*alive);
    };
}

CVQView* CurrentTabView()
{
    const Workspace::Pane* tab = Workspace::Get()->CurrentTab();
    return tab ? tab->LiveView() : nullptr;
}

// The view has its say in `OnPreparePrinting` before the job goes to `PrintPages`. Only a failure
// is reported; other results end quietly.
void Print(CVQView& view)
{
    CPrintInfo job{.title = view.GetWindowText(), .drawRect = view.GetClientRect()};
    view.OnPreparePrinting(job);
    const WndRef<CVQView> alive(&view);
    const auto paint = [&](CDC& dc, const CPrintInfo& page) {
        // Checked for each page, since the view may be closed while printing is under way; its
        // remaining pages then stay unpainted.
        if (alive)
            alive->OnPrint(dc, page);
    };
    if (PrintPages(&view, job, paint) == PrintResult::Failed)
        VQMessageBox(nullptr, "打印失败。", "信息", MB_OK | MB_ICONERROR);
}

void Import(const VQImportType& type)
{
    // A type with the text `Prices` and the extension `.csv` gives the filter
    // `Prices(*.csv)|*.csv`.
    const auto file = ChooseFileToOpen(nullptr, Format("%s(*%s)|*%s", type.menuText, type.extension, type.extension));
    if (file && type.import)
        type.import(*file);
}

// The view must have a document, which the menu ensures by enabling the item only then. A
// cancelled dialog or an unchanged name ends without trying to rename, so neither brings up the
// warning.
void Rename(CVQView& view)
{
    CVQDocument& document = *view.GetVQDocument();
    const auto name = VQDialogSetName(nullptr, "重命名", document.GetFileName());
    if (name && *name != document.GetFileName() && !document.RenameVQDocument(*name))
        VQMessageBox(nullptr, Format("“%s”已经存在，或不能用作名称。", *name), "信息", MB_OK | MB_ICONWARNING);
}

// Builds three popups from the registered document types. A popup is greyed when it has no items
// or no user document is open, so the menu keeps its shape.
void AddDocumentCommands(CMenu& menu)
{
    CMenu create, open, imports;
    for (const DocumentSet::Group& group : DocumentSet::Get().groups) {
        // The extension is copied into the action, which therefore does not refer to the list of
        // types at the click.
        for (const VQFileType& type : group.types)
            create.Add(type.name, [extension = type.extension] { NewProjectVQDocument(extension); });
        create.AddSeparator();
        open.Add(group.name + "...", [name = group.name] { OpenProjectVQDocument(name); }).Enable(!group.types.empty());
    }
    for (const VQImportType& type : DocumentSet::Get().imports)
        imports.Add(type.menuText + "...", [type] { Import(type); });
    for (auto& [caption, items] : {std::pair{"新建(&N)", &create}, {"打开(&O)", &open}, {"导入(&I)", &imports}})
        menu.AddPopup(caption, *items).Enable(IsUserDocumentOpened() && !items->items.empty());
}

void FillFileMenu(CMenu& menu)
{
    AddDocumentCommands(menu);
    menu.AddSeparator();
    CVQView* tab = CurrentTabView();
    // `tab` may be null here: the action is then empty and the item disabled.
    menu.Add("重命名(&M)...", IfAlive(tab, Rename)).Enable(tab && tab->GetVQDocument());
    menu.Add("全部保存(&S)",
             [] {
                 // Written behind the window, all together as a quit's files are, and said once they are on disk.
                 if (!SavedState::BeginHandOver())
                     return;
                 // Declared outside the block because the callback needs it. The block ends the
                 // gathering before `EndHandOver` is called, and the message appears only if the
                 // frame handed its document over and the writing succeeded.
                 bool handedOver = false;
                 {
                     const WriteBehind::Gathering together(WriteBehind::Shared());
                     handedOver = GetVQMainFrame()->SaveUserDocument();
                 }
                 SavedState::EndHandOver([handedOver](bool written) {
                     if (handedOver && written)
                         SetSystemMessage("已保存");
                 });
             })
        .Image(StockIcon::Save)
        .Enable(IsUserDocumentOpened());
    menu.Add("打印(&P)...", IfAlive(GetActiveVQView(), Print)).Image(StockIcon::Print).Enable(GetActiveVQView());
    menu.AddSeparator();
}

// Lists the panes that are not documents, are marked as listed and are not transient.
void ListDockViews(CMenu& menu)
{
    Workspace& workspace = *Workspace::Get();
    for (const Workspace::Pane& pane : workspace.panes) {
        if (pane.document || !pane.info.listed || pane.info.transient)
            continue;
        // A shown dock view is checked and a click hides it. A view placed as a tab is not checked
        // even when shown: a click brings it to the front.
        const bool hides = workspace.IsShown(pane) && pane.info.place != DockPlace::Tab;
        const auto show = [id = pane.info.id] { ActiveVQView(id); };
        menu.Add(pane.info.title, hides ? IfAlive<CWnd>(pane.LiveView(), HideVQView) : show).Check(hides);
    }
    menu.AddSeparator();
}

void FillWindowMenu(CMenu& menu)
{
    CVQView* tab = CurrentTabView();
    // A null tab gives a null frame, as does a tab of another class; the split items are then
    // disabled.
    auto* frame = dynamic_cast<CVQSuperFrameWnd*>(tab);
    const bool isSplit = frame && frame->GetSplitViews().size() > 1;
    menu.Add("左右分割(&V)", IfAlive(frame, [](auto& f) { f.SplitView(DockSide::Right); })).Enable(frame);
    menu.Add("上下分割(&H)", IfAlive(frame, [](auto& f) { f.SplitView(DockSide::Bottom); })).Enable(frame);
    menu.Add("关闭分割视窗(&D)", IfAlive(frame, [](auto& f) { f.CloseSplitView(*f.GetCurrentSplitView()); }))
        .Enable(isSplit);
    menu.AddSeparator();
    // The studio view's tab cannot be closed from here.
    menu.Add("关闭当前页(&C)", IfAlive<CWnd>(tab, DestoryVQView)).Enable(tab && tab->GetViewID() != kStudioViewId);
    menu.AddSeparator();
    // A tab whose view has not been made yet is listed under the title kept in its pane. The id is
    // captured and not the pane, so the click looks it up anew.
    for (const Workspace::Pane* pane : Workspace::Get()->Tabs())
        menu.Add(pane->LiveView() ? pane->LiveView()->GetWindowText() : pane->info.title,
                 [id = pane->info.id] { ActiveVQView(id); })
            .Radio(pane->LiveView() == tab);
    // A document whose view was put away is still open: it is offered here, to bring its view back.
    for (const Workspace::Pane* pane : Workspace::Get()->PutAwayDocuments())
        menu.Add(pane->document->GetFileName(), [id = pane->info.id] { ActiveVQView(id); });
}

// Gives actions to a resource's items, popups included, that have a command id but no action of
// their own. The resource is looked up by name at the click, so a command for one that is no
// longer registered does nothing.
void RouteCommands(CMenu& menu, const std::string& resource)
{
    for (MenuItem& item : menu.items) {
        RouteCommands(item.popup, resource);
        if (item.id == 0 || item.action)
            continue;
        item.action = [resource, command = item.id] {
            if (CVQResource* server = GetResourceClass(resource))
                server->DoResourceAppStudioMenu(command);
        };
    }
}

// The filler writes into a menu of its own, so that only its texts are translated and not those
// that earlier fillers put into `menu`.
FrameMenus::Filler InInterfaceLanguage(FrameMenus::Filler fill)
{
    return [fill](CMenu& menu) {
        CMenu own;
        fill(own);
        own.MapTexts(Translated);
        menu.Append(std::move(own));
    };
}

}  // namespace

void FillResourceMenu(CMenu& menu, const std::string& resource, std::string_view name)
{
    CMenu own;
    if (CVQResource* server = GetResourceClass(resource))
        server->GetResourceAppStudioMenu(name, own);
    // Done before the append, so that items already in `menu` are not routed to this resource.
    RouteCommands(own, resource);
    menu.Append(std::move(own));
}

// The language group is registered first because `Add` translates captions at once. The two view
// fillers share one menu, with the dock views above the bars.
FrameMenus::FrameMenus(CVQMainFrame& frame, QMenuBar& bar, Filler listBars) : m_frame(frame), m_bar(bar)
{
    RegisterVFCLanguageKeyID(kFrameLanguageGroup, kFrameLanguageModule, kFrameLanguageVocabulary);
    Add(kFileMenu, InInterfaceLanguage(FillFileMenu));
    Add(kViewMenu, InInterfaceLanguage(ListDockViews));
    Add(kViewMenu, InInterfaceLanguage(std::move(listBars)));
    Add(kWindowMenu, InInterfaceLanguage(FillWindowMenu));
}

// Adds a filler to the menu with this caption and makes the menu if there is none. Fillers are
// placed by the resource stage in force at the call, so the order of items does not rest on the
// order of calls alone.
void FrameMenus::Add(std::string_view caption, Filler fill)
{
    auto menu = std::ranges::find(m_menus, caption, &Menu::caption);
    if (menu == m_menus.end()) {
        // A new menu goes in front of the window menu, the help menu to the end. With file, view
        // and window there, a chart menu becomes the third. While there is no window menu yet, the
        // search gives the end.
        const auto next =
            caption == kHelpMenu ? m_menus.end() : std::ranges::find(m_menus, kWindowMenu, &Menu::caption);
        auto* widget = new QMenu(ToQString(Translated(caption)), &m_bar);
        // `insertMenu` with a null action appends.
        m_bar.insertMenu(next == m_menus.end() ? nullptr : next->widget->menuAction(), widget);
        QObject::connect(widget, &QMenu::aboutToShow, [this, widget, name = std::string(caption)] {
            const DispatchScope scope;
            // `clear` removes the actions but not the submenus, which are children of the widget
            // and would pile up with each opening.
            qDeleteAll(widget->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
            widget->clear();
            FillMenu(*widget, Describe(name), m_frame.GetSafeHwnd());
        });
        menu = m_menus.insert(next, {std::string(caption), widget, {}});
    }
    const ResourceStage now = CurrentResourceCallback().stage;
    menu->fillers.insert(PlaceOfStage(menu->fillers, now, &Items::offered), {now, std::move(fill)});
}

std::vector<std::string> FrameMenus::Captions() const
{
    std::vector<std::string> captions;
    std::ranges::transform(m_menus, std::back_inserter(captions), &Menu::caption);
    return captions;
}

CMenu FrameMenus::Describe(std::string_view caption) const
{
    // A menu lists views, resources' items and documents' types, which a waiting plug-in may add to.
    OpenWaitingPlugins();
    // Begun only after the waiting plug-ins have been opened, since one of them may add a filler
    // or a whole menu that the search below must find.
    CMenu described;
    // The loop runs over a copy of the fillers, so one that adds to this menu while running does
    // not disturb it. The addition shows at the next opening.
    if (const auto menu = std::ranges::find(m_menus, caption, &Menu::caption); menu != m_menus.end()) {
        for (const Items& items : std::vector(menu->fillers))
            items.fill(described);
    }
    // Added after the fillers, so that it stays last whatever modules add. The close message is
    // posted and not sent, so it is handled after the click has returned.
    if (caption == kFileMenu) {
        described.AddSeparator();
        described.Add(Translated("退出(&X)"), [frame = m_frame.GetSafeHwnd()] { PostMessage(frame, WM_CLOSE); });
    }
    return described;
}

// Only the captions need this; the items are translated each time their menu opens.
void FrameMenus::Retranslate()
{
    for (const Menu& menu : m_menus)
        menu.widget->setTitle(ToQString(Translated(menu.caption)));
}

}  // namespace tt::platform
