// The page agent's pop-up part: builds, places and hides the layers of a help file's pop-up texts.
#pragma once

#include <QString>

namespace helpviewer {

// Script that extends the page agent (ttxAgent) by buildPopup, placePopup and hidePopups.
QString PageAgentPopupScript();

} // namespace helpviewer
