// The page agent's buffer part: the clean document that printing and copying use.
#pragma once

#include <QString>

namespace helpviewer {

// Script that extends the page agent (ttxAgent) by pageParts and prepareBuffer, and answers the page's copy
// event with a clean copy of the selection.
QString PageAgentBufferScript();

} // namespace helpviewer
