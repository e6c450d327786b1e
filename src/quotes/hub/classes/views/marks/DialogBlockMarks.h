#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/SelectList.h"
#include "quotes/hub/api/BlockMarks.h"

namespace tt::quotes {

/// A mark with the name of its class.
struct BlockMarkRow {
    VQIndex_BlockMarkSet mark;
    std::string name;
};

/// The list of the marks, each with a sample of how a marked name looks.
class CVQListBlockMark : public CVQSelectList {
public:
    /// Copies of the marks, without their resolved pictures.
    explicit CVQListBlockMark(std::span<const VQIndex_BlockMarkSet> marks);

    void AddMark(BlockMarkRow row);
    void ModifyMark(BlockMarkRow row);
    void DeleteMark();
    void MoveMark(int step);
    /// The marks in the order of the list.
    std::vector<VQIndex_BlockMarkSet> ApplyMarks() const;
    const BlockMarkRow* Current() const { return GetSelectedData<BlockMarkRow>(); }
    void SetBlackBackground(bool black);

protected:
    int OnCreate() override;

private:
    void Show(int cursor);

    std::vector<BlockMarkRow> m_rows;
};

/// "设置板块显示颜色": the marks, which replace the user's only with "确定".
class CDialog_SetBlockListColor : public CVQDialog {
public:
    CDialog_SetBlockListColor();

    /// The marks, after "确定".
    std::vector<VQIndex_BlockMarkSet> Marks() const { return m_list.ApplyMarks(); }

protected:
    void OnInitDialog(Form& form) override;

private:
    void Add();
    void Modify();
    void Delete();

    CVQListBlockMark m_list;
    int m_black = 1;
};

/// "设置显示方式": one mark's class, kind and look.
class CDialog_SetListColor : public CVQDialog {
public:
    /// A new mark asks for its class at once.
    CDialog_SetListColor(BlockMarkRow row, bool isNew);

    const BlockMarkRow& Row() const { return m_row; }

protected:
    void OnInitDialog(Form& form) override;
    void OnShowWindow(bool shown) override;
    bool OnOK() override;

private:
    void SelectBlock();

    BlockMarkRow m_row;
    bool m_new;
    bool m_asked = false;
    int m_superChar = 0, m_subChar = 0, m_icon = 0;
};

}  // namespace tt::quotes
