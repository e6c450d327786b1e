#pragma once

#include "frameworkapi/controls/Dialog.h"

namespace tt::login {

/// Says that the program is running already, and closes by itself.
class TT_API CDialog_Exit : public CVQDialog {
public:
    CDialog_Exit();
    void SetProgramName(std::string_view program, std::string_view path);

private:
    void OnInitDialog(Form& form) override;
    void OnTimer(UINT id) override;

    std::string m_program;
    std::string m_path;
    int m_ticks = 0;
};

/// Asks whether the user wants to leave.
class TT_API CDialog_VQKrvLogout : public CVQDialog {
public:
    CDialog_VQKrvLogout();

private:
    void OnInitDialog(Form& form) override;
};

}  // namespace tt::login
