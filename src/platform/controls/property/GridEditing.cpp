/*
 * Turns clicks and keyboard moves in a property grid into changes of the bound fields. Activate
 * picks the way by cell kind: fold a line, write at once, ask a chooser or menu, or open an editor
 * window over the value. Apart from folding, these ways end in Apply, which writes the field and
 * then notifies the cell and the source. Those callbacks may replace the pages or destroy the
 * grid, so code that continues after one first checks that its window and pages are still there.
 * An open editor is finished either by CommitEditor, which may write, or by CloseEditor, which
 * does not.
 */
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/controls/form/ControlBinding.h"
#include "platform/controls/property/CellPainter.h"
#include "platform/controls/property/GridState.h"
#include "platform/controls/widgets/Widgets.h"

#include <QFontDatabase>

namespace tt {

using namespace platform;

namespace {

constexpr int kNarrowestEditor = 64;

/// The faces that settings name on every system, then the installed ones that can write Chinese.
std::vector<std::string> FontFaces()
{
    std::vector<std::string> faces = {"宋体", "黑体", "楷体_GB2312", "Tahoma", "Fixedsys"};
    for (const QString& family : QFontDatabase::families(QFontDatabase::SimplifiedChinese)) {
        const std::string face = FromQString(family);
        // A face has to be shorter than the capacity of the setting that stores it, and one
        // already in the fixed list is not offered twice.
        if (face.size() < decltype(FontSetting::face)::capacity() && std::ranges::count(faces, face) == 0)
            faces.push_back(face);
    }
    return faces;
}

}  // namespace

void PropertyGrid::Impl::Activate(Place place)
{
    if (place.line < 0 || place.line >= std::ssize(lines))
        return;
    const Line& line = lines[place.line];
    const PropertyCell* cell = CellAt(place);
    if (!cell || cell->kind == PropertyKind::Text) {
        // `toggled` records departures from a line's default state, so erasing a present path or
        // inserting a missing one flips the fold either way. A click beside the cells also gets
        // here, because CellAt finds nothing for column -1.
        if ((line.title || line.row->subList) && !toggled.erase(line.path))
            toggled.insert(line.path);
        Arrange();
        return;
    }
    if (!cell->enabled)
        return;

    switch (cell->kind) {
    case PropertyKind::Check: Apply(place, [](const PropertyCell& it) { it.number.Set(!IsSet(it)); }); break;
    case PropertyKind::Bit:
        Apply(place,
              [](const PropertyCell& it) { it.number.SetBits(static_cast<std::uint32_t>(it.value), !IsSet(it)); });
        break;
    case PropertyKind::Option:
        // Choosing the option that is already set does nothing, so no change is reported for it.
        if (!IsSet(*cell))
            Apply(place, [](const PropertyCell& it) { it.number.Set(it.value); });
        break;
    case PropertyKind::Button: Apply(place, nullptr); break;
    case PropertyKind::Color: ChooseColorFor(place); break;
    case PropertyKind::Choice:
    case PropertyKind::PenStyle:
    case PropertyKind::FontFace: ChooseFromMenu(place); break;
    default: OpenEditor(place);
    }
}

void PropertyGrid::Impl::Apply(Place place, const std::function<void(const PropertyCell&)>& write)
{
    // This share keeps the pages alive until the end, because `cell` points into them and a
    // callback may install new ones.
    const auto kept = pages;
    const PropertyCell& cell = *CellAt(place);
    const std::vector<int>& path = lines[place.line].path;
    // The path of a row starts with page, group and top-level row; a row in a sublist reports the
    // top-level row it hangs under. The old number is taken here, before the write.
    PropertyChange change{path[0], path[1], path[2], place.column, cell.id, cell.data, cell.number.Get()};
    const WndRef<PropertyGrid> window = &grid;
    const void* owner = source.key;
    // Checked again before each notification, since the one before may have closed the window or
    // given the grid another source. The window test comes first because `source` is a member and
    // is gone with the grid.
    const auto stillShown = [&] { return window.get() && source.build && source.key == owner; };

    grid.Invalidate();
    Notify(write, cell);
    change.newValue = cell.number.Get();
    if (stillShown())
        Notify(cell.changed);
    if (stillShown())
        Notify(source.changed, change);
}

// While a chooser is open the pages may be rebuilt or dropped, and their fields with them.
bool PropertyGrid::Impl::StillShows(const WndRef<PropertyGrid>& window,
                                    const std::shared_ptr<const PropertyPages>& shown)
{
    // Compares the identity of the pages, not their content: pages rebuilt with equal cells still
    // count as replaced, and the choice is dropped. The window is tested before it is followed.
    return window.get() && window->m_impl->pages == shown;
}

void PropertyGrid::Impl::ChooseColorFor(Place place)
{
    const WndRef<PropertyGrid> window = &grid;
    const auto shown = pages;
    const auto color =
        ChooseColor(&grid, static_cast<COLORREF>(static_cast<std::int64_t>(CellAt(place)->number.Get())));
    if (color && StillShows(window, shown))
        Apply(place, [&](const PropertyCell& cell) { cell.number.Set(*color); });
}

void PropertyGrid::Impl::ChooseFromMenu(Place place)
{
    const WndRef<PropertyGrid> window = &grid;
    const auto shown = pages;
    const PropertyCell& cell = *CellAt(place);
    const bool byText = cell.kind == PropertyKind::FontFace;
    const std::vector<std::string> choices = byText ? FontFaces() : cell.choices;

    CMenu menu;
    for (int index = 0; const std::string& choice : choices) {
        // The entry shows the translated text, while the field is compared with and later given
        // the untranslated one. Ids start at 1, so that 0 can mean that nothing was chosen;
        // subtracting 1 below turns this into -1.
        menu.Add(index + 1, Translated(choice)).Radio(byText ? choice == cell.text.Get() : index == cell.number.Get());
        ++index;
    }
    const int chosen = static_cast<int>(menu.Choose(grid.ClientToScreen(CellRect(place).BottomLeft()), grid)) - 1;
    if (chosen >= 0 && StillShows(window, shown))
        Apply(place, [&](const PropertyCell&) { byText ? cell.text.Set(choices[chosen]) : cell.number.Set(chosen); });
}

OwnedWnd<CWnd> PropertyGrid::Impl::MakeEditor(const PropertyCell& cell)
{
    // Shared steps for the built-in editors: create the control, bind it to the field, show the
    // field's value, and keep the function that reads the control back for CommitEditor.
    const auto make = [this]<class Control>(OwnedWnd<Control> control, auto bind) {
        control->Create(&grid);
        const ControlBinding binding = bind(*control);
        binding.show();
        m_readEditor = binding.read;
        return OwnedWnd<CWnd>(std::move(control));
    };
    switch (cell.kind) {
    case PropertyKind::Number:
        return make(MakeWnd<CNumberEdit>(), [&](CNumberEdit& edit) {
            edit.SetFormat(cell.format);
            // Steps show their effect at once.
            edit.onStep = [this](double) { Apply(m_edited, [read = m_readEditor](const PropertyCell&) { read(); }); };
            return BindValue(edit, cell.number);
        });
    case PropertyKind::Date:
    case PropertyKind::Time:
        return make(MakeWnd<CDateTimeCtrl>(cell.kind == PropertyKind::Date ? CDateTimeCtrl::Kind::Date
                                                                           : CDateTimeCtrl::Kind::Time),
                    [&](CDateTimeCtrl& picker) { return BindValue(picker, cell.number); });
    case PropertyKind::Edit: return make(MakeWnd<CEdit>(), [&](CEdit& edit) { return BindText(edit, cell.text); });
    default: break;
    }
    OwnedWnd<CWnd> custom = cell.makeEditor(grid);
    if (custom) {
        custom->SetWindowText(cell.label);
        // The reader holds a plain pointer to the window, so it may run only while that window
        // exists; CommitEditor keeps it alive until the write is over.
        m_readEditor = [read = cell.readEditor, window = custom.get()] { read(*window); };
    }
    return custom;
}

void PropertyGrid::Impl::OpenEditor(Place place)
{
    // Has to come first: scrolling moves the cell's rectangle and commits an editor that is still
    // open.
    Reveal(place.line);
    const PropertyCell& cell = *CellAt(place);
    editor = MakeEditor(cell);
    if (!editor)
        return;
    m_edited = place;
    // Taken after the editor shows the field's value, so that CommitEditor can tell whether the
    // user changed it.
    m_textAtStart = editor->GetWindowText();

    const auto* control = dynamic_cast<CControl*>(editor.get());
    const int wanted = control && cell.kind != PropertyKind::Edit ? control->GetPreferredSize().cx : kNarrowestEditor;
    CRect rect = CellPainter(cell, CellRect(place), pages->languageGroup).ValueRect();
    // An editor wider than its value grows to the left: with edges 270 and 300 and a wanted width
    // of 64 it starts at 236, but never left of the body.
    rect.left = std::max(body.left, std::min(rect.left, rect.right - wanted));
    UseLightPalette(*editor);
    editor->MoveWindow(rect);
    editor->ShowWindow();
    editor->SetFocus();
    SelectAllText(*editor);

    // Clicking into another window takes the value too.
    QObject::connect(qApp, &QApplication::focusChanged, WidgetOf(editor.get()), WhileAlive(editor.get(), [this] {
                         grid.Post([this] {
                             if (editor && GetFocus() && !editor->HasFocus() && !editor->IsChild(GetFocus()) &&
                                 !QApplication::activePopupWidget())
                                 CommitEditor();
                         });
                     }));
}

void PropertyGrid::Impl::CommitEditor()
{
    if (!editor)
        return;
    if (editor->HasFocus())
        grid.SetFocus();
    // Emptying `editor` first makes a nested CommitEditor, for instance from scrolling in a
    // callback, return at once instead of writing twice. The window itself lives until this
    // function returns, as the reader still needs it.
    const OwnedWnd<CWnd> closing = std::move(editor);
    closing->ShowWindow(false);
    grid.Invalidate();
    // An untouched editor writes nothing: it may have rounded what the field holds.
    if (closing->GetWindowText() != m_textAtStart || CellAt(m_edited)->kind == PropertyKind::Date)
        Apply(m_edited, [read = m_readEditor](const PropertyCell&) { read(); });
}

// Drops the editor without writing its value. Focus goes back to the grid first, so that it is not
// left on a window about to be destroyed.
void PropertyGrid::Impl::CloseEditor()
{
    if (editor && editor->HasFocus())
        grid.SetFocus();
    editor.reset();
    grid.Invalidate();
}

void PropertyGrid::Impl::MoveFocus(int lineStep, int columnStep)
{
    Place place{focus.line + lineStep, focus.column + columnStep};
    const auto exists = [&] { return place.line >= 0 && place.line < std::ssize(lines); };
    // Only vertical moves skip separators, which are rows without cells; titles have no row and
    // can take the focus. If the skipping runs off either end, the focus stays where it was.
    while (lineStep != 0 && exists() && lines[place.line].row && lines[place.line].row->cells.empty())
        place.line += lineStep;
    if (!exists())
        return;
    const PropertyRow* row = lines[place.line].row;
    // Going from column 3 to a row with two cells lands on column 1; a title takes column 0.
    focus = {place.line, row ? std::max(0, std::min(place.column, static_cast<int>(row->cells.size()) - 1)) : 0};
    Reveal(focus.line);
    grid.Invalidate();
}

}  // namespace tt
