#pragma once

#include "frameworkapi/framework/Plugin.h"

/// Notes each of its callbacks, as a word and its tag, in the registered string "Journal"/0.
class TT_API SampleResource : public tt::CVQResource {
public:
    explicit SampleResource(char tag);
    bool OnCreate() override;
    void OnInitResource() override;
    void OnReleaseResource() override;
    /// Answers the sum of its command and `wParam`.
    tt::CommandValue ResourceData(const tt::ResourceCommand& command) override;

private:
    void Note(const char* word) const;
    char m_tag;
};

template <char Tag>
struct Tagged : SampleResource {
    Tagged() : SampleResource(Tag) {}
};
