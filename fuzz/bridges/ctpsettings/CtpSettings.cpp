// The futures bridge's settings as it reads them at its start: "redirect.ini", which may point elsewhere below the
// data root, and the settings file itself, "CtpBridge.INI" by default. The first byte picks which of the two the rest
// is.

#include "base/Files.h"
#include "bridges/ctpbridge/Settings.h"
#include "driver/Fuzz.h"
#include "driver/Inputs.h"

#include <filesystem>

namespace tt::fuzz {
namespace {

using namespace ctpbridge;

enum class Form : std::uint8_t { Settings, Redirect, Count };

constexpr std::string_view kRedirect = "[配置路径]\r\n类型=1\r\n绝对路径=CtpBridge\\moved.ini\r\n";

}  // namespace

std::vector<Bytes> Seeds()
{
    Change([](MidSettings& settings) {
        settings.otherBranches = {{"02", "第二营业部", "1100"}};
        settings.backupAddresses = {"tcp://127.0.0.1:41206"};
    });
    static_cast<void>(SaveSettings());
    const auto saved = ReadFile(SettingsFile());
    return {Tagged(static_cast<std::uint8_t>(Form::Settings), saved ? *saved : Bytes()),
            Tagged(static_cast<std::uint8_t>(Form::Redirect), BytesOfAll(kRedirect))};
}

void Run(ByteView input)
{
    if (input.empty() || input[0] >= static_cast<std::uint8_t>(Form::Count))
        return;
    // Each run starts from a folder of its own input alone, without what earlier runs kept aside.
    std::error_code ignored;
    std::filesystem::remove_all(BridgeFolder(), ignored);
    const ByteView content = input.subspan(1);
    if (Form{input[0]} == Form::Redirect) {
        static_cast<void>(ReplaceFile(BridgeFolder() / "redirect.ini", content, Durability::Unsynced));
        static_cast<void>(ReplaceFile(DataPath("CtpBridge\\moved.ini"), BytesOfAll(std::string_view("[x]\r\n")),
                                      Durability::Unsynced));
    } else {
        static_cast<void>(ReplaceFile(BridgeFolder() / "CtpBridge.INI", content, Durability::Unsynced));
    }
    // Bytes that are neither encoding are refused and leave the defaults, which must hold as well.
    static_cast<void>(LoadSettings());
    const auto settings = Current();
    for (int market = 0; market < kMarkets; ++market)
        static_cast<void>(settings->Exchange(static_cast<Market>(market)));
    if (settings->workerThreads < 1 || settings->otherBranches.size() > kMostOtherBranches)
        std::abort();
    for (int slot = 0; slot < kSlots; slot += 37)
        static_cast<void>(TakeOrderNumber(slot));
}

}  // namespace tt::fuzz
