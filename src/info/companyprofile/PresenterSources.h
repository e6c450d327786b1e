#pragma once

// What the presenters of the view "基本分析" read of it: the shown security and its figures, the title bar's choices,
// the looks and settings of the pages, and the view's requests for files.

#include "info/companyprofile/FileRequests.h"
#include "info/companyprofile/FundPages.h"
#include "info/companyprofile/HongKongPages.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/PageFiles.h"
#include "info/companyprofile/Pages.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/Templates.h"
#include "info/companyprofile/TitleBar.h"
#include "info/companyprofile/UserSources.h"

#include <functional>
#include <optional>
#include <string>

namespace tt::profile {

/// What the presenters read of the view, which owns all of it and outlives them.
struct PresenterSources {
    const ShownSecurity& security;
    const CompanyFigures& figures;
    const FundFigures& fundFigures;
    const TitleChoices& choices;
    const FundFilter& fundFilter;
    /// The class whose securities the cross sections list; none: those of the shown one's kind in its market.
    const std::optional<VQTradeData_StockClassType>& stockClass;
    const PageColors& pageColors;
    const BrowserLooks& browserLooks;
    const UserSources& userSources;
    const HongKongSettings& hongKong;
    /// What the server said of the files asked for.
    const FileRequestTracker& files;
    /// The files that the pages read, as read behind the window; a page that lacks any is shown once they are read.
    PageFiles& pageFiles;
    std::function<const profile::Section*(int number)> find;
    /// What the templates read.
    std::function<FigureSource()> figureSource;
    /// Asks for a file of that kind when it is due; `whole` asks for all of it, whatever copy is at hand.
    std::function<void(FileKind kind, const std::string& stored, bool whole)> request;
    /// The view's window, to which the pages fetched from a site come.
    std::function<HWND()> window;
    /// Shows the section again, for a choice made on its page.
    std::function<void()> present;
};

}  // namespace tt::profile
