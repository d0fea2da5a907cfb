// Line alignment of the formatted text and the block text.
#pragma once

// The last member also marks mixed values where a selection spans several alignments.
enum TBTJustification : int { btjustLeft, btjustCenter, btjustRight, btjustFull, btjustHard };
