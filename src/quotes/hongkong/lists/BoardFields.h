#pragma once

// The two-column quote boards of the single-security page: the cells for stocks, warrants and callable bull/bear
// contracts.

#include "charts/analysis/api/FieldSet.h"

#include <span>

namespace tt::quotes::hongkong {

/// The cells of one board: ten pairs, each named by the caption of its first cell.
inline constexpr std::size_t kBoardCells = 20;
using BoardCells = std::span<charts::VQPRICELIST_FIELDSET, kBoardCells>;

/// Each fills the cells and returns the index of the last one.
int FillStockBoardFields(BoardCells cells);
int FillWarrantBoardFields(BoardCells cells);
int FillCbbcBoardFields(BoardCells cells);

}  // namespace tt::quotes::hongkong
