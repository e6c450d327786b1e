// The plug-in "期权策略分析": its resource, which opens the analysis on a strategy kind, and the hidden window that
// downloads the underlyings' day bars.

#include "frameworkapi/framework/Plugin.h"
#include "trading/arbitrage/optionlab/KLineReceiver.h"
#include "trading/arbitrage/optionlab/Look.h"
#include "trading/arbitrage/optionlab/OptionLabView.h"
#include "trading/arbitrage/optionlab/api/OptionLab.h"

namespace tt::optionlab {
namespace {

// Records its look when created, then ties the receiver window to the user document: opening
// creates it and closing destroys it, while the receiver object stays for the next opening.
class CVQResource_OptionLab : public CVQResource {
public:
    bool OnCreate() override
    {
        RecordLook(m_look);
        return true;
    }

    void OnOpenUserDocument() override
    {
        LoadDockView({.id = kOptionLabViewId,
                      .title = std::string(kOptionLabResource),
                      .viewClass = RuntimeClassOf<CVQView_OptionLab>(),
                      .place = DockPlace::Tab,
                      .size = {1000, 600}});
        // Opening again while the window still exists must not create a second one.
        if (!m_receiver->GetSafeHwnd())
            m_receiver->CreateMessageWindow();
    }

    void OnCloseUserDocument() override { m_receiver->DestroyWindow(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id == OPTIONLAB_OPEN_KIND) {
            const int kind = command.wParam.As<int>();
            // The command counts kinds from 0, but in the view a choice of 0 stands for all kinds,
            // so kind 2 becomes choice 3. Kinds out of range are ignored, and so is the command
            // when the view is not there, since the cast of a null pointer gives null.
            if (kind >= 0 && kind < kStrategyKindCount)
                if (auto* view = dynamic_cast<CVQView_OptionLab*>(ActiveVQView(kOptionLabViewId)))
                    view->OpenKind(kind + 1);
        } else if (command.id == OPTIONLAB_SET_PENDING) {
            m_pending = command.wParam.As<int>();
        }
        return 0;
    }

private:
    OptionLook m_look;
    OwnedWnd<CDialogKLineRecv> m_receiver = MakeWnd<CDialogKLineRecv>();
    int m_pending = 0;
};

}  // namespace
}  // namespace tt::optionlab

TT_CONVENTION_PLUGIN(tt::optionlab::kOptionLabViewId, "期权策略分析", "期权策略分析",
                     tt::optionlab::CVQResource_OptionLab)
