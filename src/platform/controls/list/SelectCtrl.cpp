#include "frameworkapi/controls/SelectCtrl.h"

#include "platform/controls/widgets/Widgets.h"

namespace tt {

namespace {

constexpr CSize kButtonSize{72, 24};
constexpr int kGap = 6;

}  // namespace

class SelectCtrlBase::SourceList : public CVQSelectList {
public:
    explicit SourceList(SelectCtrlBase& owner) : m_owner(owner) {}

protected:
    void OnChar(UINT character) override
    {
        if (character != VK_SPACE)
            KeyInputProc(character);
    }

    void OnChangeInput(const std::string& text) override
    {
        SetListTitle(text);
        m_owner.OnChangeInput(text);
    }

    void OnDrag(CPoint pressPoint) override
    {
        if (const int record = GetDataBufferRecord(GetRecordFromPoint(pressPoint)); record >= 0)
            m_owner.OnDragSourceRecord(record);
    }

private:
    SelectCtrlBase& m_owner;
};

class SelectCtrlBase::ChosenList : public CVQSelectList {
public:
    explicit ChosenList(SelectCtrlBase& owner) : m_owner(owner) {}

protected:
    DropEffect OnDragDropOver(const DragData& data, CPoint) override
    {
        return data.source != GetSafeHwnd() && m_owner.AcceptsDropOnChosen(data) ? DropEffect::Accept
                                                                                 : DropEffect::None;
    }

    void OnDragDrop(const DragData& data, CPoint) override
    {
        m_owner.OnDropOnChosen(data);
        m_owner.Changed(GetListRecord(GetRecordCount() - 1));
    }

private:
    SelectCtrlBase& m_owner;
};

SelectCtrlBase::SelectCtrlBase()
    : m_source(std::make_unique<SourceList>(*this)), m_chosen(std::make_unique<ChosenList>(*this))
{
    m_source->SetListStyle(ListStyle::Head | ListStyle::Title);
    m_source->EnableCheck(true);
    m_source->onActivate = [this](int) { AddSelected(); };
    m_chosen->onActivate = [this](int) { RemoveSelected(); };
    for (CVQSelectList* list : {&GetSourceList(), &GetDestineList()})
        list->EnableMultiSelect(true);
}

SelectCtrlBase::~SelectCtrlBase() = default;

CVQSelectList& SelectCtrlBase::GetSourceList()
{
    return *m_source;
}

CVQSelectList& SelectCtrlBase::GetDestineList()
{
    return *m_chosen;
}

int SelectCtrlBase::OnCreate()
{
    const auto addList = [this](CVQSelectList& list) {
        list.CWnd::Create(this, {}, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    };
    const std::pair<std::string_view, std::function<void()>> buttons[] = {
        {"添加(&A) >", [this] { AddSelected(); }},
        {"< 删除(&D)", [this] { RemoveSelected(); }},
        {"上移(&U)", [this] { MoveSelected(-1); }},
        {"下移(&N)", [this] { MoveSelected(1); }},
    };
    addList(*m_source);
    for (std::size_t index = 0; index < m_buttons.size(); ++index) {
        m_buttons[index].Create(this, buttons[index].first);
        m_buttons[index].onChange = buttons[index].second;
    }
    addList(*m_chosen);
    return CVQWnd::OnCreate();
}

void SelectCtrlBase::OnSize(CSize)
{
    CRect rect = GetClientRect();
    OnSetSelectCtrlRect(rect);
    const int listWidth = std::max(0, (rect.Width() - kButtonSize.cx - 2 * kGap) / 2);
    m_source->MoveWindow(rect.CutLeft(listWidth));
    m_chosen->MoveWindow(rect.CutRight(listWidth));
    CPoint place{rect.left + kGap, rect.CenterPoint().y - 2 * (kButtonSize.cy + kGap)};
    for (CButton& button : m_buttons) {
        button.MoveWindow(CRect::At(place, kButtonSize));
        place.y += kButtonSize.cy + kGap;
    }
}

void SelectCtrlBase::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), platform::DialogBackground(*this));
}

bool SelectCtrlBase::PreTranslateMessage(MSG& message)
{
    if (message.IsKeyDown(VK_RETURN) && m_source->HasFocus())
        AddSelected();
    else if (message.IsKeyDown(VK_DELETE) && m_chosen->HasFocus())
        RemoveSelected();
    else
        return false;
    return true;
}

void SelectCtrlBase::AddSelected()
{
    const std::vector<int> checked = m_source->GetCheckedRecords();
    Choose(checked.empty() ? m_source->GetSelectedRecords() : checked);
    for (const int record : checked)
        m_source->SetCheck(record, false);
    if (!m_source->GetInputText().empty()) {
        m_source->SetInputText({});
        m_source->SetListTitle({});
        OnChangeInput({});
    }
    Changed(m_chosen->GetListRecord(m_chosen->GetRecordCount() - 1));
}

void SelectCtrlBase::RemoveSelected()
{
    const std::vector<int> selected = m_chosen->GetSelectedRecords();
    const std::set<int> removed(selected.begin(), selected.end());
    std::vector<int> records = ChosenInShownOrder();
    std::erase_if(records, [&](int record) { return removed.contains(record); });
    KeepChosen(records);
    Changed(m_chosen->GetCursorLine());
}

void SelectCtrlBase::MoveSelected(int step)
{
    std::vector<int> records = ChosenInShownOrder();
    const int line = m_chosen->GetCursorLine();
    if (line < 0 || line + step < 0 || line + step >= std::ssize(records))
        return;
    std::swap(records[line], records[line + step]);
    m_chosen->SortList(-1, SortOrder::None);
    KeepChosen(records);
    Changed(line + step);
}

std::vector<int> SelectCtrlBase::ChosenInShownOrder() const
{
    std::vector<int> records;
    for (int line = 0; line < m_chosen->GetLineCount(); ++line)
        records.push_back(m_chosen->GetDataBufferRecord(line));
    return records;
}

void SelectCtrlBase::Changed(int cursorLine)
{
    m_chosen->SetCursorLine(cursorLine);
    if (onChange)
        onChange();
}

}  // namespace tt
