#pragma once

// The book's three reports: pages made from template files whose placeholders "VFd:<number>" are replaced by the
// book's figures over the chosen period.

#include "frameworkapi/ui/Types.h"
#include "info/portfolio/Holdings.h"

#include <functional>
#include <optional>
#include <string>

namespace tt::portfolio {

/// The report tabs' kinds.
enum class ReportKind { Trading = 2, Funds = 3, Assets = 4 };

/// The colours that a report's placeholders 90001 to 90005 name, as the book keeps them.
using ReportColours = std::array<COLORREF, 5>;

/// A template's text by its file name; nothing when it cannot be read.
using TemplateReader = std::function<std::optional<std::string>(std::string_view name)>;

/// Replaces every "VFd:" followed by a number by what `value` gives for the number; "VFd:" without one stays.
std::string ExpandPlaceholders(std::string_view text, const std::function<std::string(int number)>& value);

/// The page of a report; `bookOpen` false fills every placeholder with two spaces. Templates that cannot be read add
/// nothing.
std::string BuildReport(ReportKind kind, const BookFigures& figures, const ReportColours& colours, bool bookOpen,
                        const TemplateReader& templates);

/// The templates under "vqconfig\invsthtm" of the data root, at most 200 KB each; where the user has none, the
/// built-in ones.
std::optional<std::string> ReadReportTemplate(std::string_view name);

}  // namespace tt::portfolio
