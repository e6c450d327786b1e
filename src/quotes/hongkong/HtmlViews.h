#pragma once

#include "frameworkapi/controls/HtmlView.h"

namespace tt::quotes::hongkong {

/// A web page inside a desk window. Pages are not fetched here: the view names the page, and following the link
/// opens it in the desktop's browser.
class CHKChartHtmlView : public CHtmlView {
public:
    /// Shows the page of that address.
    void Navigate(std::string_view address, std::string_view title = {});
    const std::string& Address() const { return m_address; }

private:
    std::string m_address;
};

/// The advertisement of the floating monitor: the page named by the setting "HKFloatADUrl", once it is created.
class CFloatADHtmlView : public CHKChartHtmlView {
public:
    static constexpr std::string_view kAddressSetting = "HKFloatADUrl";

protected:
    int OnCreate() override;
};

}  // namespace tt::quotes::hongkong
