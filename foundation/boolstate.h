// The three-state yes/no value, on its own so that headers can use it without the text and number helpers.
#pragma once

// The third value marks a mixed or unset value.
enum TBoolState { bsFalse, bsTrue, bsIndefinite };
