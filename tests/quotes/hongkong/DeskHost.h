#pragma once

// A stand-in for the desk's main view in tests of its windows.

#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::quotes::hongkong {

/// Shows one desk window, hands it the view's settings on "00001", and notes the windows that it asks to be shown.
template <class Window, int TemplateId>
struct DeskHost : CVQView {
    int OnCreate() override
    {
        window->CreateDocked("desk window", *this, TemplateId);
        settings = {.view = this, .quote = &quote, .fieldColors = &fieldColors, .brokerText = &broker};
        window->TakeDeskSettings(settings);
        return 0;
    }
    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command != kOpenDeskWindow)
            return CVQView::OnVQProcessor(command, argument);
        asked.push_back(argument.As<int>());
        return true;
    }

    OwnedWnd<Window> window = MakeWnd<Window>();
    stock_hq quote = GetQuoteByCode("00001", "HK").value_or(stock_hq{});
    charts::FieldColors fieldColors = charts::CopyDataItemTable();
    std::string broker;
    DeskSettings settings;
    std::vector<int> asked;
};

}  // namespace tt::quotes::hongkong
