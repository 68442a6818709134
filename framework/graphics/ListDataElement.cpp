/*
 * Copies and frees a list that owns its children: the copy constructor and assignment both
 * duplicate each child through AppendCopies, so each list can delete its own children in Clear.
 */
#include "framework/graphics/ListDataElement.h"

namespace Tern
{

ListDataElement::ListDataElement() : DataElement(true) {}

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true)
{
    AppendCopies(other);
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other)
{
    if (this != &other)
    {
        // On self-assignment this would delete the very children about to be copied, hence the
        // check above.
        Clear();
        AppendCopies(other);
    }
    return *this;
}

ListDataElement::~ListDataElement()
{
    Clear();
}

DataElement* ListDataElement::Duplicate() const
{
    return new ListDataElement(*this);
}

void ListDataElement::Clear()
{
    for (DataElement* element : mElementVector)
    {
        delete element;
    }
    mElementVector.clear();
}

void ListDataElement::AppendCopies(const ListDataElement& other)
{
    for (const DataElement* element : other.mElementVector)
    {
        mElementVector.push_back(element->Duplicate());
    }
}

} // namespace Tern
