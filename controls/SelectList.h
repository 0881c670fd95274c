#pragma once

namespace plat {
class TListItems;
}

namespace qvx {

// Sorts the items by the texts of one column (0 the caption, k the (k-1)-th
// sub-item, empty when missing), case-insensitively; ties are broken by
// column 0, then column 1 (skipping the column already compared).
void SortListItems(plat::TListItems& items, int column, bool descending);

// Deletes every item whose caption equals the one before it, exactly or,
// when caseInsensitive, after upper-casing both.
void RemoveAdjacentDuplicates(plat::TListItems& items, bool caseInsensitive);

} // namespace qvx
