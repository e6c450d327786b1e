// The tree's rows that list all the items of one kind, as the installation's sources and the service's kinds come,
// and the company's documents.

#include "info/companyprofile/ProfileView.h"

#include "info/companyprofile/Sections.h"
#include "info/companyprofile/ViewParts.h"

namespace tt::profile {

namespace {

constexpr std::string_view kDocumentsCaption = "公司文档";

}  // namespace

bool CVQView_BaseView::KindsChanged()
{
    m_presenter.Texts().AskInfoKinds();
    return !m_showsFund && !m_showsHongKong && m_presenter.Texts().KindCaptions() != m_kindCaptions;
}

void CVQView_BaseView::FollowKinds()
{
    // The installation's sources come with a file of the quotes, and the service's kinds once it answers: either may
    // come after the tree was filled. The tree is filled anew after the caller is done, who may be going through the
    // sections.
    if (!m_kindsFollowed && KindsChanged()) {
        m_kindsFollowed = true;
        PostCommand(ViewCmd::KindsChanged);
    }
}

void CVQView_BaseView::TakeNewKinds()
{
    m_kindsFollowed = false;
    if (!KindsChanged())
        return;
    RebuildSections();
    Present();
}

void CVQView_BaseView::AddKindSections()
{
    TextPresenter& texts = m_presenter.Texts();
    texts.AskInfoKinds();
    m_kindCaptions = texts.KindCaptions();
    const int sources = static_cast<int>(texts.QuoteSources().size());
    for (int place = 0; place < std::ssize(m_kindCaptions); ++place) {
        const int number =
            place < sources ? SectionNo::FirstKindList + place : SectionNo::FirstServiceKindList + place - sources;
        m_sections.push_back({m_kindCaptions[place], number, 1, SectionKind::Text});
    }
    m_sections.push_back({kDocumentsCaption, SectionNo::CompanyDocuments, 1, SectionKind::Page});
}

}  // namespace tt::profile
