#include "quotes/hongkong/lists/ListKeys.h"

#include "frameworkapi/controls/ListKeys.h"
#include "quotes/hongkong/lists/ListTexts.h"

namespace tt::quotes::hongkong {
namespace {

using namespace Modifier;
namespace Cmd = ListCommand;

/// With Shift the same moves select the rows on the way.
constexpr KeyRow kSelectingKeys[] = {
    {VK_UP, Shift, Cmd::SelectUp, "上一个品种"},        {VK_DOWN, Shift, Cmd::SelectDown, "下一个品种"},
    {VK_PRIOR, Shift, Cmd::SelectPageUp, "向上翻一页"}, {VK_NEXT, Shift, Cmd::SelectPageDown, "向下翻一页"},
    {VK_HOME, Shift, Cmd::SelectHome, "到行情表头"},    {VK_END, Shift, Cmd::SelectEnd, "到行情表末"},
};
// Enter opens the row; its text stays out of the key list, where the list's own entry names it.
constexpr KeyRow kEnterKey[] = {{VK_RETURN, None, Cmd::Enter, ""}};

}  // namespace

void RegisterQuoteListKeys(CWnd& window, bool withEnter)
{
    const auto translate = [](std::string_view text) { return DeskText(text); };
    RegisterKeyTable(window, kListRowKeys, translate);
    RegisterKeyTable(window, kSelectingKeys, translate);
    if (withEnter)
        RegisterKeyTable(window, kEnterKey, translate);
}

}  // namespace tt::quotes::hongkong
