#pragma once

namespace Tern
{

// A node of a parsed descriptor command: a token or a parenthesised list.
class DataElement
{
public:
    bool mIsList;

    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() {}

    // A deep copy the caller owns.
    virtual DataElement* Duplicate() const = 0;

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;
};

} // namespace Tern
