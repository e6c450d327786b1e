/*
 * Reads the server's lists of company files from local tables into sorted vectors, and compares
 * them with the local files to find those to fetch. A reading builds its vector without the lock
 * and then swaps a shared pointer under it, so readers keep the list they took while a newer one
 * replaces it. ReadHCUpdateList also sets the state to Read, which MarkStale turns to Stale.
 */
#include "quotes/hub/service/UpdateLists.h"

#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "frameworkapi/ui/Wnd.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr int kCodesPerLibrary = 1'000'000;

bool IsLibrary(int library)
{
    return library >= 0 && library < CompanyLibrary::Count;
}

UpdateListRow ReadRow(const CVQFoxBase& table)
{
    UpdateListRow row{table.Get_Field_Var("COMCODE")};
    for (int number = 1; CompanyFileInfo & file : row.files) {
        // The number becomes part of the field name: the second file's date comes from DATE_HC2.
        const auto value = [&](std::string_view name) { return ToInt(table.Get_Field_Var(Format(name, number))); };
        file = {value("DATE_HC%d"), value("TIME_HC%d"), value("LEN_HC%d")};
        ++number;
    }
    return row;
}

/// A company's code names its files, so only letters and digits are taken: the list's own notes begin with signs,
/// and a code from the server must not lead a path elsewhere.
bool NamesCompany(const UpdateListRow& row)
{
    const std::string_view code = row.companyCode.view();
    return !code.empty() && std::ranges::all_of(code, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

}  // namespace

std::string UpdateLists::FileName(int library)
{
    return library == CompanyLibrary::HongKong ? "basedata\\HKCUpdate.log" : "basedata\\HCUpdate.log";
}

std::string UpdateLists::RequestName(int library)
{
    return (library == CompanyLibrary::HongKong ? "HK:..\\" : "..\\") + FileName(library);
}

void UpdateLists::ReadHCUpdate(int library)
{
    if (!IsLibrary(library))
        return;
    std::vector<UpdateListRow> rows;
    if (CVQBDHBase table; table.OpenBDH(DataPath(FileName(library))) && table.RecordCount() > 0) {
        do
            rows.push_back(ReadRow(table));
        while (table.Skip(1) != -1);
    }
    // Stable, so rows that share a code keep their order in the table.
    std::ranges::stable_sort(rows, {}, [](const UpdateListRow& row) { return row.companyCode.view(); });
    const std::scoped_lock lock(m_mutex);
    m_rows[library] = std::make_shared<const std::vector<UpdateListRow>>(std::move(rows));
}

void UpdateLists::ReadHCUpdateList(HWND window, int code)
{
    // For example, 1000025 gives library 1, Hong Kong, and command 25, while 25 alone gives
    // library 0.
    const int library = code / kCodesPerLibrary;
    if (!IsLibrary(library))
        return;
    ReadHCUpdate(library);
    {
        const std::scoped_lock lock(m_mutex);
        // Set after the rows are in place, so that the state does not announce a list still being
        // read. A missing file counts as read too.
        m_states[library] = State::Read;
    }
    if (const int command = code % kCodesPerLibrary; window && command != 0)
        PostMessage(window, WM_VQPROCESSOR, command, 0);
}

UpdateLists::Rows UpdateLists::GetRows(int library) const
{
    const std::scoped_lock lock(m_mutex);
    // A library that is out of range or not yet read gives an empty list, so callers may
    // dereference the result.
    return IsLibrary(library) && m_rows[library] ? m_rows[library] : std::make_shared<Rows::element_type>();
}

UpdateLists::State UpdateLists::GetState(int library) const
{
    const std::scoped_lock lock(m_mutex);
    return IsLibrary(library) ? m_states[library] : State::Unread;
}

void UpdateLists::MarkStale()
{
    const std::scoped_lock lock(m_mutex);
    m_states.fill(State::Stale);
}

std::vector<OutdatedCompanyFile> UpdateLists::ListOutdatedCompanyFiles(int library, int kind) const
{
    std::vector<OutdatedCompanyFile> outdated;
    const Rows rows = GetRows(library);
    for (const UpdateListRow& row : *rows) {
        // A kind outside 0 to 3 makes at() throw.
        const CompanyFileInfo& server = row.files.at(kind);
        if (!NamesCompany(row) || server.size <= 0)
            continue;
        const auto local = Engine().GetCompanyFileInfo(row.companyCode, kind);
        // Any difference counts, even a local file with a later date than the server's.
        if (!local || local->date != server.date || local->time != server.time || local->size != server.size)
            outdated.push_back({row.companyCode});
    }
    return outdated;
}

}  // namespace tt::quotes
