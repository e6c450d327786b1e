/*
 * Appends a word and the resource's tag to one shared journal string at each step of its life, so
 * that the order of steps across several resources can be read from it.
 */
#include "SampleResource.h"

SampleResource::SampleResource(char tag) : m_tag(tag)
{
    Note("new");
}

bool SampleResource::OnCreate()
{
    Note("create");
    // Tag X refuses, after noting the attempt.
    return m_tag != 'X';
}

void SampleResource::OnInitResource()
{
    Note("init");
}

void SampleResource::OnReleaseResource()
{
    Note("release");
}

tt::CommandValue SampleResource::ResourceData(const tt::ResourceCommand& command)
{
    return command.id + command.wParam.Int();
}

void SampleResource::Note(const char* word) const
{
    tt::SetRegisterString("Journal", 0, tt::GetRegisterString("Journal", 0).value_or("") + word + m_tag + ' ');
}

TT_EXTENSION_PLUGIN({1002, "Refusing", "", tt::RuntimeClassOf<Tagged<'X'>>()},
                    {100, "Data", "", tt::RuntimeClassOf<Tagged<'A'>>()})
