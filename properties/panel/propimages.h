// The 22-pixel pictures of the properties panel: group icons and field-type icons, drawn in code.
#pragma once

class TMyImageList;

// The panel's image list, indexed as the group sets and the field types number their icons; made on first use.
// Indexes nobody uses hold a transparent picture.
TMyImageList& PropImages22();

// The highest index the list holds.
constexpr int PropImages22Last = 424;
// The picture of a multiple selection.
constexpr int PropImgMehrfach = 82;
