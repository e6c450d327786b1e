#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/CommandValue.h"

namespace tt {

/// A view of local HTML pages or plain texts. Pictures are read from the data root; nothing is fetched from the
/// network: a web address that the user follows opens in the desktop's browser, any other goes to `onNavigate`.
class TT_API CHtmlView : public CControl {
public:
    /// Shows a page, GBK like every text.
    void SetPage(std::string_view html);
    /// Shows a text as it is.
    void SetPlainText(std::string_view text);
    /// What the view shows, without markup.
    std::string GetShownText() const;
    /// The height that the page takes at the view's width, with the view's frame: what the view needs to show it
    /// without scrolling.
    int GetContentHeight() const;
    /// The page's own colours.
    void SetPageColors(COLORREF text, COLORREF back, COLORREF link);
    /// Scrolls the page to its anchor `<a name="...">` of that name.
    void ScrollToAnchor(std::string_view name);

    /// The commands by which pages' hosts drive the view: "设置链接颜色" and "设置背景颜色" (a COLORREF),
    /// "设置日志状态" (a page, as `const char*`). 0 for a name it does not know.
    CommandValue Command(std::string_view name, CommandValue value = {});

    /// A link that is not a web address was followed.
    std::function<void(std::string_view address)> onNavigate;
    /// When set, a right click opens the owner's menu at this point of the screen, in place of the view's own (copy,
    /// select all).
    std::function<void(CPoint screenPoint)> onContextMenu;

protected:
    bool Attach(CWnd* parent, int id) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void ApplyColors();

    COLORREF m_text = 0x000000, m_back = 0xFFFFFF, m_link = 0xFF0000;
};

/// An editor of a page: the user writes and formats the text, which is kept as a page (GBK, like every text).
class TT_API CHtmlEdit : public CControl {
public:
    enum class Style { Bold, Italic, Underline };

    /// Shows a page to edit, or a plain text, which becomes the page's text; either clears the modified mark.
    void SetPage(std::string_view html);
    void SetPlainText(std::string_view text);
    /// The page as it is now, and its text without markup.
    std::string GetPage() const;
    std::string GetPlainText() const;
    /// Whether the user has changed the text since it was set.
    bool IsModified() const;
    /// Switches a style of the selection, or of what is typed next, on or off.
    void ToggleStyle(Style style);
    /// Colours the selection, or what is typed next.
    void SetSelectionColor(COLORREF color);
    /// The colours of the editor's text and background.
    void SetPageColors(COLORREF text, COLORREF back);

    /// The commands by which the diary drives the editor: "设置日志界面" (a COLORREF, the background) and
    /// "设置日志内容" (a page, as `const char*`). 0 for a name it does not know.
    CommandValue Command(std::string_view name, CommandValue value = {});

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    void ApplyColors();

    COLORREF m_text = 0x000000, m_back = 0xFFFFFF;
};

/// Whether an address is one for the desktop's browser: its scheme is http or https.
TT_API bool IsWebAddress(std::string_view address);

}  // namespace tt
