#include "formula/language/FormulaLoader.h"

#include "base/Text.h"
#include "formula/api/Catalogue.h"
#include "formula/api/FormulaStore.h"
#include "formula/language/Series.h"

namespace tt::formula {
namespace {

// Works on a copy of the row: formulas also run on worker threads, which must not write the catalogue.
std::optional<ReferencedFormula> LoadSystemIndicator(auto matches)
{
    const auto rows = SystemIndicators();
    const auto row = std::ranges::find_if(rows, matches);
    if (row == rows.end())
        return std::nullopt;
    analysis_LineProperty definition = *row;
    BuildLinePropertyFormats(definition);
    return ReferencedFormula{{{}, FormulaFormats::Of(definition)}, definition.key};
}

std::optional<ReferencedFormula> LoadFormulaByNumber(int key)
{
    return LoadSystemIndicator([key](const analysis_LineProperty& row) { return row.key == key; });
}

std::optional<ReferencedFormula> LoadFormulaByName(const std::string& name)
{
    if (auto formula = ReadByteCode(store::GetByteCode(name)))
        return ReferencedFormula{std::move(*formula)};
    return LoadSystemIndicator([&](const analysis_LineProperty& row) { return ToUpper(row.name.view()) == name; });
}

}  // namespace

std::optional<int> ReferencedFormula::FindLine(std::string_view name) const
{
    for (int index = 0; index < std::ssize(formats.lines); ++index) {
        const std::string lineName = ToUpper(formats.lines[index].name.view());
        if (!lineName.empty() && (name.empty() || lineName == name))
            return index;
    }
    return std::nullopt;
}

std::optional<ReferencedFormula> LoadFormula(const Node& name)
{
    return name.kind == NodeKind::Number ? LoadFormulaByNumber(Truncate(name.number)) : LoadFormulaByName(name.text);
}

}  // namespace tt::formula
