#pragma once

// One call of a built-in function, and the families that evaluate calls. Every function computes its
// whole series at once; arguments of a kind it does not take leave the result as prepared.

#include "formula/api/OriginalData.h"
#include "formula/language/Series.h"
#include "formula/language/SyntaxTree.h"

#include <optional>
#include <string_view>

namespace tt::formula {

class SystemData;

/// An evaluated call. Its series arguments count the same bars as the result and are at least as long.
struct Call {
    Fn id;
    const Node& node;
    std::span<const Value> arguments;
    SeriesData& result;  // prepared: all bars valid and 0; a smoothing by a fixed factor sets every value itself
    originalData& block;
    SystemData& data;

    /// An argument; those after the last are Value::Kind::Nothing, with the number 0 and no text.
    const Value& operator[](std::size_t position) const
    {
        static const Value absent;
        return position < arguments.size() ? arguments[position] : absent;
    }

    /// An argument that Takes() showed to be a series.
    const SeriesData& SeriesAt(std::size_t position) const { return *arguments[position].series; }

    /// Whether the leading arguments are of these kinds: s series, n number, t text, x series or number.
    bool Takes(std::string_view kinds) const
    {
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            const Value& argument = (*this)[i];
            const char kind = argument.IsSeries() ? 's' : argument.IsNumber() ? 'n' : argument.IsText() ? 't' : '-';
            if (kinds[i] != kind && !(kinds[i] == 'x' && (kind == 's' || kind == 'n')))
                return false;
        }
        return true;
    }

    /// Whether they are of any of these combinations.
    bool Takes(std::initializer_list<std::string_view> forms) const
    {
        return std::ranges::any_of(forms, [this](std::string_view kinds) { return Takes(kinds); });
    }

    /// Gives the result the latest first and the latest last bar of the series among the first `count`
    /// arguments; without a series its range stays.
    void TakeLatestRange(std::size_t count)
    {
        std::optional<std::pair<int, int>> range;
        for (std::size_t i = 0; i < count; ++i) {
            if (const SharedSeries& series = (*this)[i].series) {
                const auto [begin, end] = range.value_or(std::pair(0, -1));
                range = {std::max(begin, series->begin), std::max(end, series->end)};
            }
        }
        if (range)
            result.SetRange(range->first, range->second);
    }
};

/// The factor by which EMA(X, N) or SMA(X, N, M) smooths, given the arguments after X: nothing when the lengths are not
/// numbers, for an SMA that smooths nothing (N not above M, or 0), and for any other function.
std::optional<double> SmoothingFactor(Fn id, std::span<const Value> lengths);

/// EMA or SMA of each of two series by its fixed factor, each as the call alone gives it, with their kernels side by
/// side. A result may be its own series.
void SmoothTogether(SeriesData& resultA, const SeriesData& a, double factorA, SeriesData& resultB, const SeriesData& b,
                    double factorB);

// A family that returns nothing, or an empty optional, has left its value in the call's result.

void RunExpFunction_Quote(Call& call);
void RunExpFunction_Split(Call& call);
double RunExpFunction_DynaInfo(Call& call);
double RunExpFunction_DynData(Call& call);
double RunExpFunction_Finance(Call& call);
void RunExpFunction_FinTab(Call& call);
void RunExpFunction_Time(Call& call);
void RunExpFunction_Reference(Call& call);
void RunExpFunction_Counts(Call& call);
std::optional<double> RunExpFunction_Logic(Call& call);
std::optional<double> RunExpFunction_Math(Call& call);
void RunExpFunction_Statistics(Call& call);
void RunExpFunction_Covariance(Call& call);
void RunExpFunction_Indicator(Call& call);
std::optional<Value> RunExpFunction_String(Call& call);
std::optional<double> RunExpFunction_Other(Call& call);
double RunExpFunction_SysParam(Call& call);
void RunExpFunction_Level2Orders(Call& call);
void RunExpFunction_Level2Trades(Call& call);
Value RunDrawFunction(Call& call);

}  // namespace tt::formula
