#pragma once

// The pane that shows the text of an item, as a text or as a page.

#include "base/ReadBehind.h"
#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/Settings.h"
#include "info/infocenter/TextPage.h"
#include "quotes/hub/api/Requests.h"

#include <memory>

namespace tt::info {

/// Opens a window's settings pages.
inline constexpr UINT kSettingsCommand = 17459;

/// The rows of the text panes' look: colours, fonts and line spacing.
void AddTextPaneRows(PropertyPage& page);

/// A Big5 text of the Hong Kong exchange as the user's conversion choice shows it; a terminal of the traditional
/// language reads it as it is.
std::string HongKongText(std::string_view big5);

/// Whether automatic mode shows a text as a page: it carries the markup of one.
bool LooksLikeHtml(std::string_view text);

/// A look of a pane's own in place of the module's: its colours, and the font that its pages are written in.
struct PaneLook {
    PageColors colors;
    FontSetting font;
};
/// A page in a font: the body's content is wrapped in it, and in italic and bold when the font says so.
std::string PageInFont(std::string_view page, const FontSetting& font);

class ContentPane : public CVQWnd {
public:
    /// The commands of the pane's menu. The display modes go on to the view that hosts the pane.
    enum Command : UINT { CopyText = 17441, HtmlMode = 17448 };

    /// Shows an item's text, and asks for its file when it is not here yet; none empties the pane. The file is read
    /// behind the window: the text shows once it is read, and only the last item's; meanwhile the pane is empty, but
    /// for the item shown already, whose text stays.
    void ShowItem(const InfoItem* item);
    /// Deletes the local copy of the item shown, and shows it again: its file is asked for anew.
    void FetchAgain();
    /// Whether an item's text is being read.
    bool Reading() const { return m_reading != 0; }
    /// The request for the file of a text that was missing, while it is not answered; none when nothing is asked.
    quotes::RequestId Request() const { return m_request; }
    /// Shows the item's text if it is still missing and its file has come meanwhile, such as with its list.
    void ShowMissingText();
    /// Shows a text that is no item's, such as a diary entry's; as a page when `page` says it is one.
    void ShowText(std::string_view text, bool page = false);
    /// Whether the texts of the items are Big5 and shown converted.
    void SetBig5Texts(bool on) { m_big5 = on; }
    /// Shows the item again in another mode.
    void ApplyDisplayMode(ContentMode mode);
    /// Whether a plain text shows its item's title above it; a view that shows the title itself turns it off.
    void ShowTitleStrip(bool show) { m_titleStrip = show; }
    /// Takes up the user's page colours and fonts again.
    void ApplyLook();
    /// Shows every text as a page in a look of its own, such as the diary's; none goes back to the module's look.
    void SetOwnLook(std::optional<PaneLook> look);
    /// Marks a text wherever a plain text shows it (the searched text); empty marks nothing.
    void SetMark(std::string mark);
    /// Makes the next (`step` 1) or the previous (-1) occurrence the current mark and scrolls to it; false when there
    /// is none, or the text shows as a page.
    bool MoveMark(int step);
    int CurrentMark() const { return m_currentMark; }
    int MarkCount() const { return m_page ? 0 : CountMarks(m_text, m_mark); }
    ContentMode Mode() const { return m_mode; }
    /// Whether the text shows as a page just now.
    bool ShowsPage() const { return m_page; }
    /// The mode that the menu's "IE方式显示" asks the hosting view for: the other way of showing the text.
    ContentMode ToggledMode() const { return m_page ? ContentMode::Text : ContentMode::Html; }
    const std::string& Text() const { return m_text; }
    /// The page last shown, with its markup.
    const std::string& Page() const { return m_shownPage; }
    std::string ShownText() const { return m_view.GetShownText(); }
    /// Gives up the pending request; the text is asked for again when it is shown next.
    void ReleaseRequest()
    {
        quotes::ReleaseRequest(m_request);
        m_requested.clear();
    }

    /// What a followed link does: one to a security opens the news of it.
    void FollowLink(std::string_view address);
    /// Runs before a followed link to a security opens the news of it.
    std::function<void()> onSecurityLink;
    /// Runs when an item's text has been read and shows, such as for the marks in it.
    std::function<void()> onTextShown;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    /// "新闻资讯": the text panes' fonts, colours and line spacing.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void OnSetVirtualFocus() override;
    void OnKillVirtualFocus() override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnContextMenu(CPoint screenPoint) override { ShowMenu(screenPoint); }

private:
    /// Reads the item's text on the worker; with `remove` its local copy is deleted first.
    void Read(const InfoItem& item, bool remove);
    /// Takes the text that a read found; `whole` when it is all of the item's, else the file is asked for.
    void TakeText(std::string text, bool whole);
    /// Asks for the file of the item's text, unless it was asked for already.
    void RequestFile();
    void Present();
    void ShowPage(std::string page);
    void ShowMenu(CPoint screenPoint);
    /// The text of an item of the information service, its pictures fetched into the branch's folder.
    static std::string ServerText(const InfoItem& item);

    CHtmlView m_view;
    ContentMode m_mode = ContentMode::Automatic;
    std::optional<InfoItem> m_item;
    std::string m_text;
    bool m_page = false;
    bool m_active = false;
    bool m_titleStrip = true;
    int m_currentMark = 0;
    bool m_big5 = false;
    bool m_textIsPage = false;  ///< the shown text is known to be a page
    std::optional<PaneLook> m_ownLook;
    std::string m_shownPage;
    std::string m_mark;
    std::string m_requested;
    quotes::RequestId m_request = quotes::kNoRequest;
    std::unique_ptr<ReadBehind> m_reader;
    std::uint64_t m_reading = 0;  ///< the read whose text is awaited; none when 0
    CarriedRemoval m_removal;     ///< a refresh's deletion of its item's local copy
};

}  // namespace tt::info
