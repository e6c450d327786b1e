#pragma once

// What a desk's plug-in says of itself, for a test that is linked with the plug-in's objects: the name of its
// resource, and what the trade channel hears of it when a user's document opens. The view it offers needs a main
// frame, which the whole-program tests have.

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "support/trading/PaperTrading.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The entry points of the convention plug-in that the test is linked with.
extern "C" std::uint32_t GetResourceName_DLL(std::string& resourceName);
extern "C" std::uint32_t InitilizeResource_DLL();

namespace tt::test {

struct DeskPlugin {
    std::string name;
    std::vector<std::pair<int, std::string>> modulesTold;
    CommandValue answer;  ///< to a command that the test makes up
};

/// Registers and starts the plug-in's resource as the loader does, opens a user's document on it, asks it a made-up
/// command, runs `whileOpen` and releases the resources again.
inline DeskPlugin LoadDeskPlugin(const std::function<void()>& whileOpen = {})
{
    DeskPlugin plugin;
    GetResourceName_DLL(plugin.name);
    ScriptedResource::Register(kTradeChannel)
        .handlers.emplace(static_cast<std::uint32_t>(TRADECTRL_REGISTER_MODULE),
                          [&plugin](const ResourceCommand& command) {
                              plugin.modulesTold.emplace_back(command.wParam.Int(), command.buffer.As<const char*>());
                              return CommandValue(1);
                          });
    InitilizeResource_DLL();
    StartResources();
    if (CVQResource* resource = GetResourceClass(plugin.name)) {
        resource->OnOpenUserDocument();
        plugin.answer = GetResourceData(plugin.name, 0x7FFF'0001);
        if (whileOpen)
            whileOpen();
    }
    ReleaseResources();
    return plugin;
}

/// Loads the plug-in and checks what it says of itself: the name of its resource, the one module that it names to the
/// trade channel, and no answer to a command that it does not know.
inline void ExpectDeskPlugin(std::string_view name, int viewId, std::string_view module)
{
    const DeskPlugin plugin = LoadDeskPlugin();
    EXPECT_EQ(plugin.name, name);
    EXPECT_EQ(plugin.modulesTold, (std::vector<std::pair<int, std::string>>{{viewId, std::string(module)}}));
    EXPECT_EQ(plugin.answer.Int(), 0) << "a command that the resource does not know";
}

}  // namespace tt::test
