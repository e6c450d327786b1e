/*
 * Fetches indicator definitions from the server or from the store of formulas. An id that the
 * store does not know as a formula is tried as a group of conditions, and that result carries the
 * ConditionGroup key whatever key was asked for.
 */
#include "formula/catalogue/OutsideDefinitions.h"

#include "formula/api/FormulaStore.h"
#include "formula/api/IndicatorKeys.h"
#include "formula/api/ServerAnalysis.h"

namespace tt::formula {

analysis_LineProperty ServerDefinition(const GUID& id)
{
    return server::GetDefinition(id).value_or(analysis_LineProperty{});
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
    // Relies on the keys from FormulaOverlay to ConditionGroup being consecutive; outside them the
    // loaded placement stands.
    if (key >= IndicatorKey::FormulaOverlay && key <= IndicatorKey::ConditionGroup)
        definition->placement = Placement::FormulaOverlay;
    return *definition;
}

}  // namespace tt::formula
