#pragma once

#include "frameworkapi/framework/Document.h"

namespace tt::charts {

/// An analysis screen. It holds nothing but what its views save.
class CPimAnalysisChart : public CVQDocument {
public:
    bool OnOpenVQDocument() override;
};

/// The looks in which such a document can be made.
class CZelAnalysisChart : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

}  // namespace tt::charts
