#pragma once

#include <vector>

#include "framework/graphics/DataElement.h"

namespace Tern
{

// A parenthesised list; it owns its children.
class ListDataElement : public DataElement
{
public:
    std::vector<DataElement*> mElementVector;

    ListDataElement();
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override;

    DataElement* Duplicate() const override;

    void Clear();
    // Appends duplicates of the other list's children.
    void AppendCopies(const ListDataElement& other);
};

} // namespace Tern
