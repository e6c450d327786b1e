#include "trading/tickets/dual/PriceEntry.h"

#include <algorithm>
#include <optional>

namespace tt::trading::dual {
namespace {

constexpr UINT kPointKey = 190;

/// The character that a key types into a price, if it types one.
std::optional<char> PriceCharacter(UINT key)
{
    if (key >= '0' && key <= '9')
        return static_cast<char>(key);
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return static_cast<char>('0' + key - VK_NUMPAD0);
    if (key == kPointKey || key == VK_DECIMAL)
        return '.';
    return std::nullopt;
}

}  // namespace

PriceEntry TypeFromTheRight(std::string_view text, int caret, char typed)
{
    std::string price(text);
    const int end = static_cast<int>(price.size());
    caret = std::clamp(caret, 0, end);
    if (price.empty())
        return {std::string(1, typed), typed == '.' ? 1 : 0};
    if (typed == '.') {
        // What stood after the caret becomes the whole part.
        price = price.substr(caret) + '.';
        return {price, static_cast<int>(price.size())};
    }
    if (caret == 0) {
        price += typed;
        // The point keeps its number of decimals: it moves one place right with the new digit.
        if (const auto point = price.find('.'); point != std::string::npos && point + 1 < price.size() - 1)
            std::swap(price[point], price[point + 1]);
        return {price, 0};
    }
    // The digits from the caret on move one place left over any point, and the typed digit comes in at the right.
    int jumped = 0;
    for (int from = caret; from < static_cast<int>(price.size()); ++from) {
        if (price[from] == '.')
            continue;
        int to = from - 1;
        for (; to >= 0 && price[to] == '.'; --to)
            ++jumped;
        if (to >= 0) {
            price[to] = price[from];
        } else {
            price.insert(price.begin(), price[from]);
            ++from;
        }
    }
    if (price.back() == '.')
        price += typed;
    else
        price.back() = typed;
    return {price, std::max(caret - 1 - jumped, 0)};
}

bool CRight2LeftInputPrice::OnPriceKey(const MSG& message, CNumberEdit& edit)
{
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const auto typed = PriceCharacter(static_cast<UINT>(message.wParam));
    if (!typed)
        return false;
    if (message.message == WM_KEYUP)
        return true;
    const PriceEntry entry = TypeFromTheRight(edit.GetText(), edit.GetCaret(), *typed);
    edit.SetTypedText(entry.text);
    edit.SetCaret(entry.caret);
    if (*typed == '.')
        m_pointTyped = true;
    return true;
}

}  // namespace tt::trading::dual
