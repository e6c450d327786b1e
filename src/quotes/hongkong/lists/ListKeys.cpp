#include "quotes/hongkong/lists/ListKeys.h"

#include "frameworkapi/controls/ListCtrl.h"
#include "quotes/hongkong/lists/ListTexts.h"

namespace tt::quotes::hongkong {
namespace {

using namespace Modifier;
namespace Cmd = ListCommand;

constexpr KeyRow kKeys[] = {
    {VK_UP, None, Cmd::LineUp, "上一个品种"},
    {VK_UP, Ctrl, Cmd::ScrollUp, "整页上滚一行"},
    {VK_UP, Shift, Cmd::SelectUp, "上一个品种"},
    {VK_DOWN, None, Cmd::LineDown, "下一个品种"},
    {VK_DOWN, Ctrl, Cmd::ScrollDown, "整页下滚一行"},
    {VK_DOWN, Shift, Cmd::SelectDown, "下一个品种"},
    {VK_PRIOR, None, Cmd::PageUp, "向上翻一页"},
    {VK_PRIOR, Shift, Cmd::SelectPageUp, "向上翻一页"},
    {VK_NEXT, None, Cmd::PageDown, "向下翻一页"},
    {VK_NEXT, Shift, Cmd::SelectPageDown, "向下翻一页"},
    {VK_HOME, None, Cmd::Home, "到行情表头"},
    {VK_HOME, Shift, Cmd::SelectHome, "到行情表头"},
    {VK_END, None, Cmd::End, "到行情表末"},
    {VK_END, Shift, Cmd::SelectEnd, "到行情表末"},
    // Enter opens the row; its text stays out of the key list, where the list's own entry names it.
    {VK_RETURN, None, Cmd::Enter, ""},
};

}  // namespace

std::span<const KeyRow> QuoteListKeys(bool withEnter)
{
    return std::span(kKeys).first(std::size(kKeys) - (withEnter ? 0 : 1));
}

void RegisterQuoteListKeys(CWnd& window, bool withEnter)
{
    RegisterKeyTable(window, QuoteListKeys(withEnter), [](std::string_view text) { return DeskText(text); });
}

}  // namespace tt::quotes::hongkong
