#pragma once

#include "frameworkapi/controls/Dialog.h"

namespace tt::chartkernel {

/// Asks for the date and time to move the cursor to, or for the date of a past day's quotes.
class TT_API CDialog_SetCursorDate : public CVQDialog {
public:
    /// Offers the present moment.
    CDialog_SetCursorDate();
    /// Offers this moment instead; `historyMode` asks for a date alone.
    void SetCursorDate(int date, int seconds, bool historyMode = false);
    /// The chosen day, yyyymmdd.
    int Date() const { return m_date; }
    /// The chosen time, in seconds of the day.
    int Seconds() const;

protected:
    void OnInitDialog(Form& form) override;

private:
    int m_date;
    int m_time;  // hhmmss
    bool m_historyMode = false;
};

}  // namespace tt::chartkernel
