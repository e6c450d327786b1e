#pragma once

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/shell/AttentionMarks.h"
#include "charts/analysis/wizard/KeyTables.h"
#include "frameworkapi/quoteengine/Quote.h"

#include <unordered_map>

namespace tt::charts {

/// The settings that all keyboard wizards share.
struct WizardSettings {
    enum Background : std::int32_t { Crossed = 1, Standard = 2 };
    enum Input : std::int32_t { HongKongOnly = 1, Chinese = 2 };

    std::int32_t font = 3;
    std::int32_t background = Standard;
    std::int32_t input = 0;
};

/// What the module's windows share. It exists with or without the resource, which reads and saves it.
struct ChartModuleState {
    /// While any of these `flags` is set, menus name no keys.
    static constexpr std::uint32_t kCompactMenus = 0x70000104;

    MinuteOptions minuteOptions;
    std::int32_t continuousDrawing = 0;  ///< a drawing tool stays chosen until Escape
    WizardSettings wizard;
    std::uint32_t flags = 0;
    int fieldTableGeneration = 0;  ///< grows when the field tables were rebuilt: lists then resolve their columns anew
    AttentionMarks attention;
    KeyTables keyTables;
    /// The securities that the last right click or key addressed.
    std::vector<quotes::VQLPARAM_STOCKCODE> selfCodeStocks;
};
ChartModuleState& ModuleState();

/// Makes `selfCodeStocks` the security of a quote; null empties them.
void SetSelfCodeStockFromRecord(const stock_hq* quote);
/// Whether the user has chosen the hot keys of mode "CT".
bool UsesCtHotKeys();
/// Takes up new minute periods or a new language in the field tables and the tool box.
void RebuildFieldTables();
/// The short codes of indexes.
std::span<const IndexShortCode> IndexCodeMap();

/// The resource "VQPLXChart". It reads "MyAnalysis.set" and "MyEyes.set" before the user's views open.
class CVQPLXChart : public CVQResource {
public:
    CVQPLXChart();

    CommandValue ResourceData(const ResourceCommand& command) override;
    bool OnCreate() override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnReleaseResource() override;
    void OnChangeLanguage() override;
    void GetResourceAppStudioMenu(std::string_view name, CMenu& menu) override;
    void DoResourceAppStudioMenu(std::uint32_t command) override;

private:
    void ServeCommands();

    std::unordered_map<std::uint32_t, CommandHandler> m_handlers;
    std::optional<stock_hq> m_parkedQuote;
    HWND m_parkedOwner = 0;
};

}  // namespace tt::charts
