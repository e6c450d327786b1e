#pragma once

// The view of a diary document: date, time, category, title, related securities and the text of one entry.

#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/diary/DiaryRecords.h"

namespace tt::info {

class CPim_HisLogEdit;

class CVQView_HisLogEdit : public CVQView {
public:
    enum Command : UINT {
        Save = 32853,
        Cancel = 32855,
        SetRelated = 32806,
        Import = 32792,
        SaveKey = 32523,
        Escape = 32212
    };

    /// Copies the fields into the document's record. With `check`, an empty title is refused with a notice.
    bool CollectDiaryFields(bool check);
    /// Whether the document lies outside the diary: it can be imported into it.
    bool IsForeign();
    /// Writes the entry into the diary under the document's name, or another that the user gives, and enters it into
    /// the index; the name it took, or nothing.
    std::optional<std::string> ImportEntry();
    /// Chooses the category, or the first one when the text is no listed category.
    void SetCategory(std::string_view category);

    // What the fields show, for the diary window and the tests.
    struct Fields {
        std::int32_t date = 0, time = 0;
        std::int32_t category = 0;  ///< index in `categories`
        std::string title, related, content;
        std::int32_t chartLinks = kDiaryOnBoth;
    };
    Fields& Shown() { return m_fields; }
    CHtmlEdit& Editor() { return m_editor; }
    const std::vector<std::string>& Categories() const { return m_categories; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;

protected:
    int OnCreate() override;

private:
    CPim_HisLogEdit* Document();
    void Describe(Form& form);
    void FillFromDocument();
    /// Shows the text in the editor, as a page when it is one.
    void ShowContent();
    /// Takes what the user wrote in the editor, if anything, as the text.
    void TakeEditedContent();
    /// The chosen category's name.
    std::string ShownCategory() const;
    void SaveEntry();
    void CancelEntry();
    void ChooseRelated();
    /// Hands the written document to the diary: closes it, and enters it into the index when the diary made it. A
    /// written one closes once it is on the disk, so that a write that fails leaves the editor with what it holds.
    void Finish(bool write);
    void Close(const std::string& fileName, bool enter);

    FormWnd m_form{[this](Form& form) { Describe(form); }};
    CHtmlEdit m_editor;
    Fields m_fields;
    std::vector<std::string> m_categories;
    bool m_escapePressed = false;
};

}  // namespace tt::info
