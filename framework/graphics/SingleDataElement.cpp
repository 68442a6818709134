/*
 * Both constructors pass false to the DataElement base; Duplicate allocates a new element holding
 * the same string.
 */
#include "framework/graphics/SingleDataElement.h"

namespace Tern
{

SingleDataElement::SingleDataElement() : DataElement(false) {}

SingleDataElement::SingleDataElement(const std::string& text) : DataElement(false), mString(text) {}

DataElement* SingleDataElement::Duplicate() const
{
    return new SingleDataElement(mString);
}

} // namespace Tern
