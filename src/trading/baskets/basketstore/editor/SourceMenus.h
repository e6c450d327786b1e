#pragma once

// The editor's imports from a class, an ETF's list and an account's holdings, with the menus that choose them.

#include "trading/baskets/basketstore/imports/SourceImports.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::baskets {

/// The stock and credit accounts whose holdings become baskets. Made at first use, on the window thread.
trading::CUserInfoMgr& BasketAccounts();
/// Drops them with their managers, before the plug-in is released.
void ReleaseBasketAccounts();

/// What an import from a source gives to the editor: the rows and the name the basket takes.
struct SourceImport {
    ImportResult result;
    std::string name;
};

/// "导入板块": lets the user choose a class; nothing when cancelled or empty.
std::optional<SourceImport> ChooseClassImport(CWnd& parent);
/// "导入ETF篮子": the ETFs of the current stock (else credit) account's link as a menu; the chosen one's list.
/// `lastChosen` keeps the mark of the previous choice.
std::optional<SourceImport> ChooseEtfImport(CWnd& parent, int& lastChosen);
/// "导入账户持仓": the stock, then credit, accounts as a menu; the chosen one's positions.
std::optional<SourceImport> ChooseHoldingsImport(CWnd& parent, int& lastChosen);

/// "Excel模板": writes the sheet template under the data root and opens it in the desktop's spreadsheet program.
/// The written file, or nothing when it could not be written.
std::optional<Path> OpenSheetTemplate();

}  // namespace tt::baskets
