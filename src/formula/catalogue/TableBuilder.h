#pragma once

#include "formula/api/IndicatorDefinition.h"
#include "formula/api/IndicatorKeys.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace tt::formula::catalogue {

using K = IndicatorKey;
using Text = std::string_view;

/// The switches of a row.
enum RowFlag : unsigned { ChoosePrice = 1, FromZero = 2, NotLookedUp = 4, Spare1 = 8, Spare2 = 16 };

/// The `lineIndex` of a parameter that no line shows.
inline constexpr int kNoLine = -1;

/// Fills one row in the words of the catalogue. What follows a parameter or a line, or a batch of them, changes it.
class RowBuilder {
public:
    explicit RowBuilder(analysis_LineProperty& row) : m_row(row) {}

    RowBuilder& Decimals(int decimals);
    RowBuilder& OnlyFor(std::uint32_t instruments);
    RowBuilder& IntradayOnly();
    RowBuilder& Options(std::uint8_t bits);
    RowBuilder& AuxCode(int code);
    RowBuilder& ShortName(Text name);
    RowBuilder& Alias(Text name);
    RowBuilder& FixedAxis(float top, float bottom);

    /// A whole number from 2 to 999.
    RowBuilder& Parameter(Text name, Text caption, int value);
    /// Such parameters "M1", "M2" ... with the captions `stem`①, `stem`② ...
    RowBuilder& Numbered(Text prefix, Text stem, std::initializer_list<int> values);
    /// The first `count` usual lengths of price averages, without captions.
    RowBuilder& Periods(Text prefix, int count);
    RowBuilder& Number(Text name, Text caption, double value, double maximum, int decimals);
    RowBuilder& Date(Text name, Text caption, int date);
    RowBuilder& Security(Text caption, Text code = {});
    RowBuilder& Range(int minimum, int maximum);
    RowBuilder& PriceDecimals();
    /// No optimisation step, from parameter `first` of the batch on.
    RowBuilder& NoStep(int first = 0);
    /// The parameters' lines until the first lookup links them; line 1 unless given.
    RowBuilder& OnLine(int line);
    RowBuilder& OnLinesFrom(int line);
    RowBuilder& OnLines(std::initializer_list<int> lines);
    RowBuilder& ParameterCount(int count);

    /// A line that is shown.
    RowBuilder& Line(Text name, Text label, Text parameter = {});
    /// Hidden lines `stem`①, `stem`② ..., linked to the parameters `prefix`1, `prefix`2 ...
    RowBuilder& NumberedLines(Text stem, Text label, int count, Text prefix);
    /// The parts of a drawing, which have a colour but no value.
    RowBuilder& Parts(std::initializer_list<Text> names);
    /// Shows the first `count` lines of the batch, and no others.
    RowBuilder& Shown(int count);
    RowBuilder& Hidden() { return Shown(0); }
    RowBuilder& Linked(bool linked);
    RowBuilder& Style(DrawStyle style);
    RowBuilder& NoThickness();
    /// The value appears in the title only, whatever style the user saved.
    RowBuilder& TextOnly();
    RowBuilder& LineCount(int count);

    /// The usual averages of the first line: parameters "M1" ... and their hidden lines.
    RowBuilder& Averages(Text stem, Text label, int count = 5);
    /// A setting of the buy and sell signals.
    RowBuilder& Signal(Text name, Text caption, int value, int minimum, int maximum);

private:
    std::span<analysis_InputDef> AddParameters(int count);
    std::span<analysis_OutputLine> AddLines(int count);
    RowBuilder& AddNumbered(Text prefix, Text stem, std::span<const int> values);

    analysis_LineProperty& m_row;
    std::span<analysis_InputDef> m_parameters;
    std::span<analysis_OutputLine> m_lines;
};

/// Collects the rows in table order.
class TableBuilder {
public:
    /// Starts with the defaults record.
    TableBuilder();

    /// The rows that follow belong here. In a pane of their own they have two decimals, otherwise the price's.
    void Group(Category category, Placement placement, std::uint32_t instruments = 0);
    RowBuilder Add(int key, Text title, Text name, Text helpKey, Text pinyin, unsigned flags = 0);
    /// The table, with its end marker.
    std::vector<analysis_LineProperty> Finish();

private:
    analysis_LineProperty m_pattern;
    std::vector<analysis_LineProperty> m_rows;
};

void AddChartTypes(TableBuilder& table);
void AddOverlays(TableBuilder& table);
void AddOscillators(TableBuilder& table);
void AddVolumeIndicators(TableBuilder& table);
void AddVolatilityIndicators(TableBuilder& table);
void AddTradingStatistics(TableBuilder& table);
void AddMarketBreadth(TableBuilder& table);
void AddComparisons(TableBuilder& table);

}  // namespace tt::formula::catalogue
