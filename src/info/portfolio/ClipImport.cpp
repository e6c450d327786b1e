/*
 * Turns converted clipboard rows into journal entries of one account. The column table yields the
 * record format for the converter, and its order and types mirror the packed `ClipEntryRow`, so
 * the two must change together. A second table pairs the journal's own column heads with those
 * titles, which must be spelled the same in both. The import then resolves each row's subject and
 * shareholder code by their text and adds the entries one by one.
 */
#include "info/portfolio/ClipImport.h"

#include "base/Format.h"
#include "info/portfolio/Fees.h"

#include <algorithm>

namespace tt::portfolio {
namespace {

/// The columns in the order of `ClipEntryRow`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kClipColumns{{
    {"日期", "T"},
    {"科目", "C8"},
    {"发生金额", "D4"},
    {"代码", "C8"},
    {"名称", "C12"},
    {"数量", "N"},
    {"价格", "D4"},
    {"股东代码", "C12"},
    {"说明", "C28"},
    {"印花税", "D2"},
    {"手续费", "D2"},
    {"过户费", "D2"},
    {"其它费", "D2"},
}};

/// The journal's columns and the fields above that they hold; the running figures after an entry are no field.
constexpr std::pair<std::string_view, std::string_view> kJournalCopyHeads[] = {
    {"序号", ""},         {"发生日期", "日期"}, {"科目", "科目"},       {"代码", "代码"},
    {"品种名称", "名称"}, {"发生价格", "价格"}, {"发生数量", "数量"},   {"发生金额", "发生金额"},
    {"本次余额", ""},     {"本次余股", ""},     {"成本价", ""},         {"股东代码", "股东代码"},
    {"手续费", "手续费"}, {"印花税", "印花税"}, {"其他费用", "其它费"}, {"过户费", "过户费"},
};

// The position in the table is the subject's number, so only an exact match of the name counts.
std::optional<int> SubjectNamed(std::string_view name)
{
    const auto found = std::ranges::find(kSubjectTable, name, &SubjectInfo::name);
    return found == kSubjectTable.end() ? std::nullopt : std::optional(static_cast<int>(found - kSubjectTable.begin()));
}

}  // namespace

std::string ClipEntryFormat()
{
    std::string format;
    // The text starts "日期:T|科目:C8|发生金额:D4|", and the last column ends with a bar too.
    for (const auto& [title, type] : kClipColumns)
        format += Format("%s:%s|", title, type);
    return format;
}

std::vector<std::pair<std::string, std::string>> JournalCopyHeads()
{
    std::vector<std::pair<std::string, std::string>> heads;
    for (const auto& [head, field] : kJournalCopyHeads)
        heads.emplace_back(head, field);
    return heads;
}

ClipImportResult ImportClipRows(BookData& book, int accountId, std::span<const ClipEntryRow> rows)
{
    ClipImportResult result;
    for (const ClipEntryRow& row : rows) {
        const std::optional<int> subject = SubjectNamed(row.subject.view());
        if (!subject) {
            ++result.unknownSubjects;
            continue;
        }
        INVEST_DETAIL entry{.feeMode = FeeMode::Amounts, .subject = *subject, .accountId = accountId, .date = row.date};
        entry.amount = row.amount;
        entry.remark = row.remark.view();
        // Rounded, not truncated: 9.87 is 98700, though the double holds a hair less.
        entry.price = BookPrice(row.price);
        entry.code = CutText(row.code.view(), 6);
        entry.name = row.name.view();
        entry.quantity = row.quantity;
        entry.commission = static_cast<float>(row.commission);
        entry.stampTax = static_cast<float>(row.stampTax);
        entry.transferFee = static_cast<float>(row.transferFee);
        entry.otherFee = static_cast<float>(row.otherFee);
        // Only codes of the chosen account are compared. The first match supplies both the id and
        // the market; without one the entry keeps its defaults for them.
        for (const INVEST_HOLDERCODE& code : book.holderCodes)
            if (code.accountId == accountId && code.code == row.holderCode.view()) {
                entry.holderCodeId = code.id;
                entry.market = CutText(code.market.view(), 3);
                break;
            }
        // Asked anew for each row, because the journal has grown by the rows added before it.
        entry.serial = FreeSerialNumber(book.journal);
        // A refusal ends the import: rows added before it stay in the journal, and later rows are
        // neither added nor checked for unknown subjects.
        if (!book.AddEntry(entry)) {
            result.full = true;
            break;
        }
        ++result.added;
    }
    return result;
}

}  // namespace tt::portfolio
