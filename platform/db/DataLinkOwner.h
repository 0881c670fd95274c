#pragma once

namespace plat {

class TDataLink;
class TObject;

// The query for a control's data link: a data-aware control implements
// this interface and answers its (field) data link; GetDataLink asks any
// object and answers none for one that is not data-aware.
class IDataLinkOwner {
public:
    virtual ~IDataLinkOwner();
    virtual TDataLink* GetDataLink() = 0;
};

TDataLink* GetDataLink(TObject* control);

} // namespace plat
