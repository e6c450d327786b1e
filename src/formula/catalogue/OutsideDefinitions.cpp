#include "formula/catalogue/OutsideDefinitions.h"

#include "formula/api/FormulaStore.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::formula {

analysis_LineProperty ServerDefinition(const GUID& id, int type)
{
    constexpr std::string_view serverIndicators = "RORAVEvaVevuzod";
    constexpr std::uint32_t getDefinition = 0x10002001;
    struct {
        analysis_LineProperty definition;
        std::uint8_t displayDefaults[kDefinitionWithDefaultsSize - sizeof(analysis_LineProperty)] = {};
    } answer;
    GetResourceData(serverIndicators, getDefinition, &id, type, &answer);
    answer.definition.markPainter = nullptr;
    return answer.definition;
}

analysis_LineProperty FormulaDefinition(int key, const GUID& id)
{
    if (store::FindFormula(id, nullptr) == store::Source::Unknown) {
        const auto condition = store::GetCondition(id);
        if (!condition)
            return {};
        const std::string_view name = CutText(condition->name, 31);
        return {.key = IndicatorKey::ConditionGroup,
                .category = Category::Overlay,
                .placement = Placement::FormulaOverlay,
                .title = name,
                .name = name};
    }
    std::optional<analysis_LineProperty> definition = store::LoadDefinition(id);
    if (!definition)
        return {};
    definition->key = key;
    if (key >= IndicatorKey::FormulaOverlay && key <= IndicatorKey::ConditionGroup)
        definition->placement = Placement::FormulaOverlay;
    return *definition;
}

}  // namespace tt::formula
