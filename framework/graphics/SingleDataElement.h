#pragma once

#include <string>

#include "framework/graphics/DataElement.h"

namespace Tern
{

// A token as written in the command, quotes included.
class SingleDataElement : public DataElement
{
public:
    std::string mString;

    SingleDataElement();
    explicit SingleDataElement(const std::string& text);

    DataElement* Duplicate() const override;
};

} // namespace Tern
