#include "platform/framework/FrameBars.h"

#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/framework/FrameLook.h"
#include "platform/framework/LiveWindows.h"
#include "platform/framework/Workspace.h"
#include "platform/ui/QtBridge.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>

namespace tt {
namespace {

using platform::FrameBars;

constexpr int kStatusWindowHeight = 18;

FrameBars* instance = nullptr;

/// A tool bar is shown and hidden as a window of its own, and its place in the frame follows it.
class HolderFollowsBar : public QObject {
public:
    explicit HolderFollowsBar(QToolBar& holder) : QObject(&holder), m_holder(holder) {}

    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::ShowToParent)
            m_holder.setVisible(true);
        else if (event->type() == QEvent::HideToParent)
            m_holder.setVisible(false);
        return false;
    }

private:
    QToolBar& m_holder;
};

FrameBars::Bar* FindBar(int id)
{
    return instance && instance->bars.contains(id) ? &instance->bars.at(id) : nullptr;
}

}  // namespace

bool platform::DocumentCommandRelay::OnCommand(UINT id, LPARAM argument)
{
    return Workspace::Get() && Workspace::Get()->SendToDocumentView(id, argument);
}

FrameBars::FrameBars(CWnd& owner, QMainWindow& window) : frame(owner), mainWindow(window)
{
    relay.CreateMessageWindow();
    instance = this;
}

FrameBars::~FrameBars()
{
    instance = nullptr;
}

void FrameBars::Add(int id, std::string_view title, OwnedWnd<CWnd> window, std::optional<int> bandHeight)
{
    if (!window)
        return;
    auto* holder = new QToolBar(ToQString(title));
    holder->setObjectName(QString("bar%1").arg(id));
    holder->setMovable(false);
    holder->layout()->setContentsMargins({});
    DressBar(*holder);
    QWidget* widget = WidgetOf(window.get());
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    holder->addWidget(widget)->setVisible(true);
    // A band is shown at once; a tool bar waits until it is asked for.
    window->ShowWindow(bandHeight.has_value());
    if (!bandHeight)
        widget->installEventFilter(new HolderFollowsBar(*holder));

    const Qt::ToolBarArea area = bandHeight ? Qt::BottomToolBarArea : Qt::TopToolBarArea;
    mainWindow.addToolBarBreak(area);
    mainWindow.addToolBar(area, holder);
    holder->setVisible(bandHeight.has_value());
    if (bandHeight)
        widget->setFixedHeight(*bandHeight);
    bars[id] = {std::string(title), holder, std::move(window)};
}

CVQWnd* FrameBars::AddToStatusLine(CRuntimeClass<CVQWnd> windowClass, int width)
{
    auto window = CreateChild(windowClass, frame);
    if (!window)
        return nullptr;
    WidgetOf(window.get())->setFixedSize(width, kStatusWindowHeight);
    mainWindow.statusBar()->addPermanentWidget(WidgetOf(window.get()));
    window->Show();
    return m_statusWindows.emplace_back(std::move(window)).get();
}

void FrameBars::Remove(int id)
{
    auto removed = bars.extract(id);
    if (!removed)
        return;
    removed.mapped().window.reset();
    mainWindow.removeToolBarBreak(removed.mapped().holder);
    mainWindow.removeToolBar(removed.mapped().holder);
    removed.mapped().holder->deleteLater();
}

void FrameBars::List(CMenu& menu) const
{
    for (const auto& [id, bar] : bars)
        menu.Add(bar.title, [id = id] { ShowFrameBar(id, !IsFrameBarShown(id)); }).Check(IsFrameBarShown(id));
}

CVQToolBar* LoadToolBarToFrame(int id, std::string_view title)
{
    if (const FrameBars::Bar* taken = FindBar(id))
        return dynamic_cast<CVQToolBar*>(taken->window.get());
    if (!instance)
        return nullptr;
    auto window = CreateCVQWndObject(RuntimeClassOf<CVQToolBar>(), instance->frame, id);
    auto* bar = static_cast<CVQToolBar*>(window.get());
    bar->SetCommandTarget(instance->relay.GetSafeHwnd());
    instance->Add(id, title, std::move(window), std::nullopt);
    return bar;
}

CVQWnd* LoadToolReBarToFrame(int id, std::string_view title, CRuntimeClass<CVQWnd> windowClass, int height)
{
    if (!instance || FindBar(id))
        return nullptr;
    auto window = platform::CreateChild(windowClass, instance->frame, id);
    CVQWnd* band = window.get();
    instance->Add(id, title, std::move(window), height);
    return band;
}

int CreateFrameToolBarID(int first)
{
    while (FindBar(first))
        ++first;
    return first;
}

void ShowFrameBar(int id, bool show)
{
    if (const FrameBars::Bar* bar = FindBar(id)) {
        bar->window->ShowWindow(show);
        bar->holder->setVisible(show);
    }
}

bool IsFrameBarShown(int id)
{
    return FindBar(id) && !FindBar(id)->holder->isHidden();
}

void DestroyFrameBar(int id)
{
    if (instance)
        instance->Remove(id);
}

CVQWnd* AddTeleMonitorWnd(CRuntimeClass<CVQWnd> windowClass, int width)
{
    return instance ? instance->AddToStatusLine(windowClass, width) : nullptr;
}

void SetSystemMessage(std::string_view text)
{
    if (instance)
        instance->mainWindow.statusBar()->showMessage(platform::ToQString(text));
}

}  // namespace tt
