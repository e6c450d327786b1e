#pragma once

#include "chartkernel/api/ParamSaveSet.h"

// How earlier versions stored indicator settings: one array for each kind of setting. They are only ever read.
namespace tt::chartkernel {

/// Whose setting an old record is.
struct OldHead {
    std::int32_t key = 0;
    GUID guid;
    std::int8_t type = 0;
    std::int8_t subKind = 0;
    std::int8_t order = 0;
    std::int8_t period = 0;

    bool operator==(const OldHead&) const = default;
};

template <class Setting>
struct OldRecord {
    OldHead head;
    Setting setting;
};

/// The parameters of the time when there were eight.
struct EightParameters {
    std::uint8_t personal = 0;
    std::uint8_t minLabelMask = 0;
    std::uint8_t maxLabelMask = 0;
    std::uint8_t priceBasis = 0;
    std::array<std::uint8_t, 9> shown{};
    std::array<formula::ValueCell, 8> values{};
};

/// The pens of that time, after the head of `analysis_SetColor`.
struct EightPens {
    std::array<std::uint8_t, offsetof(analysis_SetColor, pens)> head{};
    std::array<COLORREF, 8> colors{};
    std::array<std::uint8_t, 8> widths{};
    std::array<std::uint8_t, 8> styles{};
};

using analysis_ParameteSave = OldRecord<analysis_JSParam>;
static_assert(sizeof(OldRecord<EightParameters>) == 168 && sizeof(analysis_ParameteSave) == 304 &&
              sizeof(OldRecord<analysis_Scale>) == 40 && sizeof(OldRecord<analysis_RefLine>) == 116 &&
              sizeof(OldRecord<analysis_Signal>) == 84 && sizeof(EightPens) == 120);

/// All that a document held in these layouts.
struct OldLayouts {
    std::vector<OldRecord<EightParameters>> eightParameters;
    std::vector<OldRecord<analysis_Scale>> scales;
    std::vector<OldRecord<analysis_RefLine>> refLines;
    std::vector<EightPens> eightPens;
    std::vector<OldRecord<analysis_Signal>> signals;
    std::vector<analysis_ParameteSave> parameters;
    std::vector<analysis_SetColor> colors;

    /// Whether there are no records of sixteen parameters or pens, nor any others that go with them.
    bool IsEmpty() const;
    /// Turns the records of eight into records of sixteen, unless there are such already.
    void Widen();
    /// The instance that a parameter record and the records of the same line describe.
    VQKChartParam_SaveSet ToSaveSet(const analysis_ParameteSave& record) const;
};

}  // namespace tt::chartkernel
