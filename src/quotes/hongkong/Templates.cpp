/*
 * Holds the desk's table of window templates and the lookups on it, together with the one shared
 * module object and the desk's translated captions. DeskWindowRows objects append their rows while
 * the library loads, and the finders read the same table later. Spans and row pointers taken from
 * it are valid only until more rows are added.
 */
#include "quotes/hongkong/Windows.h"

#include "frameworkapi/framework/Language.h"

#include <algorithm>
#include <vector>

namespace tt::quotes::hongkong {
namespace {

std::vector<DeskWindowTemplate>& Table()
{
    // A local static is built on first use, so rows can be added from any source file, whichever
    // is initialised first.
    static std::vector<DeskWindowTemplate> rows;
    return rows;
}

}  // namespace

DeskWindowRows::DeskWindowRows(std::initializer_list<DeskWindowTemplate> rows)
{
    Table().insert(Table().end(), rows);
}

std::span<const DeskWindowTemplate> DeskWindowTemplates()
{
    return Table();
}

const DeskWindowTemplate* FindDeskWindowTemplate(int id)
{
    // If two rows share an id, the one added first wins.
    const auto row = std::ranges::find(Table(), id, &DeskWindowTemplate::id);
    return row == Table().end() ? nullptr : &*row;
}

bool ShownByOtherWindows(const stock_hq& quote)
{
    const SecurityClass securityClass = ClassOf(quote.type);
    return securityClass == SecurityClass::Index || securityClass == SecurityClass::Future;
}

CRuntimeClass<CWnd> HostedViewClass(int templateId)
{
    const DeskWindowTemplate* row = FindDeskWindowTemplate(templateId);
    if (!row || row->hostedView.empty())
        return {};
    return GetVQWndRuntimeClassFromTemplate(row->hostedView);
}

DeskModule& Desk()
{
    static DeskModule desk;
    return desk;
}

std::string DeskText(std::string_view text)
{
    return GetVFCLanguageString(kLanguageKey, text);
}

}  // namespace tt::quotes::hongkong
