// "个股期权套利": parity, vertical-spread and box-spread arbitrage of Shanghai's stock options. The resource takes
// strategies handed in by other plug-ins; its view is the desk (desk/View.cpp), which starts the engine once.

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/desk/View.h"
#include "trading/core/api/DeskResource.h"

namespace tt::trading::optionarbitrage {
namespace {

// Connects the desk to the host program: it opens and stops the live engine with the document and
// the resource, and answers the command by which another plug-in hands in a strategy.
class CVQResource_OptionArbitrage : public DeskResource {
public:
    CVQResource_OptionArbitrage()
        : DeskResource(OptionArbitrageView(kResourceId, "个股期权套利  ", {1500, 800}), kResourceTitle.data(),
                       {.logSource = LOG_FROM_OPTION_ARBITRAGE, .logName = "个股期权套利"})
    {
    }

    void OnOpenUserDocument() override
    {
        // The engine opens the document before the base class handles the same event.
        LiveEngine().OpenDocument();
        DeskResource::OnOpenUserDocument();
    }

    void OnReleaseResource() override { LiveEngine().Stop(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        // Any other command is answered with 0, the same value as a strategy that was not added.
        if (command.id != OPTIONARB_ADD_STRATEGY)
            return 0;
        const auto* record = command.buffer.As<const optionlab::OptionStrategy*>();
        const DeskServices desk = LiveServices();
        CAddStrategy adding(desk.strategies.GetSelfStrategyInfo(), desk.quotes);
        // Told once the strategy's file is on disk.
        const auto refused = [] {
            VQMessageBox(nullptr, "策略未能添加到个股期权套利模块中！", "添加失败", MB_OK | MB_ICONWARNING);
        };
        // The outcome of the save comes through these callbacks, so they capture no reference to
        // locals: failed holds its own copy of refused.
        const SaveHeard told{.saved =
                                 [] {
                                     VQMessageBox(nullptr, "策略已经添加到个股期权套利模块中，请进入该模块查看！",
                                                  "添加成功", MB_OK);
                                 },
                             .failed = [refused](const std::string&) { refused(); }};
        // A null record is never passed on and counts as refused. The returned 1 says that the
        // strategy was taken; whether its file was written is told by the callbacks.
        const bool added = record && adding.AddStrategy(*record, told);
        if (!added)
            refused();
        return added ? 1 : 0;
    }
};

}  // namespace
}  // namespace tt::trading::optionarbitrage

TT_CONVENTION_PLUGIN(tt::trading::optionarbitrage::kResourceId, "OptionArbitrage", "个股期权套利",
                     tt::trading::optionarbitrage::CVQResource_OptionArbitrage)
