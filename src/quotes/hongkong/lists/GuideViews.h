#pragma once

// The dock views "港股涡轮指南" and "港股期权": the warrant guide, and the options board beside its classes, each
// with its list settings in a file of its own.

#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/lists/WarrantGuide.h"
#include "quotes/hongkong/panels/OptionBoard.h"

namespace tt::quotes::hongkong {

/// The saved field colours over a fresh table: the fresh table's order and fields, and the saved colours of every
/// field that both have. Saved fields that no longer exist are dropped.
std::vector<charts::VQPRICE_FIELDCOLOR> MergeFieldColors(std::vector<charts::VQPRICE_FIELDCOLOR> fresh,
                                                         std::span<const charts::VQPRICE_FIELDCOLOR> saved);

/// The warrant guide view.
class CVQHKWarrantView : public CVQView {
public:
    static constexpr std::string_view kSettingsFile = "\\HKWarrantView.set";

    CVQHKWarrantView();
    ~CVQHKWarrantView() override;

    CVQWndHKWarrant& Guide() { return m_guide; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;

private:
    static constexpr UINT kRefreshTimer = 1000;

    void ApplySettings();
    /// The page "报价颜色": the chart module's quote colour table over the view's field colours.
    void BuildQuoteColorPage(PropertyPages& pages);
    /// An edit of the table, spread to the fields that follow its masters: the guide takes the colours, and they are
    /// saved with the view.
    void ApplyQuoteColorChange();

    CVQWndHKWarrant m_guide;
    bool m_refreshing = false;
    VQLISTSET_FONT m_fonts;
    VQLISTSET_COLOR m_colors;
    VQLISTSET_SET m_set;
    VQTABLELABEL_COLOR m_tabColors;
    VQFC_VQSCROLLCOLORSET m_scrollColors;
    std::vector<charts::VQPRICE_FIELDCOLOR> m_fieldColors;
    charts::FieldColors m_listColors;
};

/// The options view: the board of one option class, and the list of classes docked on its right.
class CVQHKOptionsView : public CVQView {
public:
    static constexpr std::string_view kSettingsFile = "\\HKOptionsView.set";

    CVQHKOptionsView();
    ~CVQHKOptionsView() override;

    CVQWndHKOptions& Board() { return m_board; }
    CVQWndHKOptionsIndex& Classes() { return m_classes; }

    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;

private:
    static constexpr UINT kRefreshTimer = 1000;

    void ApplyScrollColors();

    CVQWndHKOptions m_board;
    CVQWndHKOptionsIndex m_classes;
    VQFC_VQSCROLLCOLORSET m_scrollColors;
};

}  // namespace tt::quotes::hongkong
