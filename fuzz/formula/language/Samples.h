#pragma once

#include "formula/language/ByteCode.h"

namespace tt::fuzz {

/// Between them they use every kind of statement and node.
inline constexpr const char* kFormulas[] = {
    "INPUT:N(3,1,9,1),K(0.5),S('SH1'); 均线:MA(C,N)*K-REF(H,-1)/V,COLORRED,SHIFT2,PARAM(N); {注} X:N; // 释",
    "IF C>O AND NOT(V=0) THEN BEGIN A:HHV(H,C); END ELSE IF 指数 THEN A:ZIG(3,5) ELSE A:=SUMBARS(V,9); HOD(A,2);",
    "S:=0; FOR I=3 DOWNTO 1 DO S:=S+WMA(C,I); WHILE 0 DO BREAK; EXIT;",
    "CALCEXP('KDJ#WEEK',A:='K',B:'D',9); \"KDJ.K#MIN5\"(3)+\"SZ000001$CLOSE#MULTIMONTH2\"+INDEXC; READ('a',Q);",
    "L:DRAWLINE(C>O,H,C<O,L,1); DRAWTEXT(1,C,STRLEFT('文\\n',2)),FONT2,COLORBACK(RGB(1,2,3)); FILLRGN(1,H,L,1);",
};

inline bool HasLoop(const std::vector<formula::Statement>& statements);

inline bool HasLoop(const formula::Node& node)
{
    return node.kind == formula::NodeKind::For || HasLoop(node.thenLines) || HasLoop(node.elseLines) ||
           std::ranges::any_of(node.children, [](const auto& child) { return HasLoop(child); });
}

inline bool HasLoop(const std::vector<formula::Statement>& statements)
{
    return std::ranges::any_of(statements, [](const auto& statement) { return HasLoop(statement.expression); });
}

/// Loads byte code and runs it over a few bars, unless it has a loop: that may take as long as it likes.
inline bool LoadAndRun(std::span<const std::uint8_t> code)
{
    const auto loaded = formula::ReadByteCode(code);
    if (loaded && !HasLoop(loaded->program.statements)) {
        formula::originalData block;
        block.period = Period::Day;
        block.chartMarker = formula::kChartMarker;
        for (const double close : {3, 1, 2, 5, 4, 0, 4})
            block.bars.push_back({.date = 20240102 + block.barCount(), .open = 2, .high = 6, .low = 1, .close = close});
        formula::RunExpression(block, code);
    }
    return loaded.has_value();
}

}  // namespace tt::fuzz
