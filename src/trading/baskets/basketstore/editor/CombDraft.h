#pragma once

// The basket that the editor works on: its head, its member rows and every change the user makes to them. No window
// is needed, so each rule can be tried alone.

#include "trading/baskets/basketstore/imports/CombImport.h"

namespace tt::baskets {

/// What the editor offers in "组合类型", in this order.
inline constexpr std::string_view kEditorKinds[] = {"数量型", "权重型", "数量和价格"};

inline constexpr std::string_view kNewBasketName = "新建组合";
inline constexpr std::string_view kDuplicateCodeText = "组合中，成分股代码不能够重复";
inline constexpr std::string_view kEmptyNameText = "名称不能够为空！";
inline constexpr std::string_view kNoMembersText = "成份股不能够为空！";
inline constexpr std::string_view kKindMismatchText = "组合类型不匹配，不能导入。";
inline constexpr std::string_view kImportQuestionText = "组合数据已存在，如何处理当前的组合数据？";

/// How an import meets members that are already there.
enum class ImportChoice { Replace, Append, Cancel };

/// A head for a new user basket, created now: id yyyymmddhhmmss and the next basket code.
VQCOMBHEAD NewBasketHead(int date, int time);

class CombDraft {
public:
    /// A new basket.
    CombDraft(int date, int time);
    /// A stored basket to change.
    explicit CombDraft(Basket stored);

    const VQCOMBHEAD& Head() const { return m_head; }
    const std::vector<VQCOMBDETAIL>& Rows() const { return m_rows; }
    int Kind() const { return m_head.kind; }
    bool IsEmpty() const { return m_rows.empty(); }

    void SetName(std::string_view name);
    /// Another kind: amounts entered for one kind mean nothing for another, so they are cleared.
    void SetKind(int kind);

    /// Whether another row than `row` holds the code.
    bool HoldsElsewhere(std::string_view code, std::size_t row) const;
    /// Puts a security on a row; `row` equal to the row count appends one. False for a code held by another row.
    bool SetSecurity(std::size_t row, std::string_view code, std::string_view market, const SecurityLookup& lookup);
    void SetQuantity(std::size_t row, int quantity);
    void SetWeight(std::size_t row, double weight);
    void SetPrice(std::size_t row, double price);

    void Delete(std::size_t row);
    /// Swaps two rows: up, down, and a row dropped onto another.
    void Swap(std::size_t first, std::size_t second);

    /// Whether an import must ask what to do with the present members.
    bool ImportNeedsChoice(const ImportResult& imported) const { return !m_rows.empty() && !imported.rows.empty(); }
    /// Takes an import's rows as the choice says; false, and nothing changed, for a cancel, an import without rows
    /// or one of another kind than the present members. A new basket that has no members takes the import's name.
    bool TakeImport(const ImportResult& imported, ImportChoice choice, std::string_view name = {});

    /// The first reason why the basket cannot be saved, or nothing.
    std::optional<std::string_view> Problem() const;
    /// The basket to store: dated now, with weight ratios.
    Basket Finish(int date, int time) const;

    /// Σ quantity × last price of the members that have a quote, in yuan.
    double MarketValue(const std::function<std::optional<double>(const VQCOMBDETAIL&)>& lastPrice) const;

private:
    VQCOMBHEAD m_head;
    std::vector<VQCOMBDETAIL> m_rows;
};

/// "品种：%d  市值：%0.2f万".
std::string SummaryText(std::size_t members, double marketValue);
/// "修改日期：yyyy-mm-dd", or stars before a date is known.
std::string ModifiedDateText(int date);

}  // namespace tt::baskets
